/*
 * Reads pages of the audit log: the filters become a query string, and the reply's raw bytes
 * become a list of entries. requestAuditLogs joins the two static helpers, which use no member and
 * no network, and hands the work to api::call as a coroutine. A missing list counts as an empty
 * page, while a malformed one is an error for the whole page.
 */
#include "repositories/activity/activityrepository.h"

#include "api/apicall.h"
#include "repositories/querytime.h"

namespace pelvo {

ActivityRepository::ActivityRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QUrlQuery ActivityRepository::auditLogsQuery(const std::optional<QString> &actorId,
                                              const std::optional<PreciseTime> &before, int limit)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    if (actorId)
        query.addQueryItem(QStringLiteral("actor_id"), *actorId);
    addQueryDateTime(query, QStringLiteral("before"), before);
    return query;
}

ReadResult<QList<ActivityEntry>> ActivityRepository::readAuditLogs(QByteArrayView body)
{
    // The reply rule of every call: a body that is not one JSON object counts as {}.
    ReadResult<OrderedJson> reply = OrderedJson::parse(body);
    if (!reply.ok() || !reply->isObject())
        return QList<ActivityEntry>();
    const OrderedJson *items = reply->find(u"items");
    // Absent or null items mean an empty page; another non-list value is a failure, so {"items":
    // 5} is reported while {} is not.
    if (!items || items->isNull())
        return QList<ActivityEntry>();
    if (!items->isList())
        return ReadResult<QList<ActivityEntry>>::failure(QStringLiteral("\"items\" must be a list"));
    QList<ActivityEntry> out;
    out.reserve(items->items().size());
    for (qsizetype i = 0; i < items->items().size(); ++i) {
        const OrderedJson &item = items->items().at(i);
        if (!item.isObject())
            return ReadResult<QList<ActivityEntry>>::failure(QStringLiteral("\"items\"[%1] must be an object").arg(i));
        auto entry = ActivityEntry::fromOrderedJson(item);
        // The first unreadable entry ends the read and drops those already gathered; if the third
        // one fails, the message begins with items[2].
        if (!entry.ok())
            return ReadResult<QList<ActivityEntry>>::failure(QStringLiteral("items[%1]: ").arg(i) + entry.error());
        out.append(std::move(entry).value());
    }
    return out;
}

QCoro::Task<ApiResult<QList<ActivityEntry>>> ActivityRepository::requestAuditLogs(std::optional<QString> actorId,
                                                                                  std::optional<PreciseTime> before,
                                                                                  int limit)
{
    const QUrlQuery query = auditLogsQuery(actorId, before, limit);
    // The bytes, not a QJsonObject: the entries' "before" and "after" keep their key order.
    auto send = [query](ApiClient &api) -> QCoro::Task<QList<ActivityEntry>> {
        // Captures live in the closure, not in the coroutine's frame. query is used before the
        // first suspension, so nothing after the co_await depends on the closure still existing.
        auto request = api.getJsonBytes(QStringLiteral("/audit-logs"), query);
        const QByteArray body = co_await std::move(request);
        auto read = readAuditLogs(body);
        // The coroutine's result is a plain list, so a read failure has to leave it as an
        // exception.
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("audit logs: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = api::call(m_api, std::move(send));
    co_return co_await std::move(task);
}

} // namespace pelvo
