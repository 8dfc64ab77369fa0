/*
 * Turns JSON objects from the service into the floor records, and holds two free readers for a
 * reply's "items" list and for amounts. Each fromJson wraps its object in a JsonReader, pulls
 * every key into a local, builds the record and passes it through r.finish, which gives the
 * result. The reads in between are not checked one by one, so the reader carries any failure along
 * until it is asked. A bill's keys are read by one shared helper, and larger records call the
 * fromJson of the ones nested in them.
 */
#include "floor.h"
#include "jsonreader.h"

namespace pelvo {

using namespace Qt::StringLiterals;

ReadResult<QList<QJsonObject>> readItemsList(const QJsonObject &reply)
{
    // An absent key gives an undefined value, not null, so both are tested. Either one means an
    // empty list.
    const QJsonValue items = reply.value("items"_L1);
    if (items.isUndefined() || items.isNull())
        return QList<QJsonObject>();
    if (!items.isArray())
        return ReadResult<QList<QJsonObject>>::failure(u"\"items\" must be a list"_s);
    const QJsonArray array = items.toArray();
    QList<QJsonObject> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue v = array.at(i);
        // Tested before toObject, which would turn a text or number into an empty object. The
        // index counts from 0: a bad second element is reported as "items"[1], and the elements
        // gathered so far are dropped.
        if (!v.isObject())
            return ReadResult<QList<QJsonObject>>::failure(u"\"items\"[%1] must be an object"_s.arg(i));
        out.append(v.toObject());
    }
    return out;
}

ReadResult<qint64> readMoneyOrZero(const QJsonValue &value)
{
    // Has to come before wholeNumber, so that a missing amount becomes 0 and not an error.
    if (value.isUndefined() || value.isNull())
        return qint64(0);
    if (const auto n = wholeNumber(value))
        return *n;
    // JSON numbers arrive as doubles, so a double that got this far was a number but not a usable
    // one. Anything else, such as the text "500", gets the second message.
    return ReadResult<qint64>::failure(value.isDouble() ? u"the number is out of range (more than 2^53 from 0)"_s
                                                        : u"a number was expected"_s);
}

ReadResult<Branch> Branch::fromJson(const QJsonObject &json)
{
    // The keys are read into locals because C++ leaves the evaluation order of call arguments
    // open; reading inside the constructor call would leave the order of the reads open too.
    JsonReader r(json, u"Branch");
    QString id = r.text("id"_L1), slug = r.text("slug"_L1), name = r.text("name"_L1);
    std::optional<QString> address = r.optText("address"_L1);
    return r.finish(Branch(std::move(id), std::move(slug), std::move(name), std::move(address)));
}

ReadResult<ManagedBranch> ManagedBranch::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"ManagedBranch");
    QString id = r.text("id"_L1), slug = r.text("slug"_L1), name = r.text("name"_L1);
    std::optional<QString> address = r.optText("address"_L1);
    // The fallback true matches the default of the member.
    const bool active = r.boolean("is_active"_L1, true);
    return r.finish(ManagedBranch(std::move(id), std::move(slug), std::move(name), std::move(address), active));
}

ReadResult<OpenBillSummary> OpenBillSummary::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"OpenBillSummary");
    QString id = r.text("id"_L1);
    const qint64 total = r.integer("total"_L1);
    // The count asks the reader to refuse a fraction; the total above passes no such flag.
    const qint64 count = r.integer("item_count"_L1, Fraction::refuse);
    QDateTime opened = r.dateTime("opened_at"_L1);
    return r.finish(OpenBillSummary(std::move(id), total, count, std::move(opened)));
}

ReadResult<TableInfo> TableInfo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"TableInfo");
    QString id = r.text("id"_L1), branchId = r.text("branch_id"_L1), name = r.text("name"_L1);
    QString area = r.textOr("area"_L1);
    const bool active = r.boolean("is_active"_L1, true);
    QString qr = r.textOr("qr_code"_L1);
    const std::optional<qint64> capacity = r.optInteger("capacity"_L1, Fraction::refuse);
    // A free table has no "session", hence the optional read; the bill then stays empty.
    std::optional<OpenBillSummary> bill = r.optNested<OpenBillSummary>("session"_L1, &OpenBillSummary::fromJson);
    return r.finish(TableInfo(std::move(id), std::move(branchId), std::move(name), std::move(area), active,
                              std::move(qr), capacity, std::move(bill)));
}

ReadResult<Payment> Payment::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Payment");
    QString method = r.text("method"_L1);
    const qint64 amount = r.integer("amount"_L1);
    std::optional<QString> reversalOf = r.optText("reversal_of"_L1);
    // The customer is passed as absent whatever the reply holds.
    return r.finish(Payment(std::move(method), amount, std::nullopt, std::move(reversalOf)));
}

ReadResult<BillItem> BillItem::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"BillItem");
    QString id = r.text("id"_L1), productId = r.text("product_id"_L1), productName = r.text("product_name"_L1);
    const qint64 unitPrice = r.integer("unit_price"_L1);
    const qint64 quantity = r.integer("quantity"_L1, Fraction::refuse);
    QString note = r.textOr("note"_L1);
    // Only the exact text "cancelled" counts. A missing status, or another word, leaves the item
    // standing.
    const bool cancelled = r.textIfText("status"_L1) == u"cancelled";
    QString waiterId = r.text("waiter_id"_L1);
    QDateTime createdAt = r.dateTime("created_at"_L1);
    std::optional<QString> cancelReason = r.optText("cancel_reason"_L1);
    QString prep = r.textOr("prep_status"_L1, u"served"_s);
    return r.finish(BillItem(std::move(id), std::move(productId), std::move(productName), unitPrice, quantity,
                             std::move(note), cancelled, std::move(waiterId), std::move(createdAt),
                             std::move(cancelReason), std::move(prep)));
}

ReadResult<Adjustment> Adjustment::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Adjustment");
    QString id = r.text("id"_L1), kind = r.text("kind"_L1);
    const qint64 amount = r.integerOr("amount"_L1);
    std::optional<QString> itemId = r.optText("item_id"_L1), valueType = r.optText("value_type"_L1);
    const qint64 value = r.integerOr("value"_L1);
    QString reason = r.textOr("reason"_L1);
    return r.finish(Adjustment(std::move(id), std::move(kind), amount, std::move(itemId), std::move(valueType), value,
                               std::move(reason)));
}

namespace {
// The keys of a bill, shared by the bill and the closed-bill readers so that one reader reads them all.
Bill readBill(JsonReader &r)
{
    // Runs to the end even after a bad key, so the returned bill means nothing until the caller
    // has asked the reader whether it failed.
    QString id = r.text("id"_L1), branchId = r.text("branch_id"_L1), tableId = r.text("table_id"_L1),
            tableName = r.text("table_name"_L1);
    // The reader only sees a text here; which status a word stands for is up to parseBillStatus.
    const BillStatus status = parseBillStatus(r.text("status"_L1));
    const qint64 total = r.integer("total"_L1);
    QDateTime openedAt = r.dateTime("opened_at"_L1);
    QList<BillItem> items = r.list<BillItem>("items"_L1, &BillItem::fromJson);
    QList<Payment> payments = r.list<Payment>("payments"_L1, &Payment::fromJson);
    // Guest count and subtotal stay optional, so a bill without them differs from one with 0. The
    // integerOr amounts below are plain numbers and lose that difference.
    const std::optional<qint64> guests = r.optInteger("guest_count"_L1, Fraction::refuse);
    const std::optional<qint64> subtotal = r.optInteger("subtotal"_L1);
    const qint64 compTotal = r.integerOr("comp_total"_L1), discountTotal = r.integerOr("discount_total"_L1),
                 serviceCharge = r.integerOr("service_charge"_L1), servicePct = r.integerOr("service_charge_pct"_L1);
    const bool waived = r.boolean("service_charge_waived"_L1, false);
    const qint64 writeoff = r.integerOr("writeoff"_L1), tip = r.integerOr("tip"_L1);
    QList<Adjustment> adjustments = r.list<Adjustment>("adjustments"_L1, &Adjustment::fromJson);
    return Bill(std::move(id), std::move(branchId), std::move(tableId), std::move(tableName), status, total,
                std::move(openedAt), std::move(items), std::move(payments), guests, subtotal, compTotal, discountTotal,
                serviceCharge, servicePct, waived, writeoff, tip, std::move(adjustments));
}
} // namespace

ReadResult<Bill> Bill::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Bill");
    Bill bill = readBill(r);
    return r.finish(std::move(bill));
}

ReadResult<ClosedBillEntry> ClosedBillEntry::fromJson(const QJsonObject &json)
{
    // The reader starts under the name "Bill" because the bill's keys lie in the same object as
    // the entry's own.
    JsonReader r(json, u"Bill");
    Bill bill = readBill(r);
    // Must be asked before setRecord: a failure up to here belongs to the bill, and the prefix
    // says which record it was read for.
    if (r.failed())
        return ReadResult<ClosedBillEntry>::failure(u"ClosedBillEntry: "_s + r.error());
    r.setRecord(u"ClosedBillEntry");
    QString openedBy = r.textIfText("opened_by"_L1).value_or(QString());
    std::optional<QString> closedBy = r.optText("closed_by"_L1);
    // Filled by optDateTime with the text of the time, which is needed below for the digits that
    // QDateTime cannot hold.
    QString closedAtText;
    std::optional<QDateTime> closedAt = r.optDateTime("closed_at"_L1, &closedAtText);
    const int extraMicros = closedAt ? extraMicrosOf(closedAtText) : 0;
    return r.finish(ClosedBillEntry(std::move(bill), std::move(openedBy), std::move(closedBy), std::move(closedAt), extraMicros));
}

ReadResult<PlacedOrder> PlacedOrder::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"PlacedOrder");
    QString orderId = r.text("order_id"_L1);
    const bool replayed = r.boolean("replayed"_L1, false);
    // Read with nested, not optNested as for a table: an order reply is expected to carry its
    // bill.
    Bill bill = r.nested<Bill>("session"_L1, &Bill::fromJson);
    return r.finish(PlacedOrder(std::move(orderId), replayed, std::move(bill)));
}

} // namespace pelvo
