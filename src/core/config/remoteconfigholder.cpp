/*
 * Fetches the configuration one request at a time, publishes what changed and keeps a cached copy
 * in the preferences. Accepted triggers end in requestFetch, which either starts the zero-length
 * m_kick timer or sets m_rerun for the loop in runFetches. m_fetches numbers the fetches begun and
 * m_finishedFetches the last one ended, which lets refreshRemoteConfig wait for the right one.
 * Code that goes on after a co_await checks a QPointer first, since the holder may be gone by
 * then.
 */
#include "config/remoteconfigholder.h"

#include "api/localeenv.h"
#include "i18n/textoverrides.h"
#include "pelvo/buildconfig.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSettings>

Q_LOGGING_CATEGORY(lcConfig, "pelvo.config")

namespace pelvo {

RemoteConfigHolder::RemoteConfigHolder(QSettings *preferences, JsonGet get, TextSync sync, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_get(std::move(get))
    , m_sync(std::move(sync))
    , m_random([](int bound) { return int(QRandomGenerator::global()->bounded(bound)); })
    , m_appVersion(QStringLiteral(PELVO_VERSION))
{
    setLanguage(environmentLocale());
    m_period.setInterval(kPeriodMs);
    connect(&m_period, &QTimer::timeout, this, [this] { requestFetch(); });
    m_kick.setSingleShot(true);
    m_kick.setInterval(0);
    connect(&m_kick, &QTimer::timeout, this, [this] { runFetches(); });
}

RemoteConfigHolder::~RemoteConfigHolder()
{
    for (const auto &t : std::as_const(m_pendingChanges))
        delete t.data();
}

QString RemoteConfigHolder::accentColorText() const
{
    // The mask drops the alpha byte and the padding keeps six digits: 0xFFD9733B gives "#D9733B",
    // 0xFF0000FF gives "#0000FF".
    return QStringLiteral("#%1").arg(m_config.accentOrDefault() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

void RemoteConfigHolder::setLanguage(const QString &localeName)
{
    m_language = textoverrides::canonicalLanguageCode(localeLanguagePart(localeName));
}

void RemoteConfigHolder::start()
{
    if (m_period.isActive())
        return;
    m_period.start();
    restoreCache();
    requestFetch();
}

void RemoteConfigHolder::restoreCache()
{
    // The cache must not replace newer data, so it counts only while the version is still 0 and no
    // reply has been read.
    if (!m_preferences || m_config.version != 0 || m_fetched)
        return;
    const QByteArray text = m_preferences->value(QLatin1String(kCacheKey)).toString().toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject())
        return;
    if (auto cached = readRemoteConfig(doc.object()))
        publish(*cached);
}

void RemoteConfigHolder::publish(const RemoteConfig &next)
{
    if (next == m_config)
        return;
    // m_config is replaced before the signal goes out, so a slot that calls config() already sees
    // the new one.
    const RemoteConfig previous = std::exchange(m_config, next);
    emit configChanged(previous, m_config);
}

int RemoteConfigHolder::requestFetch()
{
    // A running fetch may have read the service before this trigger's change: one more follows it.
    if (m_running)
        m_rerun = true;
    else if (!m_kick.isActive())
        m_kick.start();
    return m_fetches + 1;
}

QCoro::Task<> RemoteConfigHolder::refreshRemoteConfig()
{
    QPointer<RemoteConfigHolder> self(this);
    const int answering = requestFetch();
    // A call made while fetch 3 runs waits for number 4; the end of fetch 3 alone does not release
    // it.
    while (self && m_finishedFetches < answering)
        co_await qCoro(this, &RemoteConfigHolder::refreshed);
}

QCoro::Task<> RemoteConfigHolder::runFetches()
{
    if (m_running)
        co_return;
    m_running = true;
    QPointer<RemoteConfigHolder> self(this);
    do {
        // Cleared before the fetch, not after it, so that a trigger arriving meanwhile is still
        // seen by the loop condition.
        m_rerun = false;
        co_await fetchRemoteConfig();
        if (!self)
            co_return;
        m_finishedFetches = m_fetches;
    } while (m_rerun);
    m_running = false;
    emit refreshed();
}

QCoro::Task<> RemoteConfigHolder::fetchRemoteConfig()
{
    ++m_fetches;
    QPointer<RemoteConfigHolder> self(this);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("linux"));
    query.addQueryItem(QStringLiteral("version"), m_appVersion);
    query.addQueryItem(QStringLiteral("locale"), m_language);

    const std::optional<QJsonObject> reply = co_await m_get(QStringLiteral("/app/config"), query);
    if (!self || !reply)
        co_return;
    const std::optional<RemoteConfig> next = readRemoteConfig(*reply);
    if (!next) {
        qCInfo(lcConfig) << "configuration reply unreadable; keeping the current one";
        co_return;
    }
    m_fetched = true;
    publish(*next);

    if (m_preferences) {
        m_preferences->setValue(QLatin1String(kCacheKey),
                                QString::fromUtf8(QJsonDocument(next->cacheObject()).toJson(QJsonDocument::Compact)));
        m_preferences->sync();
    }
    // Compared with the version actually stored, so a sync that stored nothing is tried again by
    // the next fetch. It is awaited, so isRefreshing() stays true until it ends.
    if (textoverrides::storedOverridesVersion(m_preferences) != next->translationsVersion && m_sync)
        co_await m_sync(next->translationsVersion);
}

void RemoteConfigHolder::onRealtimeEvent(const QString &type)
{
    if (type != QLatin1String("config.changed"))
        return;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    // The default source gives 0 to 3999 ms, so instances that hear the same event ask at
    // different moments.
    timer->setInterval(m_random(kChangeDelayMaxMs));
    connect(timer, &QTimer::timeout, this, [this, timer] {
        m_pendingChanges.removeAll(timer);
        timer->deleteLater();
        requestFetch();
    });
    m_pendingChanges.append(timer);
    timer->start();
}

void RemoteConfigHolder::onMaintenanceAnswer(const QString &path)
{
    if (path.endsWith(QLatin1String("/app/config")))
        return;
    // With the default 5000 ms, answers at 0, 2 and 6 seconds ask at 0 and 6. A dropped answer
    // does not restart the clock.
    if (m_sinceMaintenanceRefresh.isValid() && m_sinceMaintenanceRefresh.elapsed() < m_maintenanceSpacingMs)
        return;
    m_sinceMaintenanceRefresh.start();
    requestFetch();
}

void RemoteConfigHolder::onApplicationActive()
{
    requestFetch();
}

} // namespace pelvo
