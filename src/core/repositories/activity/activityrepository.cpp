#include "repositories/activity/activityrepository.h"

#include "api/apiclient.h"
#include "records/floor.h"
#include "repositories/querytime.h"

namespace pelvo {

ActivityRepository::ActivityRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QUrlQuery ActivityRepository::auditLogsQuery(const std::optional<QString> &actorId,
                                              const std::optional<QDateTime> &before, int limit)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    if (actorId)
        query.addQueryItem(QStringLiteral("actor_id"), *actorId);
    addQueryDateTime(query, QStringLiteral("before"), before);
    return query;
}

QCoro::Task<QList<ActivityEntry>> ActivityRepository::fetchAuditLogs(std::optional<QString> actorId,
                                                                     std::optional<QDateTime> before, int limit)
{
    QPointer<ApiClient> api = m_api;
    if (!api)
        throw ApiError::networkError(QStringLiteral("cancel"));
    const QUrlQuery query = auditLogsQuery(actorId, before, limit);
    const QString path = QStringLiteral("/audit-logs");
    const QJsonObject reply = co_await api->getJson(path, query);
    auto read = readItems<ActivityEntry>(reply, &ActivityEntry::fromJson);
    if (!read.ok())
        throw ApiError::unknownError(QStringLiteral("audit logs: ") + read.error());
    co_return std::move(read).value();
}

QCoro::Task<ApiResult<QList<ActivityEntry>>> ActivityRepository::requestAuditLogs(std::optional<QString> actorId,
                                                                                  std::optional<QDateTime> before,
                                                                                  int limit)
{
    QPointer<ActivityRepository> self(this);
    auto call = [self, actorId, before, limit]() -> QCoro::Task<QList<ActivityEntry>> {
        if (!self)
            throw ApiError::networkError(QStringLiteral("cancel"));
        auto fetch = self->fetchAuditLogs(actorId, before, limit);
        co_return co_await std::move(fetch);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
