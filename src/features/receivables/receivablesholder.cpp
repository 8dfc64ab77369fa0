/*
 * Keeps one branch's receivables of one status loaded, treating branch, status and user as a key.
 * A setter that sees a real change stores it and restarts, while realtime events reload the same
 * key. load() hands copies of the key to a static coroutine, so a running fetch does not read the
 * members.
 */
#include "receivablesholder.h"

#include "realtime/realtimesubscription.h"

namespace pelvo {

ReceivablesHolder::ReceivablesHolder(Fetch fetch, RealtimeFeed *feed, std::optional<QString> branchId,
                                             std::optional<QString> userId, QObject *parent)
    : AsyncHolder(parent)
    , m_fetch(std::move(fetch))
    , m_branchId(std::move(branchId))
    , m_userId(std::move(userId))
{
    if (feed) {
        m_subscription = new RealtimeSubscription(feed, {{QStringLiteral("session.closed")}, std::nullopt, std::nullopt, 0}, this);
        connect(m_subscription, &RealtimeSubscription::triggered, this, [this] { reload(); });
        // Bills closed while the socket was away are not announced again.
        connect(m_subscription, &RealtimeSubscription::resync, this, [this] { reload(); });
    }
    invalidate();
}

ReceivablesHolder::~ReceivablesHolder()
{
    // As a child, the subscription is deleted only in the QObject destructor, after this class's
    // members are gone; disposing it here happens while the holder is still whole.
    if (m_subscription)
        m_subscription->dispose();
}

void ReceivablesHolder::setBranchId(std::optional<QString> branchId)
{
    if (branchId == m_branchId)
        return;
    m_branchId = std::move(branchId);
    emit keyChanged();
    restart();
}

void ReceivablesHolder::setStatus(const QString &status)
{
    // Normalised before the comparison, so an unknown word such as "paid" causes no restart while
    // "open" is shown.
    const QString next = status == u"settled" ? QStringLiteral("settled") : QStringLiteral("open");
    if (next == m_status)
        return;
    m_status = next;
    emit keyChanged();
    restart();
}

void ReceivablesHolder::setUserId(std::optional<QString> userId)
{
    if (userId == m_userId)
        return;
    m_userId = std::move(userId);
    restart();
}

QCoro::Task<ApiResult<QList<Receivable>>> ReceivablesHolder::fetchList(Fetch fetch, std::optional<QString> branchId, QString status)
{
    // A missing branch is a success with an empty list, not an error.
    if (!branchId)
        co_return ApiResult<QList<Receivable>>::ok({});
    if (!fetch)
        co_return ApiResult<QList<Receivable>>::err(ApiError::networkError(QStringLiteral("cancel")));
    // The callable is a by-value parameter, so it and its captures live in this coroutine's frame
    // until the reply, even if the holder goes first.
    auto task = fetch(*branchId, std::move(status));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<Receivable>>> ReceivablesHolder::load()
{
    return fetchList(m_fetch, m_branchId, m_status);
}

} // namespace pelvo
