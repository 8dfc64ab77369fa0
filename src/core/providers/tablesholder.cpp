/*
 * Keeps one branch's tables current by joining a loader with a realtime subscription limited to
 * that branch. The constructor connects the subscription first and then starts the first load;
 * triggers and resyncs afterwards ask for quiet reloads. Without a feed only explicit calls and a
 * change of user load again.
 */
#include "providers/tablesholder.h"

#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"

namespace pelvo {

QSet<QString> TablesHolder::eventTypes()
{
    return {QStringLiteral("order.created"), QStringLiteral("order_item.cancelled"), QStringLiteral("session.closed"),
            QStringLiteral("session.reopened"), QStringLiteral("table.updated")};
}

TablesHolder::TablesHolder(QString branchId, Loader loader, RealtimeFeed *feed, QObject *parent)
    : AsyncHolder(parent)
    , m_branchId(std::move(branchId))
    , m_loader(std::move(loader))
{
    if (feed) {
        m_subscription = new RealtimeSubscription(feed, {eventTypes(), m_branchId, std::nullopt, kDebounceMs}, this);
        connect(m_subscription, &RealtimeSubscription::triggered, this, &TablesHolder::refreshTables);
        connect(m_subscription, &RealtimeSubscription::resync, this, &TablesHolder::refreshTables);
    }
    loadTables();
}

TablesHolder::~TablesHolder()
{
    // No reload may start for a holder that is going.
    if (m_subscription)
        m_subscription->dispose();
}

void TablesHolder::setUserId(const QString &userId)
{
    if (m_userId == userId)
        return;
    // From a null id the new one is only noted and the load already started stands: null to "u1"
    // restarts nothing, "u1" to "u2" does.
    const bool first = m_userId.isNull();
    m_userId = userId;
    if (!first)
        restart();
}

void TablesHolder::setDebounceTimer(std::unique_ptr<OneShotTimer> timer)
{
    if (m_subscription)
        m_subscription->setDebounceTimer(std::move(timer));
}

QCoro::Task<ApiResult<QList<TableInfo>>> TablesHolder::load()
{
    ++m_loadsStarted;
    // Copied first: the holder may be gone once the call suspends.
    const Loader loader = m_loader;
    const QString branchId = m_branchId;
    if (!loader)
        co_return ApiResult<QList<TableInfo>>::err(ApiError::unknownError(QStringLiteral("no loader")));
    // The loader takes the id by reference, so it gets the copy in this frame, which lives until
    // the awaited task has finished.
    auto task = loader(branchId);
    co_return co_await std::move(task);
}

} // namespace pelvo
