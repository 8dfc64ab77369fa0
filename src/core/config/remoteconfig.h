#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

#include "records/enums.h"

namespace pelvo {

struct UpdateInfo {
    bool required = false;
    bool recommended = false;
    QString latest;
    QString storeUrl;
    QString message;
    QString downloadUrl;
    QString notes;

    bool operator==(const UpdateInfo &) const = default;
};

struct MaintenanceInfo {
    bool active = false;
    QString message;

    bool operator==(const MaintenanceInfo &) const = default;
};

struct Announcement {
    QString id;
    AnnouncementLevel level = AnnouncementLevel::info;
    QString title;
    QString body;
    bool dismissible = true;

    bool operator==(const Announcement &) const = default;
};

// The flag name under which the configuration switches a feature.
[[nodiscard]] QString featureFlagName(Feature feature);

// The service's configuration document, as last fetched (or restored from the cache).
struct RemoteConfig {
    static constexpr quint32 kDefaultAccent = 0xFFD9733B;

    int version = 0;
    UpdateInfo update;
    MaintenanceInfo maintenance;
    QHash<QString, bool> flags;
    QHash<QString, QJsonObject> settings;
    QList<Announcement> announcements;
    int translationsVersion = 0;
    std::optional<quint32> accentColor; // ARGB
    QString currency = QStringLiteral("TRY");

    bool operator==(const RemoteConfig &) const = default;

    // A flag the document does not name counts as enabled.
    [[nodiscard]] bool featureEnabled(Feature feature) const;
    [[nodiscard]] QJsonObject settingsSection(const QString &name) const { return settings.value(name); }
    [[nodiscard]] quint32 accentOrDefault() const { return accentColor.value_or(kDefaultAccent); }

    // What survives a restart: version, flags, settings and the translations version only.
    [[nodiscard]] QJsonObject cacheObject() const;
};

// Readers: nullopt when a member has the wrong JSON type (the whole reply is then unreadable).
[[nodiscard]] std::optional<RemoteConfig> readRemoteConfig(const QJsonObject &json);
[[nodiscard]] std::optional<UpdateInfo> readUpdateInfo(const QJsonObject &json);
[[nodiscard]] std::optional<MaintenanceInfo> readMaintenanceInfo(const QJsonObject &json);
[[nodiscard]] std::optional<Announcement> readAnnouncement(const QJsonObject &json);
// Only "#" followed by exactly six hexadecimal digits is a colour.
[[nodiscard]] std::optional<quint32> parseAccentColor(const std::optional<QString> &text);

} // namespace pelvo
