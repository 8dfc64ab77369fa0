#include "repositories/reports/reportsrepository.h"

#include "api/apiclient.h"

#include <QUrlQuery>

namespace pelvo {

ReportsRepository::ReportsRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<DailyReport>> ReportsRepository::loadFloorSummary(QString branchId)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, branchId]() -> QCoro::Task<DailyReport> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("branch_id"), branchId);
        const QJsonObject reply = co_await api->getJson(QStringLiteral("/reports/daily"), query);
        auto read = DailyReport::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("daily report: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
