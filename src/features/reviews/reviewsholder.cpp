/*
 * Loads, pages and edits the reviews of one branch, filter and user as a single ReviewsState that
 * is swapped whole. A changed key restarts the list, while a realtime event or resync merges the
 * newest page into it. Edits are shown first and then sent, and the answer touches the list only
 * if no other load took over. Coroutines that write the list after a wait therefore compare the
 * generation noted before it, and hold the holder by QPointer because it may be gone.
 */
#include "reviewsholder.h"

#include "realtime/realtimesubscription.h"

#include <QCoroSignal>
#include <QPointer>

namespace pelvo {

ReviewsHolder::ReviewsHolder(Calls calls, RealtimeFeed *feed, std::optional<QString> branchId, ReviewFilter filter,
                                     std::optional<QString> userId, QObject *parent)
    : AsyncHolder(parent)
    , m_calls(std::move(calls))
    , m_branchId(std::move(branchId))
    , m_filter(std::move(filter))
    , m_userId(std::move(userId))
{
    // Without a feed m_subscription stays null, so the destructor and setBranchId() test it before
    // use.
    if (feed) {
        m_subscription = new RealtimeSubscription(feed, {{QStringLiteral("review.created")}, m_branchId, std::nullopt, kDebounceMs},
                                                  this);
        connect(m_subscription, &RealtimeSubscription::triggered, this, [this] { scheduleRefresh(); });
        // Events of the gap are lost: look for what came meanwhile at once.
        connect(m_subscription, &RealtimeSubscription::resync, this, [this] { scheduleRefresh(); });
    }
    // Comes last because the load reads the calls, branch, filter and user set above. In this
    // constructor's body the virtual load() and canLoad() already reach this class's versions.
    invalidate();
}

ReviewsHolder::~ReviewsHolder()
{
    if (m_subscription)
        m_subscription->dispose();
}

void ReviewsHolder::setBranchId(std::optional<QString> branchId)
{
    // The same branch again must not throw away the list and load it anew.
    if (branchId == m_branchId)
        return;
    m_branchId = std::move(branchId);
    // The subscription has to move with the list, or events of the old branch would go on
    // refreshing the new one.
    if (m_subscription)
        m_subscription->setBranchId(m_branchId);
    restart();
}

void ReviewsHolder::setFilter(ReviewFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = std::move(filter);
    restart();
}

void ReviewsHolder::setUserId(std::optional<QString> userId)
{
    if (userId == m_userId)
        return;
    m_userId = std::move(userId);
    restart();
}

void ReviewsHolder::scheduleRefresh()
{
    // A QCoro task starts at once and runs on after its Task object is dropped, so nothing here
    // waits for the outcome.
    auto task = refreshReviewsMarkingNew();
    Q_UNUSED(task);
}

// Static and given its own copies of calls, branch and filter, so nothing of the holder is read
// after the wait, when the holder may be gone or have other keys.
QCoro::Task<ApiResult<ReviewsState>> ReviewsHolder::fetchPage(Calls calls, Query query, std::optional<QDateTime> cursor)
{
    // No branch is a successful empty state, not an error.
    if (!query.branchId)
        co_return ApiResult<ReviewsState>::ok(ReviewsState());
    if (!calls.fetch)
        co_return ApiResult<ReviewsState>::err(ApiError::networkError(QStringLiteral("cancel")));
    const ReviewFilter &f = query.filter;
    // The three targets are sent differently: product by its id, cafe by the flag, and all by
    // neither.
    const std::optional<QString> productId = f.target() == ReviewTarget::product ? f.productId() : std::nullopt;
    auto task = calls.fetch(*query.branchId, cursor, f.target() == ReviewTarget::cafe, kPageSize, productId, f.rating(), f.status());
    ApiResult<ReviewsPage> page = co_await std::move(task);
    if (page.isErr())
        co_return ApiResult<ReviewsState>::err(page.error());
    const QList<Review> &items = page.value().items();
    // The next page is asked for by the last item's time, which relies on pages running from
    // newest to oldest. An empty page keeps the cursor it was asked with.
    std::optional<QDateTime> next = items.isEmpty() ? cursor : std::optional<QDateTime>(items.last().createdAt());
    // A full page is taken as a sign of more: 20 items set hasMore, 19 clear it. With exactly 20
    // reviews in all, one further request comes back empty and clears it.
    co_return ApiResult<ReviewsState>::ok(
        ReviewsState(items, page.value().summary(), items.size() == kPageSize, std::move(next), false, {}));
}

QCoro::Task<ApiResult<ReviewsState>> ReviewsHolder::loadReviewsPage(std::optional<QDateTime> cursor)
{
    return fetchPage(m_calls, {m_branchId, m_filter}, std::move(cursor));
}

QCoro::Task<ApiResult<ReviewsState>> ReviewsHolder::load()
{
    return fetchPage(m_calls, {m_branchId, m_filter}, std::nullopt);
}

QCoro::Task<void> ReviewsHolder::reloadReviews()
{
    if (!m_branchId)
        co_return;
    // The holder's quiet reload keeps the list when it fails; wait for its outcome.
    QPointer<ReviewsHolder> self(this);
    reload();
    // Without a user the holder waits in loading with no request: nothing to wait for.
    while (self && canLoad() && (isRefreshing() || isLoading())) {
        // Waits for the signal that belongs to the present state, then the loop tests again, as
        // one signal need not be the last. The QPointer is tested first there because the holder
        // may go during a wait.
        if (isRefreshing())
            co_await qCoro(this, &StateHolder::refreshingChanged);
        else
            co_await qCoro(this, &StateHolder::statusChanged);
    }
}

QCoro::Task<bool> ReviewsHolder::loadMoreReviews()
{
    // Nothing to ask for counts as success: no list, no further page, a page already on its way,
    // or no cursor.
    if (!data() || !data()->hasMore() || data()->loadingMore() || !data()->cursor())
        co_return true;
    const quint64 generation = this->generation();
    // The generation tells this call from a reload, the ticket tells it from a later call of this
    // same method.
    const quint64 ticket = ++m_moreTicket;
    const std::optional<QDateTime> cursor = data()->cursor();
    // While the mark is set, a second call returns at the test above, so a page is not asked for
    // twice.
    replaceData(data()->withLoadingMore(true));

    QPointer<ReviewsHolder> self(this);
    auto task = fetchPage(m_calls, {m_branchId, m_filter}, cursor);
    ApiResult<ReviewsState> next = co_await std::move(task);
    if (!self)
        co_return true;
    // The page belongs to a list that is no longer current, so its items are dropped. If a newer
    // call has moved m_moreTicket from 1 to 2, the mark is that call's and is left alone.
    if (!isCurrent(generation)) {
        // A reload took over; its failure may have left the mark on the kept list.
        if (ticket == m_moreTicket && data() && data()->loadingMore())
            replaceData(data()->withLoadingMore(false));
        co_return true;
    }
    if (!data())
        co_return true;
    if (next.isErr()) {
        // Only the mark goes; the cursor stays, so the next call asks for the same page.
        replaceData(data()->withLoadingMore(false));
        co_return false;
    }
    // Appended to the list as it is now, so changes made while the page loaded stay; a review the
    // list already holds is not repeated.
    const ReviewsState &shown = *data();
    QSet<QString> seen;
    for (const Review &r : shown.items())
        seen.insert(r.id());
    QList<Review> items = shown.items();
    for (const Review &r : next.value().items())
        if (!seen.contains(r.id()))
            items.append(r);
    // Summary, hasMore and cursor describe the new end of the list, while the marks of new reviews
    // are carried over. `shown` refers into the state being replaced and must not be read after
    // this.
    replaceData(ReviewsState(std::move(items), next.value().summary(), next.value().hasMore(), next.value().cursor(), false,
                             shown.newIds()));
    co_return true;
}

QCoro::Task<void> ReviewsHolder::refreshReviewsMarkingNew()
{
    // With no list to merge into, this falls back to the plain reload, which itself returns at
    // once without a branch.
    if (!m_branchId || !data()) {
        auto reloading = reloadReviews();
        co_await std::move(reloading);
        co_return;
    }
    const quint64 generation = this->generation();
    QPointer<ReviewsHolder> self(this);
    auto task = fetchPage(m_calls, {m_branchId, m_filter}, std::nullopt);
    ApiResult<ReviewsState> page = co_await std::move(task);
    if (!self || !isCurrent(generation) || !data() || page.isErr())
        co_return;
    const ReviewsState &shown = *data();
    QSet<QString> present;
    for (const Review &r : shown.items())
        present.insert(r.id());
    QList<Review> items;
    QSet<QString> newIds = shown.newIds();
    for (const Review &r : page.value().items()) {
        if (present.contains(r.id()))
            continue;
        items.append(r);
        newIds.insert(r.id());
    }
    // New reviews go before the old ones: a shown list of 2, 1 and a page of 3, 2 give 3, 2, 1
    // with 3 marked new.
    items.append(shown.items());
    // hasMore, cursor and loadingMore belong to the old end of the list, which has not moved.
    // Taking them from the newest page would send paging back to the top.
    replaceData(ReviewsState(std::move(items), page.value().summary(), shown.hasMore(), shown.cursor(), shown.loadingMore(),
                             std::move(newIds)));
}

std::optional<Review> ReviewsHolder::reviewById(const QString &id) const
{
    if (data())
        for (const Review &r : data()->items())
            if (r.id() == id)
                return r;
    return std::nullopt;
}

void ReviewsHolder::replaceReview(const Review &updated)
{
    if (!data())
        return;
    // With the filter on visible, a review just hidden leaves the list; without a status filter it
    // stays in its place. An id that is not listed changes no item.
    const bool stays = !m_filter.status() || *m_filter.status() == updated.status();
    QList<Review> items;
    items.reserve(data()->items().size());
    for (const Review &r : data()->items()) {
        if (r.id() != updated.id())
            items.append(r);
        else if (stays)
            items.append(updated);
    }
    replaceData(data()->withItems(std::move(items)));
}

void ReviewsHolder::rollBack(const Review &before, qsizetype index, qint64 hiddenDelta)
{
    if (!data())
        return;
    QList<Review> items = data()->items();
    // The review may still be listed in its changed form or may have been dropped by the status
    // filter. Taking it out first keeps it from showing twice.
    qsizetype at = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).id() == before.id())
            at = i;
    if (at >= 0)
        items.removeAt(at);
    // Back where it stood, as far as the list still reaches.
    items.insert(qBound<qsizetype>(0, index, items.size()), before);
    ReviewsState restored = data()->withItems(std::move(items));
    // Undoes only this change's share instead of bringing back an old summary. A count raised from
    // 3 to 4 by a delta of 1 returns to 3, and another review's change made meanwhile keeps its
    // effect.
    if (hiddenDelta != 0)
        restored = restored.withSummary(restored.summary().withHiddenCount(restored.summary().hiddenCount() - hiddenDelta));
    replaceData(std::move(restored));
}

namespace {
qsizetype indexOfReview(const QList<Review> &items, const QString &id)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).id() == id)
            return i;
    // sendShownChange() reads -1 as no place to roll back to.
    return -1;
}
} // namespace

QCoro::Task<std::optional<ApiError>> ReviewsHolder::saveReviewReply(Review review, QString text)
{
    if (!data())
        co_return std::nullopt;
    // The review as shown wins over the caller's copy, which may be older.
    const std::optional<Review> shown = reviewById(review.id());
    const Review before = shown.value_or(review);
    const qsizetype index = indexOfReview(data()->items(), review.id());
    const QString trimmed = text.trimmed();
    // A blank text shows the review without a reply, and the call below then sends an empty text.
    replaceReview(before.withReply(trimmed.isEmpty() ? std::nullopt : std::optional<ReviewReply>(ReviewReply(trimmed))));

    const quint64 generation = this->generation();
    auto call = m_calls.putReply;
    if (!call)
        co_return std::nullopt;
    auto sent = sendShownChange(call(review.id(), trimmed), before, index, 0, generation);
    co_return co_await std::move(sent);
}

QCoro::Task<std::optional<ApiError>> ReviewsHolder::changeReviewVisibility(Review review, bool hidden)
{
    if (!data())
        co_return std::nullopt;
    const std::optional<Review> shown = reviewById(review.id());
    const Review before = shown.value_or(review);
    // Read before the list changes, since a status filter may drop the review and a rollback needs
    // its old place.
    const qsizetype index = indexOfReview(data()->items(), review.id());
    // Hiding a visible review gives 1, showing a hidden one gives -1, and asking for the state it
    // already has gives 0.
    const qint64 delta = hidden == before.isHidden() ? 0 : (hidden ? 1 : -1);
    if (delta != 0)
        replaceData(data()->withSummary(data()->summary().withHiddenCount(data()->summary().hiddenCount() + delta)));
    // The current UTC time stands in until the service's own review replaces this one.
    replaceReview(hidden ? before.withStatus(ReviewStatus::hidden, QDateTime::currentDateTimeUtc())
                         : before.withStatus(ReviewStatus::visible, std::nullopt));

    const quint64 generation = this->generation();
    auto call = m_calls.setHidden;
    if (!call)
        co_return std::nullopt;
    // On success the adjusted count stays; the summary is not asked for again.
    auto sent = sendShownChange(call(review.id(), hidden), before, index, delta, generation);
    co_return co_await std::move(sent);
}

QCoro::Task<std::optional<ApiError>> ReviewsHolder::sendShownChange(QCoro::Task<ApiResult<Review>> call, Review before,
                                                                    qsizetype index, qint64 hiddenDelta, quint64 generation)
{
    QPointer<ReviewsHolder> self(this);
    ApiResult<Review> result = co_await std::move(call);
    if (!self)
        co_return result.isErr() ? std::optional<ApiError>(result.error()) : std::nullopt;
    // A list loaded again meanwhile already shows what the service holds.
    const bool current = isCurrent(generation);
    if (result.isErr()) {
        // The hidden count is undone inside rollBack(), so a review without a place in the list
        // gets neither step.
        if (current && index >= 0)
            rollBack(before, index, hiddenDelta);
        co_return result.error();
    }
    if (current)
        replaceReview(result.value());
    co_return std::nullopt;
}

// Asks without product, rating or status, so a review that the current filter leaves out can still
// be found.
QCoro::Task<Settled> ReviewsHolder::settleReview(Review review, std::function<bool(const Review &)> applied)
{
    auto fetch = m_calls.fetch;
    if (!fetch || !m_branchId || !review.createdAt().isValid())
        co_return Settled::Unclear;
    const quint64 generation = this->generation();
    QPointer<ReviewsHolder> self(this);
    // The page that starts with this review: every review of the branch up to its time.
    auto task = fetch(*m_branchId, review.createdAt().addMSecs(1), false, 20, std::nullopt, std::nullopt, std::nullopt);
    const ApiResult<ReviewsPage> page = co_await std::move(task);
    if (page.isErr())
        co_return Settled::Unclear;
    for (const Review &found : page.value().items()) {
        if (found.id() != review.id())
            continue;
        if (self && self->isCurrent(generation) && self->data()) {
            const std::optional<Review> shown = self->reviewById(found.id());
            // Measured against what is shown now, which may already be rolled back: shown visible
            // but held as hidden gives 1, and equal states give 0.
            const qint64 delta = !shown || shown->isHidden() == found.isHidden() ? 0 : (found.isHidden() ? 1 : -1);
            if (delta != 0)
                self->replaceData(self->data()->withSummary(
                    self->data()->summary().withHiddenCount(self->data()->summary().hiddenCount() + delta)));
            self->replaceReview(found);
        }
        // The answer does not depend on the holder still being there; only the update of the list
        // does.
        co_return applied(found) ? Settled::Done : Settled::NotDone;
    }
    // Not being on the page proves nothing about the change, so this is Unclear and not NotDone.
    co_return Settled::Unclear;
}

} // namespace pelvo
