#include "repositories/history/historyrepository.h"

#include "api/apiclient.h"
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
    addQueryDateTime(query, QStringLiteral("from"), from);
    addQueryDateTime(query, QStringLiteral("to"), to);
    addQueryDateTime(query, QStringLiteral("before"), before);
    return query;
}

QCoro::Task<ApiResult<QList<ClosedBillEntry>>> HistoryRepository::fetchSessionHistory(
    QString branchId, std::optional<PreciseTime> before, int limit, std::optional<QDateTime> from,
    std::optional<QDateTime> to)
{
    QPointer<ApiClient> api = m_api;
    const QUrlQuery query = sessionHistoryQuery(before, limit, from, to);
    // Named first: g++ 12 frees a capturing lambda's captures twice when it is a temporary
    // inside a co_await expression.
    auto call = [api, branchId, query]() -> QCoro::Task<QList<ClosedBillEntry>> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QString path = QStringLiteral("/branches/") + branchId + QStringLiteral("/sessions");
        const QJsonObject reply = co_await api->getJson(path, query);
        auto read = readItems<ClosedBillEntry>(reply, &ClosedBillEntry::fromJson);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("session history: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
