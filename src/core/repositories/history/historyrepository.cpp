/*
 * Fetches one page of a branch's closed bills by turning the paging cursor and time limits into a
 * query and letting api::getList read each entry with ClosedBillEntry::fromJson.
 */
#include "repositories/history/historyrepository.h"

#include "api/apicall.h"
#include "repositories/querytime.h"

namespace pelvo {

HistoryRepository::HistoryRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QUrlQuery HistoryRepository::sessionHistoryQuery(std::optional<PreciseTime> before, int limit,
                                                 std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    // An absent or invalid moment adds no key. The two limits go out to the millisecond, while
    // "before" takes the PreciseTime overload: .120 with 456 extra is sent as .120456, so the
    // cursor does not fall before entries of that same millisecond.
    addQueryDateTime(query, QStringLiteral("from"), from);
    addQueryDateTime(query, QStringLiteral("to"), to);
    addQueryDateTime(query, QStringLiteral("before"), before);
    return query;
}

QCoro::Task<ApiResult<QList<ClosedBillEntry>>> HistoryRepository::fetchSessionHistory(
    QString branchId, std::optional<PreciseTime> before, int limit, std::optional<QDateTime> from,
    std::optional<QDateTime> to)
{
    const QUrlQuery query = sessionHistoryQuery(before, limit, from, to);
    const QString path = QStringLiteral("/branches/") + branchId + QStringLiteral("/sessions");
    auto task = api::getList<ClosedBillEntry>(m_api, path, query, &ClosedBillEntry::fromJson);
    co_return co_await std::move(task);
}

} // namespace pelvo
