/*
 * Loads a branch's daily report at construction and again when the realtime subscription triggers.
 * Both paths go through invalidate(), with load() supplying the actual request.
 */
#include "floorsummaryholder.h"

#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"

namespace pelvo {

QSet<QString> FloorSummaryHolder::eventTypes()
{
    return {QStringLiteral("order.created"), QStringLiteral("order_item.cancelled"), QStringLiteral("session.closed"),
            QStringLiteral("session.reopened")};
}

FloorSummaryHolder::FloorSummaryHolder(QString branchId, Loader loader, RealtimeFeed *feed, QObject *parent)
    : AsyncHolder(parent)
    , m_branchId(std::move(branchId))
    , m_loader(std::move(loader))
{
    // Without a feed there is no subscription, and the holder just does its initial load.
    if (feed) {
        m_subscription = new RealtimeSubscription(feed, {eventTypes(), m_branchId, std::nullopt, kDebounceMs}, this);
        connect(m_subscription, &RealtimeSubscription::triggered, this, &FloorSummaryHolder::invalidate);
    }
    invalidate();
}

FloorSummaryHolder::~FloorSummaryHolder()
{
    // Runs before QObject deletes the children, so the subscription is normally still there to be
    // disposed.
    if (m_subscription)
        m_subscription->dispose();
}

void FloorSummaryHolder::setDebounceTimer(std::unique_ptr<OneShotTimer> timer)
{
    if (m_subscription)
        m_subscription->setDebounceTimer(std::move(timer));
}

QCoro::Task<ApiResult<DailyReport>> FloorSummaryHolder::load()
{
    ++m_loadsStarted;
    // Local copies live in the coroutine frame, so the loader's captures and the id it takes by
    // reference last through the await.
    const Loader loader = m_loader;
    const QString branchId = m_branchId;
    if (!loader)
        co_return ApiResult<DailyReport>::err(ApiError::unknownError(QStringLiteral("no loader")));
    auto task = loader(branchId);
    co_return co_await std::move(task);
}

} // namespace pelvo
