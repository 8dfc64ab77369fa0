#pragma once

#include "api/apiresult.h"
#include "records/filters.h"
#include "records/floor.h"
#include "records/textform.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace pelvo {

// The closed-bill history shown: the entries, newest closing first; whether older ones can be
// loaded; whether they are loading.
class BillHistoryState
{
public:
    BillHistoryState() = default;
    BillHistoryState(QList<ClosedBillEntry> items, bool truncated, bool loadingMore)
        : m_items(std::move(items)), m_truncated(truncated), m_loadingMore(loadingMore) {}

    [[nodiscard]] const QList<ClosedBillEntry> &items() const { return m_items; }
    [[nodiscard]] bool truncated() const { return m_truncated; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"BillHistoryState")
            .field(u"items", m_items)
            .field(u"truncated", m_truncated)
            .field(u"loadingMore", m_loadingMore)
            .done();
    }
    bool operator==(const BillHistoryState &) const = default;

private:
    QList<ClosedBillEntry> m_items;
    bool m_truncated = false;
    bool m_loadingMore = false;
};

// A copy with `loadingMore` replaced.
[[nodiscard]] inline BillHistoryState historyPageWithLoading(const BillHistoryState &state, bool loadingMore)
{
    return {state.items(), state.truncated(), loadingMore};
}

// fetchSessionHistory of the history repository: branch id, before, limit, from, to.
using SessionHistoryFetch = std::function<QCoro::Task<ApiResult<QList<ClosedBillEntry>>>(
    QString, std::optional<PreciseTime>, int, std::optional<QDateTime>, std::optional<QDateTime>)>;

inline constexpr int kHistoryPage = 30;
inline constexpr int kHistorySpanPage = 100;
inline constexpr int kHistorySpanCalls = 20;

// The entries of the span that closed before `before` (none: the newest). The whole history
// comes 30 at a time; a bounded span is read up to 20 pages of 100 deep. The paging stops at an
// entry without a closing time, since there is no cursor to go on from, and an entry a later
// page repeats is kept once.
[[nodiscard]] QCoro::Task<ApiResult<BillHistoryState>> loadBillHistory(SessionHistoryFetch fetch, QString branchId,
                                                                      HistoryDateSpan span,
                                                                      std::optional<PreciseTime> before = std::nullopt);

// `shown` followed by the entries that closed before its last one. Without a closing time on
// the last entry nothing is asked for and the paging ends.
[[nodiscard]] QCoro::Task<ApiResult<BillHistoryState>> loadMoreBillHistory(SessionHistoryFetch fetch, QString branchId,
                                                                          HistoryDateSpan span, BillHistoryState shown);

} // namespace pelvo
