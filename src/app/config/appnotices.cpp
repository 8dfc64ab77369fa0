/*
 * Gives QML one object that joins the notice center, the remote config's retry and the realtime
 * status. Signals from the config and realtime services update two flags, and views are notified
 * only when a flag really changes.
 */
#include "config/appnotices.h"

#include "config/notices.h"
#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "realtime/realtimeservice.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

AppNotices::AppNotices(NoticeCenter *center, RemoteConfigHolder *config, RealtimeService *realtime,
                       QObject *parent)
    : QObject(parent)
    , m_center(center)
    , m_config(config)
    , m_realtime(realtime)
{
    if (m_config) {
        connect(m_config, &RemoteConfigHolder::refreshed, this, [this] {
            // Refreshes not started through refresh() find the flag false and emit nothing.
            if (std::exchange(m_retrying, false))
                emit retryingChanged();
        });
    }
    if (m_realtime) {
        connect(m_realtime, &RealtimeService::statusChanged, this, &AppNotices::followRealtime);
        // Picks up a status reported before this object connected.
        followRealtime();
    }
}

AppNotices *AppNotices::create(QQmlEngine *engine, QJSEngine *)
{
    AppContainer *container = AppContainer::of(engine);
    // Without a container the object still exists: both flags stay false and refresh() does
    // nothing.
    if (!container)
        return new AppNotices(nullptr, nullptr, nullptr);
    return new AppNotices(container->service<NoticeCenter>(), container->remoteConfig(),
                          container->realtimeService());
}

void AppNotices::refresh()
{
    if (!m_config || m_retrying)
        return;
    // Set before the fetch starts, so an immediate answer would still find the flag and clear it.
    m_retrying = true;
    emit retryingChanged();
    m_config->refresh();
}

void AppNotices::followRealtime()
{
    const bool next = m_realtime && m_realtime->hasStatus() && m_realtime->status() == RealtimeStatus::offline;
    if (next == m_offline)
        return;
    m_offline = next;
    emit offlineChanged();
}

} // namespace pelvo
