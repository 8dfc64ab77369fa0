#include "repositories/bills/billrepository.h"

#include "api/apiclient.h"

#include <QJsonArray>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {

Bill billOf(const QJsonObject &reply, const QString &what)
{
    auto read = Bill::fromJson(reply);
    if (!read.ok())
        throw ApiError::unknownError(what + u": "_s + read.error());
    return std::move(read).value();
}

// The verbs a bill call uses, so each call below is one line of what it sends.
// Every POST here changes a bill and has no key to tell a repeat, so it is sent once.
enum class Verb { Get, Post, Put, Delete };

QCoro::Task<ApiResult<Bill>> billCall(QPointer<ApiClient> api, Verb verb, QString path, QJsonObject body)
{
    auto call = [api, verb, path, body]() -> QCoro::Task<Bill> {
        if (!api)
            throw ApiError::networkError(u"cancel"_s);
        QJsonObject reply;
        switch (verb) {
        case Verb::Get:
            reply = co_await api->getJson(path);
            break;
        case Verb::Post:
            reply = co_await api->postJsonOnce(path, body);
            break;
        case Verb::Put:
            reply = co_await api->putJson(path, body);
            break;
        case Verb::Delete:
            reply = co_await api->deleteJson(path);
            break;
        }
        co_return billOf(reply, path);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace

BillRepository::BillRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QJsonObject BillRepository::discountBody(const AdjustReason &reason, const QString &type, qint64 value,
                                         const std::optional<QString> &itemId)
{
    QJsonObject body;
    if (itemId)
        body.insert("item_id"_L1, *itemId);
    body.insert("type"_L1, type);
    body.insert("value"_L1, value);
    body.insert("reason"_L1, reason.reason());
    body.insert("note"_L1, reason.note());
    return body;
}

QJsonObject BillRepository::closeBody(const QList<Payment> &payments, const std::optional<AdjustReason> &acceptShort,
                                      const std::optional<QString> &overpay)
{
    QJsonArray list;
    for (const Payment &p : payments) {
        QJsonObject o{{u"method"_s, p.method()}, {u"amount"_s, p.amount()}};
        if (p.customer())
            o.insert("customer"_L1, QJsonObject{{u"name"_s, p.customer()->name()},
                                                 {u"phone"_s, p.customer()->phone()},
                                                 {u"note"_s, p.customer()->note()}});
        list.append(o);
    }
    QJsonObject body{{u"payments"_s, list}};
    if (acceptShort)
        body.insert("accept_short"_L1, QJsonObject{{u"reason"_s, acceptShort->reason()}, {u"note"_s, acceptShort->note()}});
    if (overpay)
        body.insert("overpay"_L1, *overpay);
    return body;
}

QJsonObject BillRepository::orderBody(const QString &idempotencyKey, const QList<CartLine> &lines)
{
    QJsonArray items;
    for (const CartLine &l : lines) {
        QJsonObject item{{u"product_id"_s, l.product().id()}, {u"quantity"_s, l.quantity()}};
        if (!l.note().isEmpty())
            item.insert("note"_L1, l.note());
        items.append(item);
    }
    return {{u"idempotency_key"_s, idempotencyKey}, {u"items"_s, items}};
}

QCoro::Task<ApiResult<std::optional<Bill>>> BillRepository::fetchOpenBill(QString tableId)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, tableId]() -> QCoro::Task<std::optional<Bill>> {
        if (!api)
            throw ApiError::networkError(u"cancel"_s);
        const QJsonObject reply = co_await api->getJson(u"/tables/"_s + tableId + u"/session"_s);
        const QJsonValue session = reply.value("session"_L1);
        if (session.isUndefined() || session.isNull())
            co_return std::nullopt;
        if (!session.isObject())
            throw ApiError::unknownError(u"open bill: \"session\" must be an object"_s);
        co_return billOf(session.toObject(), u"open bill"_s);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::fetchSession(QString billId)
{
    auto task = billCall(m_api, Verb::Get, u"/sessions/"_s + billId, {});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::addDiscount(QString billId, AdjustReason reason, QString type, qint64 value,
                                                         std::optional<QString> itemId)
{
    auto task = billCall(m_api, Verb::Post, u"/sessions/"_s + billId + u"/discounts"_s,
                         discountBody(reason, type, value, itemId));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::removeAdjustment(QString adjustmentId)
{
    auto task = billCall(m_api, Verb::Delete, u"/adjustments/"_s + adjustmentId, {});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::setServiceCharge(QString billId, bool waived)
{
    auto task = billCall(m_api, Verb::Put, u"/sessions/"_s + billId + u"/service-charge"_s, {{u"waived"_s, waived}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<std::optional<Bill>>> BillRepository::closeBill(QString billId, QList<Payment> payments,
                                                                      std::optional<AdjustReason> acceptShort,
                                                                      std::optional<QString> overpay)
{
    QPointer<ApiClient> api = m_api;
    const QString path = u"/sessions/"_s + billId + u"/close"_s;
    const QJsonObject body = closeBody(payments, acceptShort, overpay);
    auto call = [api, path, body]() -> QCoro::Task<std::optional<Bill>> {
        if (!api)
            throw ApiError::networkError(u"cancel"_s);
        const QJsonObject reply = co_await api->postJsonOnce(path, body);
        // The service said yes; a body that does not read changes nothing about that, and
        // reporting a failure would invite a second close of a bill already paid.
        auto read = Bill::fromJson(reply);
        if (!read.ok())
            co_return std::nullopt;
        co_return std::optional<Bill>(std::move(read).value());
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::requestReopenBill(QString billId, QString reason)
{
    auto task = billCall(m_api, Verb::Post, u"/sessions/"_s + billId + u"/reopen"_s, {{u"reason"_s, reason}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::compItem(QString itemId, AdjustReason reason)
{
    auto task = billCall(m_api, Verb::Post, u"/order-items/"_s + itemId + u"/comp"_s,
                         {{u"reason"_s, reason.reason()}, {u"note"_s, reason.note()}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::cancelItem(QString itemId, QString reason, std::optional<qint64> quantity)
{
    QJsonObject body{{u"reason"_s, reason}};
    if (quantity)
        body.insert("quantity"_L1, *quantity);
    auto task = billCall(m_api, Verb::Post, u"/order-items/"_s + itemId + u"/cancel"_s, body);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<PlacedOrder>> BillRepository::placeOrder(QString tableId, QString idempotencyKey, QList<CartLine> lines)
{
    QPointer<ApiClient> api = m_api;
    const QJsonObject body = orderBody(idempotencyKey, lines);
    auto call = [api, tableId, body]() -> QCoro::Task<PlacedOrder> {
        if (!api)
            throw ApiError::networkError(u"cancel"_s);
        const QJsonObject reply = co_await api->postJson(u"/tables/"_s + tableId + u"/orders"_s, body);
        auto read = PlacedOrder::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(u"order reply: "_s + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
