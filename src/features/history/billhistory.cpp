/*
 * Reads closed bills page by page, using the closing time of a page's last entry as the cursor for
 * the next. An unbounded span takes one page per call, while a bounded one loops and gathers pages
 * into a single result. loadMoreBillHistory() goes on from the last entry shown and merges the
 * older ones in. Repeated ids are dropped when pages are joined, and the truncated flag tells
 * whether asking again makes sense.
 */
#include "billhistory.h"

#include <QSet>

namespace pelvo {

namespace {

// Appends the entries of `page` whose ids are not in `seen` yet; returns how many were new.
qsizetype appendNew(QList<ClosedBillEntry> &items, QSet<QString> &seen, const QList<ClosedBillEntry> &page)
{
    qsizetype added = 0;
    // The first occurrence wins and the order of arrival is kept; seen is shared between calls, so
    // repeats across pages are caught too.
    for (const ClosedBillEntry &e : page) {
        if (seen.contains(e.bill().id()))
            continue;
        seen.insert(e.bill().id());
        items.append(e);
        ++added;
    }
    return added;
}

QSet<QString> idsOf(const QList<ClosedBillEntry> &items)
{
    QSet<QString> out;
    for (const ClosedBillEntry &e : items)
        out.insert(e.bill().id());
    return out;
}

// The cursor after `page`: the closing time of its last entry, when it is older than the
// cursor the page was asked with. A page without one cannot be followed.
std::optional<PreciseTime> nextCursor(const QList<ClosedBillEntry> &page, const std::optional<PreciseTime> &asked)
{
    if (page.isEmpty())
        return std::nullopt;
    const std::optional<PreciseTime> last = page.last().closedAtCursor();
    // The cursor must move strictly back in time, otherwise the same page could be asked for again
    // and again.
    if (!last || (asked && *last >= *asked))
        return std::nullopt;
    return last;
}

} // namespace

QCoro::Task<ApiResult<BillHistoryState>> loadBillHistory(SessionHistoryFetch fetch, QString branchId,
                                                        HistoryDateSpan span, std::optional<PreciseTime> before)
{
    if (span.isUnbounded()) {
        auto task = fetch(branchId, before, kHistoryPage, std::nullopt, std::nullopt);
        ApiResult<QList<ClosedBillEntry>> page = co_await std::move(task);
        if (page.isErr())
            co_return ApiResult<BillHistoryState>::err(page.error());
        // Worked out before the entries are moved out below. A page of 29 ends the history, and so
        // does a full page of 30 whose last entry has no closing time.
        const bool more = page.value().size() == kHistoryPage && nextCursor(page.value(), before).has_value();
        co_return ApiResult<BillHistoryState>::ok(BillHistoryState(std::move(page.value()), more, false));
    }

    QList<ClosedBillEntry> items;
    QSet<QString> seen;
    std::optional<PreciseTime> cursor = before;
    for (int call = 0; call < kHistorySpanCalls; ++call) {
        auto task = fetch(branchId, cursor, kHistorySpanPage, span.from(), span.to());
        ApiResult<QList<ClosedBillEntry>> page = co_await std::move(task);
        // An error on a later page discards the entries gathered so far; the caller gets the error
        // alone.
        if (page.isErr())
            co_return ApiResult<BillHistoryState>::err(page.error());
        const qsizetype added = appendNew(items, seen, page.value());
        const std::optional<PreciseTime> next = nextCursor(page.value(), cursor);
        // A short page, a cursor that cannot advance or a page of repeats ends the span as
        // complete.
        if (page.value().size() < kHistorySpanPage || !next || added == 0)
            co_return ApiResult<BillHistoryState>::ok(BillHistoryState(std::move(items), false, false));
        cursor = next;
    }
    // Reached after 20 full pages, at most 2000 entries, so more may remain.
    co_return ApiResult<BillHistoryState>::ok(BillHistoryState(std::move(items), true, false));
}

QCoro::Task<ApiResult<BillHistoryState>> loadMoreBillHistory(SessionHistoryFetch fetch, QString branchId,
                                                            HistoryDateSpan span, BillHistoryState shown)
{
    if (!shown.truncated() || shown.items().isEmpty())
        co_return ApiResult<BillHistoryState>::ok(BillHistoryState(shown.items(), false, false));
    const std::optional<PreciseTime> cursor = shown.items().last().closedAtCursor();
    // Asking without a cursor would bring the first page again.
    if (!cursor)
        co_return ApiResult<BillHistoryState>::ok(BillHistoryState(shown.items(), false, false));

    auto task = loadBillHistory(std::move(fetch), std::move(branchId), std::move(span), cursor);
    ApiResult<BillHistoryState> next = co_await std::move(task);
    if (next.isErr())
        co_return ApiResult<BillHistoryState>::err(next.error());
    QList<ClosedBillEntry> items = shown.items();
    QSet<QString> seen = idsOf(items);
    const qsizetype added = appendNew(items, seen, next.value().items());
    // With 30 shown and a page of 30 that repeats 2, the result has 58. If nothing was new, paging
    // ends even when the page was full.
    co_return ApiResult<BillHistoryState>::ok(BillHistoryState(std::move(items), next.value().truncated() && added > 0, false));
}

} // namespace pelvo
