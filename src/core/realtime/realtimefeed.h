#pragma once

#include "records/enums.h"

#include "realtime/realtimeevent.h"

#include <QObject>
#include <optional>

namespace pelvo {

// What the realtime channel publishes: each event, and its connection status on every change.
// Both are broadcast; a listener gets only what comes after it connected.
class RealtimeFeed : public QObject
{
    Q_OBJECT
    Q_PROPERTY(pelvo::RealtimeStatusEnum::Value status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY statusChanged)

public:
    using QObject::QObject;

    RealtimeStatus status() const { return m_status.value_or(RealtimeStatus::offline); }
    bool hasStatus() const { return m_status.has_value(); }

signals:
    void eventReceived(const pelvo::RealtimeEvent &event);
    void statusChanged(pelvo::RealtimeStatusEnum::Value status);

protected:
    void publishStatus(RealtimeStatus status)
    {
        m_status = status;
        emit statusChanged(status);
    }

private:
    std::optional<RealtimeStatus> m_status;
};

} // namespace pelvo
