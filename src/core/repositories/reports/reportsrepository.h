#pragma once

#include "api/apiresult.h"
#include "records/report.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace pelvo {

class ApiClient;

// The report calls. Owned by the container; every call returns its failure as a value.
class ReportsRepository : public QObject
{
    Q_OBJECT

public:
    explicit ReportsRepository(ApiClient *api, QObject *parent = nullptr);

    // GET /reports/daily for one branch without a date: the service's today.
    [[nodiscard]] QCoro::Task<ApiResult<DailyReport>> loadFloorSummary(QString branchId);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
