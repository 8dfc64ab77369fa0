#pragma once

#include "api/apiresult.h"
#include "records/catalogue.h"
#include "records/floor.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace pelvo {

class ApiClient;

// Every call about a table's bill. Each answers with the bill as the service computed it after the
// change; failures, unreadable replies included, come back as the result's error.
class BillRepository : public QObject
{
    Q_OBJECT

public:
    explicit BillRepository(ApiClient *api, QObject *parent = nullptr);

    // Request bodies, keys in the order sent.
    [[nodiscard]] static QJsonObject discountBody(const AdjustReason &reason, const QString &type, qint64 value,
                                                  const std::optional<QString> &itemId);
    [[nodiscard]] static QJsonObject closeBody(const QList<Payment> &payments, const std::optional<AdjustReason> &acceptShort,
                                               const std::optional<QString> &overpay);
    [[nodiscard]] static QJsonObject orderBody(const QString &idempotencyKey, const QList<CartLine> &lines);

    // GET /tables/{id}/session: none when the table has no open bill.
    [[nodiscard]] QCoro::Task<ApiResult<std::optional<Bill>>> fetchOpenBill(QString tableId);
    // GET /sessions/{id}, open or not.
    [[nodiscard]] QCoro::Task<ApiResult<Bill>> fetchSession(QString billId);
    [[nodiscard]] QCoro::Task<ApiResult<Bill>> addDiscount(QString billId, AdjustReason reason, QString type, qint64 value,
                                                           std::optional<QString> itemId);
    [[nodiscard]] QCoro::Task<ApiResult<Bill>> removeAdjustment(QString adjustmentId);
    [[nodiscard]] QCoro::Task<ApiResult<Bill>> setServiceCharge(QString billId, bool waived);
    // A 2xx answer closed the bill even when its body does not read: none then.
    [[nodiscard]] QCoro::Task<ApiResult<std::optional<Bill>>> closeBill(QString billId, QList<Payment> payments,
                                                         std::optional<AdjustReason> acceptShort = std::nullopt,
                                                         std::optional<QString> overpay = std::nullopt);
    [[nodiscard]] QCoro::Task<ApiResult<Bill>> requestReopenBill(QString billId, QString reason);
    [[nodiscard]] QCoro::Task<ApiResult<Bill>> compItem(QString itemId, AdjustReason reason);
    [[nodiscard]] QCoro::Task<ApiResult<Bill>> cancelItem(QString itemId, QString reason, std::optional<qint64> quantity);
    // POST /tables/{id}/orders with the key and the lines in the order given.
    [[nodiscard]] QCoro::Task<ApiResult<PlacedOrder>> placeOrder(QString tableId, QString idempotencyKey,
                                                                 QList<CartLine> lines);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
