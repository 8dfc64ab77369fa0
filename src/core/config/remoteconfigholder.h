#pragma once

#include "config/remoteconfig.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QSettings;

namespace pelvo {

// Holds the service's configuration for the run: restored from the cache at start, then
// refreshed at start, every 10 minutes, when the application becomes active again, a moment
// after the service announces a change, after a maintenance answer, after a fresh sign-in and
// from the maintenance page's retry. Triggers of one event-loop turn, or while a fetch waits to
// start, are one fetch; a trigger while a fetch runs asks for exactly one more after it.
class RemoteConfigHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(QString currency READ currency NOTIFY configChanged)
    Q_PROPERTY(QString accentColor READ accentColorText NOTIFY configChanged)

public:
    static constexpr auto kCacheKey = "pelvo.remote_config";
    static constexpr int kPeriodMs = 10 * 60 * 1000;
    static constexpr int kChangeDelayMaxMs = 4000;
    static constexpr int kMaintenanceSpacingMs = 5000;

    // One GET through the API client: the reply object, or none on any failure.
    using JsonGet = std::function<QCoro::Task<std::optional<QJsonObject>>(QString path, QUrlQuery query)>;
    // Downloads and stores the texts of the given version; true when stored.
    using TextSync = std::function<QCoro::Task<bool>(int version)>;

    RemoteConfigHolder(QSettings *preferences, JsonGet get, TextSync sync, QObject *parent = nullptr);
    ~RemoteConfigHolder() override;

    const RemoteConfig &config() const { return m_config; }
    QString currency() const { return m_config.currency; }
    QString accentColorText() const;

    void setRandom(std::function<int(int bound)> random) { m_random = std::move(random); }
    void setPeriodMs(int ms) { m_period.setInterval(ms); }
    void setMaintenanceSpacingMs(int ms) { m_maintenanceSpacingMs = ms; }
    void setAppVersion(const QString &version) { m_appVersion = version; }
    // The configuration's "locale": the canonical code of the operating system's locale (the process
    // locale by default) cut before its first "_", whatever language the app shows.
    void setLanguage(const QString &localeName);
    QString language() const { return m_language; }

    // Scheduled after creation: the cache, then the first refresh.
    void start();
    // The cached configuration alone, for a start that defers its first refresh.
    void restoreCache();

    Q_INVOKABLE void refresh() { requestFetch(); }
    // A refresh, awaited until a fetch that began after the call has ended.
    QCoro::Task<> refreshRemoteConfig();

    // Triggers.
    void onRealtimeEvent(const QString &type);
    // A 503 "maintenance" answer from the API; the configuration request's own answer is
    // shown by the page and does not ask again.
    void onMaintenanceAnswer(const QString &path);
    void onApplicationActive();

    int fetchCount() const { return m_fetches; }
    // A fetch runs or waits for the next turn to start.
    bool isRefreshing() const { return m_running || m_kick.isActive(); }

signals:
    void configChanged(const pelvo::RemoteConfig &previous, const pelvo::RemoteConfig &next);
    void refreshed();

private:
    // Asks for a fetch; gives the number of the fetch that will answer it.
    int requestFetch();
    QCoro::Task<> runFetches();
    QCoro::Task<> fetchRemoteConfig();
    void publish(const RemoteConfig &next);

    QSettings *m_preferences;
    JsonGet m_get;
    TextSync m_sync;
    RemoteConfig m_config;
    QTimer m_period;
    QTimer m_kick; // the next turn of the event loop: every trigger until then shares one fetch
    QList<QPointer<QTimer>> m_pendingChanges;
    std::function<int(int)> m_random;
    QElapsedTimer m_sinceMaintenanceRefresh;
    int m_maintenanceSpacingMs = kMaintenanceSpacingMs;
    QString m_appVersion;
    QString m_language;
    bool m_fetched = false;
    bool m_running = false;
    bool m_rerun = false;
    int m_fetches = 0;
    int m_finishedFetches = 0;
};

} // namespace pelvo
