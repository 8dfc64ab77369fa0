#include "activitylogholder.h"

#include <QPointer>
#include <QSet>

namespace pelvo {

ActivityLogHolder::ActivityLogHolder(Fetch fetch, std::optional<QString> actorId,
                                             std::optional<QString> userId, QObject *parent)
    : AsyncHolder(parent)
    , m_fetch(std::move(fetch))
    , m_actorId(std::move(actorId))
    , m_userId(std::move(userId))
{
    invalidate();
}

void ActivityLogHolder::setActorId(std::optional<QString> actorId)
{
    if (actorId == m_actorId)
        return;
    m_actorId = std::move(actorId);
    restart();
}

void ActivityLogHolder::setUserId(std::optional<QString> userId)
{
    if (userId == m_userId)
        return;
    m_userId = std::move(userId);
    restart();
}

void ActivityLogHolder::rebuild(std::optional<QString> userId, std::optional<QString> actorId)
{
    if (userId == m_userId && actorId == m_actorId)
        return;
    m_userId = std::move(userId);
    m_actorId = std::move(actorId);
    restart();
}

QCoro::Task<ApiResult<ActivityPageState>> ActivityLogHolder::fetchPage(Fetch fetch, std::optional<QString> actorId,
                                                                           std::optional<PreciseTime> before)
{
    if (!fetch)
        co_return ApiResult<ActivityPageState>::err(ApiError::networkError(QStringLiteral("cancel")));
    auto task = fetch(std::move(actorId), std::move(before), kPageSize);
    ApiResult<QList<ActivityEntry>> page = co_await std::move(task);
    if (page.isErr())
        co_return ApiResult<ActivityPageState>::err(page.error());
    // A short page is the end of the log; any other count, 0 included, is not a full page.
    const bool full = page.value().size() == kPageSize;
    co_return ApiResult<ActivityPageState>::ok(ActivityPageState(std::move(page.value()), full, false));
}

QCoro::Task<ApiResult<ActivityPageState>> ActivityLogHolder::fetchActivityPage(std::optional<PreciseTime> before)
{
    return fetchPage(m_fetch, m_actorId, std::move(before));
}

QCoro::Task<ApiResult<ActivityPageState>> ActivityLogHolder::load()
{
    return fetchPage(m_fetch, m_actorId, std::nullopt);
}

QCoro::Task<bool> ActivityLogHolder::loadMoreActivity()
{
    if (!data() || !data()->hasMore() || data()->loadingMore() || data()->items().isEmpty())
        co_return true;
    const ActivityPageState shown = *data();
    const PreciseTime cursor = shown.items().last().cursor();
    if (!cursor.isValid()) {
        // Without a cursor the service would send the first page again, and again.
        replaceData(ActivityPageState(shown.items(), false, false));
        co_return true;
    }
    const quint64 generation = this->generation();
    const quint64 ticket = ++m_moreTicket;
    replaceData(shown.withLoading(true));

    QPointer<ActivityLogHolder> self(this);
    auto task = fetchPage(m_fetch, m_actorId, cursor);
    ApiResult<ActivityPageState> next = co_await std::move(task);
    if (!self)
        co_return true;
    if (!isCurrent(generation)) {
        // A reload took over. Its failure may have kept the list marked as loading; clear the
        // mark unless a newer next-page request set it.
        if (ticket == m_moreTicket && data() && data()->loadingMore())
            replaceData(data()->withLoading(false));
        co_return true;
    }
    if (next.isErr()) {
        replaceData(shown.withLoading(false));
        co_return false;
    }

    // A page that overlaps the one before (a service that ignored the cursor, or entries
    // with the same time) must neither repeat entries nor keep the paging going in a circle.
    QSet<QString> seen;
    for (const ActivityEntry &e : shown.items())
        seen.insert(e.id());
    QList<ActivityEntry> items = shown.items();
    qsizetype added = 0;
    for (const ActivityEntry &e : next.value().items()) {
        if (seen.contains(e.id()))
            continue;
        seen.insert(e.id());
        items.append(e);
        ++added;
    }
    replaceData(ActivityPageState(std::move(items), next.value().hasMore() && added > 0, false));
    co_return true;
}

} // namespace pelvo
