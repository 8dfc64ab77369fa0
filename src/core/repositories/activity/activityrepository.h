#pragma once

#include "api/apiresult.h"
#include "records/activity.h"
#include "repositories/querytime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrlQuery>

#include <optional>

namespace pelvo {

class ApiClient;

// The tenant's audit log, newest first, in pages.
class ActivityRepository : public QObject
{
    Q_OBJECT

public:
    explicit ActivityRepository(ApiClient *api, QObject *parent = nullptr);

    // "limit", then "actor_id" and "before" when given ("before" in UTC with milliseconds, and the
    // microseconds when the service wrote any).
    [[nodiscard]] static QUrlQuery auditLogsQuery(const std::optional<QString> &actorId,
                                                  const std::optional<PreciseTime> &before, int limit);
    // The entries of a reply body; one that fails to read fails the whole page.
    [[nodiscard]] static ReadResult<QList<ActivityEntry>> readAuditLogs(QByteArrayView body);

    // GET "/audit-logs".
    [[nodiscard]] QCoro::Task<ApiResult<QList<ActivityEntry>>> requestAuditLogs(std::optional<QString> actorId,
                                                                               std::optional<PreciseTime> before, int limit);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
