#pragma once

#include "config/remoteconfig.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QSettings;

namespace pelvo {

// The update's link: the download link when usable, else the store link.
[[nodiscard]] QUrl updateLinkOf(const UpdateInfo &update);
[[nodiscard]] UpdateRoute chooseUpdateRoute(const UpdateInfo &update);
// A recommended (not required) update with a version the user has not postponed. While the
// snoozed version is still unknown, nothing is offered.
[[nodiscard]] bool shouldPromptUpdate(const UpdateInfo &update, bool snoozeKnown, const QString &snoozed);
[[nodiscard]] QList<Announcement> visibleAnnouncements(const QList<Announcement> &all, const QSet<QString> &dismissed);
// The stored list after one more dismissal: the last 50 kept, then the new id.
[[nodiscard]] QStringList withDismissed(QStringList stored, const QString &id);

// What sits above the routed pages: the forced update, the maintenance page, or the content with
// at most two cards (an update prompt and announcements). Screens bind to it; it holds the rules.
class NoticeCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(QString maintenanceMessage READ maintenanceMessage NOTIFY changed)
    Q_PROPERTY(QVariantMap update READ updateMap NOTIFY changed)
    Q_PROPERTY(bool updateLinkAvailable READ updateLinkAvailable NOTIFY changed)
    Q_PROPERTY(bool promptVisible READ promptVisible NOTIFY changed)
    Q_PROPERTY(QVariantList announcements READ announcementCards NOTIFY changed)

public:
    enum class Mode { Content, ForcedUpdate, Maintenance };
    Q_ENUM(Mode)

    static constexpr auto kSnoozeKey = "pelvo.update_snoozed";
    static constexpr auto kDismissedKey = "pelvo.dismissed_announcements";

    explicit NoticeCenter(QSettings *preferences, QObject *parent = nullptr);

    void setConfig(const RemoteConfig &config);
    const RemoteConfig &config() const { return m_config; }

    Mode mode() const;
    QString maintenanceMessage() const { return m_config.maintenance.message; }
    QVariantMap updateMap() const;
    bool updateLinkAvailable() const { return chooseUpdateRoute(m_config.update) != UpdateRoute::none; }
    bool promptVisible() const;
    // The cards under the prompt: one announcement beside a prompt, two otherwise.
    QVariantList announcementCards() const;

    Q_INVOKABLE void snoozeUpdate();
    Q_INVOKABLE void dismissAnnouncement(const QString &id);
    // Opens the update link in the browser; false when there is none or it could not be opened.
    Q_INVOKABLE bool applyUpdate() const;

signals:
    void changed();

private:
    void readStored();

    QSettings *m_preferences;
    RemoteConfig m_config;
    bool m_snoozeKnown = false;
    QString m_snoozed;
    QSet<QString> m_dismissed;
};

// The busy and failed flags of one shown update button.
class UpdateAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
    using QObject::QObject;
    bool busy() const { return m_busy; }
    bool failed() const { return m_failed; }
    Q_INVOKABLE void run(pelvo::NoticeCenter *center);

signals:
    void changed();

private:
    bool m_busy = false;
    bool m_failed = false;
};

} // namespace pelvo
