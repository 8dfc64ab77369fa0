#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

namespace pelvo {

// One server message of the realtime channel.
struct RealtimeEvent {
    QString type;
    std::optional<QString> branchId; // none for tenant-wide events
    QJsonObject data;

    bool operator==(const RealtimeEvent &other) const = default;
};

[[nodiscard]] RealtimeEvent parseRealtimeEvent(const QJsonObject &message);

} // namespace pelvo

Q_DECLARE_METATYPE(pelvo::RealtimeEvent)
