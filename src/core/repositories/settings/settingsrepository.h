#pragma once

#include "api/apiresult.h"
#include "records/receivable.h"
#include "records/settings.h"

#include <QCoroTask>
#include <QObject>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

namespace pelvo {

class ApiClient;

// The business settings calls. Owned by the container: the bill screens and the settings screen
// read the same record.
class SettingsRepository : public QObject
{
    Q_OBJECT

public:
    explicit SettingsRepository(ApiClient *api, QObject *parent = nullptr);

    // GET "/settings/business". A reply without "payments" reads as the defaults; the holder
    // that calls it falls back to the defaults on an error as well.
    [[nodiscard]] QCoro::Task<ApiResult<BusinessSettings>> fetchBillSettings();
    // The writes answer with the whole settings as they now stand.
    [[nodiscard]] QCoro::Task<ApiResult<BusinessSettings>> updatePaymentSettings(QStringList methods, bool splitEnabled);
    [[nodiscard]] QCoro::Task<ApiResult<BusinessSettings>> updateBillRules(BillRules rules);
    [[nodiscard]] QCoro::Task<ApiResult<BusinessSettings>> updateDelegation(QStringList areas);

    // The receivables of a branch with that status ("open" or "settled"), in the API's order.
    [[nodiscard]] QCoro::Task<ApiResult<QList<Receivable>>> fetchReceivables(QString branchId, QString status);
    // Sent once: the network layer never repeats it, so one request books at most once.
    [[nodiscard]] QCoro::Task<ApiResult<Receivable>> collectReceivable(QString receivableId, qint64 amount, QString method);

private:
    QCoro::Task<ApiResult<BusinessSettings>> put(QString path, QJsonObject body);

    QPointer<ApiClient> m_api;
};

} // namespace pelvo
