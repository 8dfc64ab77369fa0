/*
 * Keeps the closed-bill list and the map of people's names as asynchronously loaded data. A new
 * branch or filter throws the list away and loads it afresh, while a realtime event reloads it in
 * place. load() fixes the date span in m_span; paging and quiet refreshes reuse it, so the pages
 * of one list describe the same range. Those two also compare the holder's generation after their
 * wait, before they publish a result.
 */
#include "historyholder.h"

#include "historyfilterholder.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"

namespace pelvo {

using namespace Qt::StringLiterals;

HistoryHolder::HistoryHolder(SessionHistoryFetch fetch, SelectedBranchHolder *branch, HistoryFilterHolder *filter,
                                     ClockHolder *clock, RealtimeFeed *feed, QObject *parent)
    : AsyncHolder(parent)
    , m_fetch(std::move(fetch))
    , m_branch(branch)
    , m_filter(filter)
    , m_clock(clock)
{
    if (feed) {
        m_subscription = new RealtimeSubscription(feed, {{u"session.closed"_s, u"session.reopened"_s}, branchId(), std::nullopt, kDebounceMs}, this);
        connect(m_subscription, &RealtimeSubscription::triggered, this, [this] { reload(); });
    }
    if (m_branch)
        connect(m_branch, &SelectedBranchHolder::branchIdChanged, this, [this] {
            // Without this the feed would go on reporting bills of the branch left behind.
            if (m_subscription)
                m_subscription->setBranchId(branchId());
            restart();
        });
    if (m_filter)
        connect(m_filter, &HistoryFilterHolder::filterChanged, this, [this] { restart(); });
    // Comes last because load() reads the branch, filter and clock set above.
    invalidate();
}

std::optional<QString> HistoryHolder::branchId() const
{
    return m_branch ? m_branch->branchId() : std::nullopt;
}

HistoryDateSpan HistoryHolder::spanNow() const
{
    if (!m_filter)
        return {};
    return historyRangeFor(m_filter->filter(), m_clock ? m_clock->now() : QDateTime::currentDateTime());
}

QCoro::Task<ApiResult<BillHistoryState>> HistoryHolder::load()
{
    const std::optional<QString> branch = branchId();
    // A quiet reload keeps the span the list was built with.
    if (!isRefreshing())
        m_span = spanNow();
    // No branch is an empty list rather than an error, and no request is sent.
    if (!branch)
        co_return ApiResult<BillHistoryState>::ok(BillHistoryState());
    auto task = loadBillHistory(m_fetch, *branch, m_span);
    co_return co_await std::move(task);
}

QCoro::Task<bool> HistoryHolder::loadMoreHistory()
{
    const std::optional<BillHistoryState> shown = data();
    const std::optional<QString> branch = branchId();
    // Having nothing to fetch counts as success. The loadingMore() test also turns away a second
    // call while a page is under way, so the same page is not appended twice.
    if (!shown || !shown->truncated() || shown->loadingMore() || shown->items().isEmpty() || !branch)
        co_return true;
    QPointer<HistoryHolder> self(this);
    const quint64 generation = this->generation();
    replaceData(historyPageWithLoading(*shown, true));
    auto task = loadMoreBillHistory(m_fetch, *branch, m_span, *shown);
    ApiResult<BillHistoryState> next = co_await std::move(task);
    // Another branch or span meanwhile: the page belongs to a list no longer shown.
    if (!self || self->generation() != generation)
        co_return next.isOk();
    if (next.isErr()) {
        // Clearing the flag lets the page be asked for again; left set, the guard above would
        // answer true without loading.
        replaceData(historyPageWithLoading(*shown, false));
        co_return false;
    }
    replaceData(next.value());
    co_return true;
}

QCoro::Task<void> HistoryHolder::refreshQuietly()
{
    QPointer<HistoryHolder> self(this);
    const quint64 generation = this->generation();
    const std::optional<QString> branch = branchId();
    if (!branch)
        co_return;
    auto task = loadBillHistory(m_fetch, *branch, m_span);
    ApiResult<BillHistoryState> result = co_await std::move(task);
    if (self && self->generation() == generation && result.isOk())
        replaceData(result.value());
}

StaffNameMapHolder::StaffNameMapHolder(Fetch fetch, UserSource user, QObject *parent, AccessRule access)
    : AsyncHolder(parent)
    , m_fetch(std::move(fetch))
    , m_user(std::move(user))
{
    setAccessRule(std::move(access));
    invalidate();
}

QCoro::Task<ApiResult<QHash<QString, QString>>> StaffNameMapHolder::load()
{
    // Read before the wait, so the entry belongs to whoever was signed in when the load began.
    const std::optional<AppUser> user = m_user ? m_user() : std::nullopt;
    QHash<QString, QString> names;
    if (m_fetch) {
        auto task = m_fetch();
        ApiResult<QList<StaffMember>> staff = co_await std::move(task);
        if (staff.isOk())
            for (const StaffMember &m : staff.value())
                names.insert(m.id(), m.name());
    }
    // Inserted after the staff list because insert() replaces an existing value: the user's own
    // record wins over the staff entry with the same id.
    if (user)
        names.insert(user->id(), user->name());
    co_return ApiResult<QHash<QString, QString>>::ok(names);
}

} // namespace pelvo
