/*
 * Turns the broadcast feed into reload signals for one holder. An event that passes the filters is
 * stored as the latest and either fires at once or restarts the debounce wait, whose end emits it.
 * Status changes take a separate path, which remembers a loss until the next connection and then
 * asks for a resync. Changing a filter key, swapping the timer or disposing discards the stored
 * event together with its wait.
 */
#include "realtime/realtimesubscription.h"

#include "realtime/realtimefeed.h"

#include <QJsonArray>

namespace pelvo {

RealtimeSubscription::RealtimeSubscription(RealtimeFeed *feed, Options options, QObject *parent)
    : QObject(parent)
    , m_feed(feed)
    , m_options(std::move(options))
{
    if (m_options.debounceMs > 0)
        m_timer = makeQtTimer(this, QStringLiteral("realtime.debounce"));
    if (m_feed) {
        connect(m_feed, &RealtimeFeed::eventReceived, this, &RealtimeSubscription::onEvent);
        connect(m_feed, &RealtimeFeed::statusChanged, this, &RealtimeSubscription::onStatus);
    }
}

RealtimeSubscription::~RealtimeSubscription()
{
    dispose();
}

void RealtimeSubscription::setDebounceTimer(std::unique_ptr<OneShotTimer> timer)
{
    cancelPending();
    m_timer = std::move(timer);
}

void RealtimeSubscription::setBranchId(const std::optional<QString> &branchId)
{
    if (m_options.branchId == branchId)
        return;
    m_options.branchId = branchId;
    cancelPending();
}

void RealtimeSubscription::setTableId(const std::optional<QString> &tableId)
{
    if (m_options.tableId == tableId)
        return;
    m_options.tableId = tableId;
    cancelPending();
}

bool RealtimeSubscription::matches(const RealtimeEvent &event) const
{
    if (!m_options.types.isEmpty() && !m_options.types.contains(event.type))
        return false;
    // An event without a branch passes whatever branch is set. The table check below is stricter:
    // once a table is set, an event that names none is rejected.
    if (m_options.branchId && event.branchId && *event.branchId != *m_options.branchId)
        return false;
    if (m_options.tableId) {
        // Ids are texts: a numeric table_id names no table.
        const QJsonValue one = event.data.value(QLatin1String("table_id"));
        if (one.isString() && one.toString() == *m_options.tableId)
            return true;
        const QJsonValue many = event.data.value(QLatin1String("table_ids"));
        return many.isArray() && many.toArray().contains(QJsonValue(*m_options.tableId));
    }
    return true;
}

void RealtimeSubscription::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    cancelPending();
    if (m_feed)
        disconnect(m_feed, nullptr, this, nullptr);
    m_feed = nullptr;
}

void RealtimeSubscription::onEvent(const RealtimeEvent &event)
{
    if (m_disposed || !matches(event))
        return;
    m_last = event;
    if (m_options.debounceMs <= 0 || !m_timer) {
        fire();
        return;
    }
    // Each passing event restarts the wait. With a debounce of 300 ms, events at 0, 100 and 200 ms
    // give one signal at 500 ms, carrying the third.
    m_timer->start(m_options.debounceMs, [this] { fire(); });
}

void RealtimeSubscription::fire()
{
    if (m_disposed || !m_last)
        return;
    // The receiver may delete this subscription: nothing of it is touched after the emit.
    const RealtimeEvent last = *std::exchange(m_last, std::nullopt);
    emit triggered(last);
}

void RealtimeSubscription::onStatus(RealtimeStatus status)
{
    if (m_disposed)
        return;
    const std::optional<RealtimeStatus> previous = std::exchange(m_status, status);
    // Recorded before the early return below, so a loss counts even when it is the first status
    // seen. The mark survives "connecting" and is cleared only on connection: offline, connecting,
    // connected gives one resync, while connecting, connected gives none.
    if (status == RealtimeStatus::offline)
        m_lostSinceConnected = true;
    if (!previous || *previous == status)
        return;
    // Only a return after a loss can have missed events: the first connection of a session
    // comes right after the holders' own first loads.
    const bool resyncNow = status == RealtimeStatus::connected && std::exchange(m_lostSinceConnected, false);
    // A receiver of statusChanged may delete or dispose this subscription, so both are checked
    // before the second emit.
    QPointer<RealtimeSubscription> self(this);
    emit statusChanged(*previous, status);
    if (self && !m_disposed && resyncNow)
        emit resync();
}

void RealtimeSubscription::cancelPending()
{
    if (m_timer)
        m_timer->cancel();
    m_last.reset();
}

} // namespace pelvo
