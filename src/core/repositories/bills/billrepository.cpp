/*
 * Sends the calls that read and change a table's bill and turns each reply back into a record. A
 * typical call builds its path and JSON body, captures them by value in a send function, and hands
 * that with a reader to api::record, whose result the caller awaits. The coroutines take their
 * arguments by value because they can outlive the call that started them, and none of them uses
 * the repository after its await. m_api is a QPointer, so it turns null if the client is
 * destroyed.
 */
#include "repositories/bills/billrepository.h"

#include "api/apicall.h"

#include <QJsonArray>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {

// The bill routes answer with the whole bill.
QCoro::Task<ApiResult<Bill>> billGet(QPointer<ApiClient> client, QString path)
{
    auto task = api::getRecord<Bill>(std::move(client), path, &Bill::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> billPost(QPointer<ApiClient> client, QString path, QJsonObject body)
{
    // The request is made when send is called with the client, not here, so path and body are
    // copied into the closure.
    auto send = [path, body](ApiClient &api) { return api.postJson(path, body); };
    auto task = api::record<Bill>(std::move(client), path, std::move(send), &Bill::fromJson);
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
    // Without an item the item_id key is left out, not sent as null. The type and value go in
    // unchecked.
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
    // Optional parts are absent keys, never nulls. One payment of 5000 with nothing else gives a
    // payments array holding one object with method and amount, and no customer, accept_short or
    // overpay. An empty list still sends "payments": [].
    QJsonArray list;
    for (const Payment &p : payments) {
        QJsonObject o{{u"method"_s, p.method()}, {u"amount"_s, p.amount()}};
        // A customer brings all three keys, even when a text in it is empty.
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
    // Items carry the product's id and quantity but no price. Two lines, 2 of one product with a
    // note and 1 of another without, give two items in that order, and just the first has a note
    // key.
    QJsonArray items;
    for (const CartLine &l : lines) {
        QJsonObject item{{u"product_id"_s, l.product().id()}, {u"quantity"_s, l.quantity()}};
        if (!l.note().isEmpty())
            item.insert("note"_L1, l.note());
        items.append(item);
    }
    // The key is not made here: passing the same one again is how a caller marks a repeat of the
    // same order.
    return {{u"idempotency_key"_s, idempotencyKey}, {u"items"_s, items}};
}

QCoro::Task<ApiResult<std::optional<Bill>>> BillRepository::fetchOpenBill(QString tableId)
{
    auto send = [tableId](ApiClient &api) { return api.getJson(u"/tables/"_s + tableId + u"/session"_s); };
    auto read = [](const QJsonObject &reply) -> ReadResult<std::optional<Bill>> {
        // Three cases: no session, or null, is a success without a bill; a value such as a string
        // or a list is a failure; an object must read as a Bill, or its read error becomes the
        // failure. A caller can thus tell a free table from a broken reply.
        const QJsonValue session = reply.value("session"_L1);
        if (session.isUndefined() || session.isNull())
            return std::optional<Bill>();
        if (!session.isObject())
            return ReadResult<std::optional<Bill>>::failure(u"\"session\" must be an object"_s);
        auto bill = Bill::fromJson(session.toObject());
        if (!bill.ok())
            return ReadResult<std::optional<Bill>>::failure(bill.error());
        return std::optional<Bill>(std::move(bill).value());
    };
    // The text passed beside the client does not choose the route; the path requested is the one
    // inside send.
    auto task = api::record<std::optional<Bill>>(m_api, u"open bill"_s, std::move(send), std::move(read));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::fetchSession(QString billId)
{
    auto task = billGet(m_api, u"/sessions/"_s + billId);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::addDiscount(QString billId, AdjustReason reason, QString type, qint64 value,
                                                         std::optional<QString> itemId)
{
    auto task = billPost(m_api, u"/sessions/"_s + billId + u"/discounts"_s,
                         discountBody(reason, type, value, itemId));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::removeAdjustment(QString adjustmentId)
{
    // The route names just the adjustment, not its bill. The reply to this DELETE is read as the
    // whole bill, which is why it goes through api::record and its reader.
    const QString path = u"/adjustments/"_s + adjustmentId;
    auto send = [path](ApiClient &api) { return api.deleteJson(path); };
    auto task = api::record<Bill>(m_api, path, std::move(send), &Bill::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::setServiceCharge(QString billId, bool waived)
{
    const QString path = u"/sessions/"_s + billId + u"/service-charge"_s;
    // The body states the wanted end result, not a toggle: true waives the charge, false applies
    // it again, and repeating a call sends the same body.
    const QJsonObject body{{u"waived"_s, waived}};
    auto send = [path, body](ApiClient &api) { return api.putJson(path, body); };
    auto task = api::record<Bill>(m_api, path, std::move(send), &Bill::fromJson);
    co_return co_await std::move(task);
}

// Has three outcomes to keep apart: an error when the call itself failed, a bill when the reply
// could be read, and a success without a bill when it could not. The last one still means closed,
// so a caller must not answer it by closing again; fetchSession with the same id can be used to
// ask for the bill.
QCoro::Task<ApiResult<std::optional<Bill>>> BillRepository::closeBill(QString billId, QList<Payment> payments,
                                                                      std::optional<AdjustReason> acceptShort,
                                                                      std::optional<QString> overpay)
{
    const QString path = u"/sessions/"_s + billId + u"/close"_s;
    const QJsonObject body = closeBody(payments, acceptShort, overpay);
    auto send = [path, body](ApiClient &api) { return api.postJson(path, body); };
    // The service said yes; a body that does not read changes nothing about that, and
    // reporting a failure would invite a second close of a bill already paid.
    auto read = [](const QJsonObject &reply) -> ReadResult<std::optional<Bill>> {
        auto bill = Bill::fromJson(reply);
        // The read error is dropped on purpose here, unlike in fetchOpenBill, where it becomes the
        // failure.
        if (!bill.ok())
            return std::optional<Bill>();
        return std::optional<Bill>(std::move(bill).value());
    };
    auto task = api::record<std::optional<Bill>>(m_api, path, std::move(send), std::move(read));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::requestReopenBill(QString billId, QString reason)
{
    auto task = billPost(m_api, u"/sessions/"_s + billId + u"/reopen"_s, {{u"reason"_s, reason}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::compItem(QString itemId, AdjustReason reason)
{
    // Reason and note are both sent, also when the note is empty.
    auto task = billPost(m_api, u"/order-items/"_s + itemId + u"/comp"_s,
                         {{u"reason"_s, reason.reason()}, {u"note"_s, reason.note()}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Bill>> BillRepository::cancelItem(QString itemId, QString reason, std::optional<qint64> quantity)
{
    QJsonObject body{{u"reason"_s, reason}};
    // Tests whether a quantity was given, not its value: none leaves the key out, while 0 is sent
    // as 0.
    if (quantity)
        body.insert("quantity"_L1, *quantity);
    auto task = billPost(m_api, u"/order-items/"_s + itemId + u"/cancel"_s, body);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<PlacedOrder>> BillRepository::placeOrder(QString tableId, QString idempotencyKey, QList<CartLine> lines)
{
    const QJsonObject body = orderBody(idempotencyKey, lines);
    auto send = [tableId, body](ApiClient &api) { return api.postJson(u"/tables/"_s + tableId + u"/orders"_s, body); };
    // Unlike the other changes, this reply is read as a PlacedOrder, not as a Bill.
    auto task = api::record<PlacedOrder>(m_api, u"order reply"_s, std::move(send), &PlacedOrder::fromJson);
    co_return co_await std::move(task);
}

} // namespace pelvo
