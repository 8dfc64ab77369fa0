/*
 * Holds the value records for branches, tables, bills and what hangs on a bill, plus a template
 * that reads a list of records out of a reply. Data from the service enters through the static
 * fromJson functions, which give either a finished record or a failure. After that a record is
 * read through const accessors; none has a setter, so a change means building a new record and
 * assigning it. Smaller records sit by value inside larger ones and are therefore declared first.
 * In each record, equality and hash cover the same members.
 */
#pragma once

#include "enums.h"
#include "readresult.h"
#include "repositories/querytime.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelvo {

// The "items" of a list reply as JSON objects, in the order received; absent or null gives none.
// An "items" that is not a list, or an element that is not an object, fails the read.
[[nodiscard]] ReadResult<QList<QJsonObject>> readItemsList(const QJsonObject &reply);

// Reads each item of a list reply with `read`; the first item that fails fails the whole list.
// Same rules as readItemsList, without building the intermediate list.
template<class T, class F> [[nodiscard]] ReadResult<QList<T>> readItems(const QJsonObject &reply, F read)
{
    // T appears only in the return type and cannot be deduced, so a caller names it:
    // readItems<Branch>(reply, &Branch::fromJson).
    const auto found = reply.constFind(QLatin1StringView("items"));
    // The end test has to stand first, since the iterator of an absent key must not be
    // dereferenced. A caller cannot tell an absent or null list from an empty one.
    if (found == reply.constEnd() || (*found).isNull())
        return QList<T>();
    if (!(*found).isArray())
        return ReadResult<QList<T>>::failure(QStringLiteral("\"items\" must be a list"));
    const QJsonArray array = (*found).toArray();
    QList<T> out;
    out.reserve(array.size());
    // Kept beside the iterator only for the error messages. It counts from 0, so the third item is
    // reported as 2.
    qsizetype i = 0;
    for (auto it = array.constBegin(), end = array.constEnd(); it != end; ++it, ++i) {
        const QJsonValueConstRef v = *it;
        // Without this test toObject would turn a wrong element into an empty object, and `read`
        // would complain about its keys instead of its type.
        if (!v.isObject())
            return ReadResult<QList<T>>::failure(QStringLiteral("\"items\"[%1] must be an object").arg(i));
        // `read` has to accept a QJsonObject and return something with ok(), error() and value(),
        // as the fromJson functions do.
        auto r = read(v.toObject());
        // Returning here drops the items already read, so a caller never gets part of a list. The
        // index is filled in before the inner error is appended, so a percent sign in that error
        // is not taken for a placeholder.
        if (!r.ok())
            return ReadResult<QList<T>>::failure(QStringLiteral("items[%1]: ").arg(i) + r.error());
        // The result is given up here; the next round makes a new one.
        out.append(std::move(r).value());
    }
    return out;
}

// A number as a whole number; null or absent is 0; any other JSON type, or a number out of range, fails.
[[nodiscard]] ReadResult<qint64> readMoneyOrZero(const QJsonValue &value);

// A branch as the floor, pickers and reports see it.
class Branch
{
public:
    Branch() = default;
    // Three texts stand side by side, so swapping two of them at a call still compiles. The
    // arguments are taken by value and moved on, which spares a copy when the caller moves them
    // in.
    Branch(QString id, QString slug, QString name, std::optional<QString> address)
        : m_id(std::move(id)), m_slug(std::move(slug)), m_name(std::move(name)), m_address(std::move(address)) {}
    [[nodiscard]] static ReadResult<Branch> fromJson(const QJsonObject &json);

    // The reference points into the record and dies with it. Copy the text when the record is a
    // temporary. The same goes for the other accessors below that return references.
    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const std::optional<QString> &address() const { return m_address; }

    // The fields are listed by hand, here and in qHash. A new member has to be added in both,
    // while the defaulted operator== takes it up by itself.
    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Branch")
            .field(u"id", m_id)
            .field(u"slug", m_slug)
            .field(u"name", m_name)
            .field(u"address", m_address)
            .done();
    }
    // Compares all members, so a branch that was renamed is unequal to its earlier copy. Compare
    // id() to ask whether two records mean the same branch.
    bool operator==(const Branch &) const = default;
    // Found through the type of its argument, which is how QHash and QSet reach it. It may only
    // use members that operator== compares, or equal records could get different hashes.
    friend size_t qHash(const Branch &r, size_t seed = 0)
    {
        return hashing::Fold(u"Branch", seed).all(r.m_id, r.m_slug, r.m_name, r.m_address);
    }

private:
    QString m_id;
    QString m_slug;
    QString m_name;
    // Absent and empty are different values here and compare unequal.
    std::optional<QString> m_address;
};

// A branch as branch administration sees it.
class ManagedBranch
{
public:
    ManagedBranch() = default;
    // Takes the arguments of Branch plus the flag, but the two types are unrelated and neither
    // converts into the other.
    ManagedBranch(QString id, QString slug, QString name, std::optional<QString> address, bool isActive)
        : m_id(std::move(id)), m_slug(std::move(slug)), m_name(std::move(name)), m_address(std::move(address)), m_isActive(isActive) {}
    [[nodiscard]] static ReadResult<ManagedBranch> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const std::optional<QString> &address() const { return m_address; }
    [[nodiscard]] bool isActive() const { return m_isActive; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ManagedBranch")
            .field(u"id", m_id)
            .field(u"slug", m_slug)
            .field(u"name", m_name)
            .field(u"address", m_address)
            .field(u"isActive", m_isActive)
            .done();
    }
    bool operator==(const ManagedBranch &) const = default;
    friend size_t qHash(const ManagedBranch &r, size_t seed = 0)
    {
        // The active flag takes part, so after a branch is switched off its new record does not
        // find the old one in a set. Key by id where that matters.
        return hashing::Fold(u"ManagedBranch", seed).all(r.m_id, r.m_slug, r.m_name, r.m_address, r.m_isActive);
    }

private:
    QString m_id;
    QString m_slug;
    QString m_name;
    std::optional<QString> m_address;
    // Active unless told otherwise, as in fromJson.
    bool m_isActive = true;
};

// The short form of a table's open bill ("session" of a table).
class OpenBillSummary
{
public:
    OpenBillSummary() = default;
    // Total and item count are neighbours of the same type; the total comes first, and swapped
    // numbers would still compile.
    OpenBillSummary(QString id, qint64 total, qint64 itemCount, QDateTime openedAt)
        : m_id(std::move(id)), m_total(total), m_itemCount(itemCount), m_openedAt(std::move(openedAt)) {}
    [[nodiscard]] static ReadResult<OpenBillSummary> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] qint64 itemCount() const { return m_itemCount; }
    [[nodiscard]] const QDateTime &openedAt() const { return m_openedAt; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"OpenBillSummary")
            .field(u"id", m_id)
            .field(u"total", m_total)
            .field(u"itemCount", m_itemCount)
            .field(u"openedAt", m_openedAt)
            .done();
    }
    // QDateTime compares moments, not their spelling: 12:00 in UTC and 14:00 at two hours ahead of
    // UTC are the same opening time.
    bool operator==(const OpenBillSummary &) const = default;
    friend size_t qHash(const OpenBillSummary &r, size_t seed = 0)
    {
        return hashing::Fold(u"OpenBillSummary", seed).all(r.m_id, r.m_total, r.m_itemCount, r.m_openedAt);
    }

private:
    QString m_id;
    qint64 m_total = 0;
    qint64 m_itemCount = 0;
    // Invalid in a default record, not some early date, so test isValid() before computing how
    // long a bill has been open.
    QDateTime m_openedAt;
};

// A table of a branch; `bill` is absent when the table has no open bill.
class TableInfo
{
public:
    TableInfo() = default;
    // Area and QR code are plain texts, where empty stands for none; capacity and bill are
    // optional, where none is a value of its own.
    TableInfo(QString id, QString branchId, QString name, QString area, bool isActive, QString qrCode, std::optional<qint64> capacity, std::optional<OpenBillSummary> bill)
        : m_id(std::move(id)), m_branchId(std::move(branchId)), m_name(std::move(name)), m_area(std::move(area)), m_isActive(isActive), m_qrCode(std::move(qrCode)), m_capacity(std::move(capacity)), m_bill(std::move(bill)) {}
    [[nodiscard]] static ReadResult<TableInfo> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &branchId() const { return m_branchId; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QString &area() const { return m_area; }
    [[nodiscard]] bool isActive() const { return m_isActive; }
    [[nodiscard]] const QString &qrCode() const { return m_qrCode; }
    // An absent capacity is not a capacity of 0, so test for it before using the number.
    [[nodiscard]] const std::optional<qint64> &capacity() const { return m_capacity; }
    // Testing the optional asks whether there is an open bill, not whether anything is on it: a
    // bill with total 0 and no items is still present.
    [[nodiscard]] const std::optional<OpenBillSummary> &bill() const { return m_bill; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"TableInfo")
            .field(u"id", m_id)
            .field(u"branchId", m_branchId)
            .field(u"name", m_name)
            .field(u"area", m_area)
            .field(u"isActive", m_isActive)
            .field(u"qrCode", m_qrCode)
            .field(u"capacity", m_capacity)
            .field(u"bill", m_bill)
            .done();
    }
    // The nested bill is compared too. A table whose bill went from 2 items to 3 is unequal to its
    // earlier copy, though its own name and area are the same.
    bool operator==(const TableInfo &) const = default;
    friend size_t qHash(const TableInfo &r, size_t seed = 0)
    {
        return hashing::Fold(u"TableInfo", seed).all(r.m_id, r.m_branchId, r.m_name, r.m_area, r.m_isActive, r.m_qrCode, r.m_capacity, r.m_bill);
    }

private:
    QString m_id;
    QString m_branchId;
    QString m_name;
    QString m_area;
    bool m_isActive = true;
    QString m_qrCode;
    std::optional<qint64> m_capacity;
    std::optional<OpenBillSummary> m_bill;
};

// The customer of a payment on account; sent, never read.
class Customer
{
public:
    Customer() = default;
    // All three arguments are texts, so the compiler does not notice a wrong order.
    Customer(QString name, QString phone, QString note)
        : m_name(std::move(name)), m_phone(std::move(phone)), m_note(std::move(note)) {}

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QString &phone() const { return m_phone; }
    [[nodiscard]] const QString &note() const { return m_note; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Customer")
            .field(u"name", m_name)
            .field(u"phone", m_phone)
            .field(u"note", m_note)
            .done();
    }
    // Texts are compared exactly, with case and spaces, so one phone number written in two ways
    // gives two different customers.
    bool operator==(const Customer &) const = default;
    friend size_t qHash(const Customer &r, size_t seed = 0)
    {
        return hashing::Fold(u"Customer", seed).all(r.m_name, r.m_phone, r.m_note);
    }

private:
    QString m_name;
    QString m_phone;
    // No note and an empty note are the same value, unlike the optional texts of other records.
    QString m_note;
};

// One payment of a bill; reversal entries are negative. `customer` is never read from a reply.
class Payment
{
public:
    Payment() = default;
    // The customer is for payments built on this side; fromJson passes none.
    Payment(QString method, qint64 amount, std::optional<Customer> customer, std::optional<QString> reversalOf)
        : m_method(std::move(method)), m_amount(amount), m_customer(std::move(customer)), m_reversalOf(std::move(reversalOf)) {}
    [[nodiscard]] static ReadResult<Payment> fromJson(const QJsonObject &json);

    // Kept as the text it was given, without a check against known methods, so code that branches
    // on it needs a case for other words.
    [[nodiscard]] const QString &method() const { return m_method; }
    // The sign carries the direction, so a plain sum gives the net amount: 500 paid and a reversal
    // of -500 add up to 0.
    [[nodiscard]] qint64 amount() const { return m_amount; }
    [[nodiscard]] const std::optional<Customer> &customer() const { return m_customer; }
    [[nodiscard]] const std::optional<QString> &reversalOf() const { return m_reversalOf; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Payment")
            .field(u"method", m_method)
            .field(u"amount", m_amount)
            .field(u"customer", m_customer)
            .field(u"reversalOf", m_reversalOf)
            .done();
    }
    // A payment built with a customer is never equal to the same payment read back, because the
    // one read back has no customer.
    bool operator==(const Payment &) const = default;
    friend size_t qHash(const Payment &r, size_t seed = 0)
    {
        return hashing::Fold(u"Payment", seed).all(r.m_method, r.m_amount, r.m_customer, r.m_reversalOf);
    }

private:
    QString m_method;
    qint64 m_amount = 0;
    std::optional<Customer> m_customer;
    // Read from its own key and not checked against the sign of the amount.
    std::optional<QString> m_reversalOf;
};

// One ordered line of a bill. `prepStatus` keeps the text the service sent ("served" when none).
class BillItem
{
public:
    BillItem() = default;
    // Id, product id and product name are three texts in a row, and unit price stands before
    // quantity; a swap within either group compiles.
    BillItem(QString id, QString productId, QString productName, qint64 unitPrice, qint64 quantity, QString note, bool cancelled, QString waiterId, QDateTime createdAt, std::optional<QString> cancelReason, QString prepStatus)
        : m_id(std::move(id)), m_productId(std::move(productId)), m_productName(std::move(productName)), m_unitPrice(unitPrice), m_quantity(quantity), m_note(std::move(note)), m_cancelled(cancelled), m_waiterId(std::move(waiterId)), m_createdAt(std::move(createdAt)), m_cancelReason(std::move(cancelReason)), m_prepStatus(std::move(prepStatus)) {}
    [[nodiscard]] static ReadResult<BillItem> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &productId() const { return m_productId; }
    [[nodiscard]] const QString &productName() const { return m_productName; }
    // No line total is stored: a price of 250 and a quantity of 3 come as these two numbers. A
    // cancelled item keeps both, so code that adds up lines has to look at cancelled() as well.
    [[nodiscard]] qint64 unitPrice() const { return m_unitPrice; }
    [[nodiscard]] qint64 quantity() const { return m_quantity; }
    [[nodiscard]] const QString &note() const { return m_note; }
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    [[nodiscard]] const QString &waiterId() const { return m_waiterId; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_createdAt; }
    // Independent of cancelled(): the two come from different keys and neither is derived from the
    // other, so a cancelled item may have no reason.
    [[nodiscard]] const std::optional<QString> &cancelReason() const { return m_cancelReason; }
    [[nodiscard]] const QString &prepStatus() const { return m_prepStatus; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"BillItem")
            .field(u"id", m_id)
            .field(u"productId", m_productId)
            .field(u"productName", m_productName)
            .field(u"unitPrice", m_unitPrice)
            .field(u"quantity", m_quantity)
            .field(u"note", m_note)
            .field(u"cancelled", m_cancelled)
            .field(u"waiterId", m_waiterId)
            .field(u"createdAt", m_createdAt)
            .field(u"cancelReason", m_cancelReason)
            .field(u"prepStatus", m_prepStatus)
            .done();
    }
    bool operator==(const BillItem &) const = default;
    friend size_t qHash(const BillItem &r, size_t seed = 0)
    {
        return hashing::Fold(u"BillItem", seed).all(r.m_id, r.m_productId, r.m_productName, r.m_unitPrice, r.m_quantity, r.m_note, r.m_cancelled, r.m_waiterId, r.m_createdAt, r.m_cancelReason, r.m_prepStatus);
    }

private:
    QString m_id;
    QString m_productId;
    QString m_productName;
    qint64 m_unitPrice = 0;
    qint64 m_quantity = 0;
    QString m_note;
    bool m_cancelled = false;
    QString m_waiterId;
    QDateTime m_createdAt;
    std::optional<QString> m_cancelReason;
    // Empty in a default item. The fallback "served" is applied by fromJson, not by the
    // constructors.
    QString m_prepStatus;
};

// A discount, comp or write-off on a bill or one of its items.
class Adjustment
{
public:
    Adjustment() = default;
    // Amount and value are both plain numbers and easy to mix up; the amount follows the kind, the
    // value follows its type.
    Adjustment(QString id, QString kind, qint64 amount, std::optional<QString> itemId, std::optional<QString> valueType, qint64 value, QString reason)
        : m_id(std::move(id)), m_kind(std::move(kind)), m_amount(amount), m_itemId(std::move(itemId)), m_valueType(std::move(valueType)), m_value(value), m_reason(std::move(reason)) {}
    [[nodiscard]] static ReadResult<Adjustment> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    // Raw text like the value type below. No known set is enforced, so be ready for a kind the
    // code has no case for.
    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] qint64 amount() const { return m_amount; }
    // Absent when the reply names no item. The id is not looked up among the bill's items, so a
    // search for it may find nothing.
    [[nodiscard]] const std::optional<QString> &itemId() const { return m_itemId; }
    [[nodiscard]] const std::optional<QString> &valueType() const { return m_valueType; }
    // Read from a key separate from the amount; neither is computed from the other.
    [[nodiscard]] qint64 value() const { return m_value; }
    [[nodiscard]] const QString &reason() const { return m_reason; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Adjustment")
            .field(u"id", m_id)
            .field(u"kind", m_kind)
            .field(u"amount", m_amount)
            .field(u"itemId", m_itemId)
            .field(u"valueType", m_valueType)
            .field(u"value", m_value)
            .field(u"reason", m_reason)
            .done();
    }
    bool operator==(const Adjustment &) const = default;
    friend size_t qHash(const Adjustment &r, size_t seed = 0)
    {
        return hashing::Fold(u"Adjustment", seed).all(r.m_id, r.m_kind, r.m_amount, r.m_itemId, r.m_valueType, r.m_value, r.m_reason);
    }

private:
    QString m_id;
    QString m_kind;
    qint64 m_amount = 0;
    std::optional<QString> m_itemId;
    std::optional<QString> m_valueType;
    qint64 m_value = 0;
    QString m_reason;
};

// The reason and note sent with a discount, comp or short payment; never read.
class AdjustReason
{
public:
    AdjustReason() = default;
    // Both arguments are texts, the reason first.
    AdjustReason(QString reason, QString note)
        : m_reason(std::move(reason)), m_note(std::move(note)) {}

    [[nodiscard]] const QString &reason() const { return m_reason; }
    [[nodiscard]] const QString &note() const { return m_note; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"AdjustReason")
            .field(u"reason", m_reason)
            .field(u"note", m_note)
            .done();
    }
    bool operator==(const AdjustReason &) const = default;
    friend size_t qHash(const AdjustReason &r, size_t seed = 0)
    {
        return hashing::Fold(u"AdjustReason", seed).all(r.m_reason, r.m_note);
    }

private:
    QString m_reason;
    // Not optional, so an empty text is the only way to say there is no note.
    QString m_note;
};

// A bill (a "session" of the service). The totals are the service's; the client recomputes none.
class Bill
{
public:
    Bill() = default;
    // The order matters most in the run from comp total to service percentage, four numbers of one
    // type, and again for write-off and tip: a swap there compiles and shows up only as wrong
    // figures. A new member needs a place here, in readBill, in toString and in qHash.
    Bill(QString id, QString branchId, QString tableId, QString tableName, BillStatus status, qint64 total, QDateTime openedAt, QList<BillItem> items, QList<Payment> payments, std::optional<qint64> guestCount, std::optional<qint64> subtotal, qint64 compTotal, qint64 discountTotal, qint64 serviceCharge, qint64 servicePct, bool serviceWaived, qint64 writeoff, qint64 tip, QList<Adjustment> adjustments)
        : m_id(std::move(id)), m_branchId(std::move(branchId)), m_tableId(std::move(tableId)), m_tableName(std::move(tableName)), m_status(status), m_total(total), m_openedAt(std::move(openedAt)), m_items(std::move(items)), m_payments(std::move(payments)), m_guestCount(std::move(guestCount)), m_subtotal(std::move(subtotal)), m_compTotal(compTotal), m_discountTotal(discountTotal), m_serviceCharge(serviceCharge), m_servicePct(servicePct), m_serviceWaived(serviceWaived), m_writeoff(writeoff), m_tip(tip), m_adjustments(std::move(adjustments)) {}
    [[nodiscard]] static ReadResult<Bill> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &branchId() const { return m_branchId; }
    [[nodiscard]] const QString &tableId() const { return m_tableId; }
    [[nodiscard]] const QString &tableName() const { return m_tableName; }
    [[nodiscard]] BillStatus status() const { return m_status; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] const QDateTime &openedAt() const { return m_openedAt; }
    // Loop over this only while the bill is kept alive. A range-for directly over the items of a
    // temporary bill would walk a list that is already gone.
    [[nodiscard]] const QList<BillItem> &items() const { return m_items; }
    [[nodiscard]] const QList<Payment> &payments() const { return m_payments; }
    [[nodiscard]] const std::optional<qint64> &guestCount() const { return m_guestCount; }
    // Absent when the reply gave none, which is not the same as a subtotal of 0.
    [[nodiscard]] const std::optional<qint64> &subtotal() const { return m_subtotal; }
    [[nodiscard]] qint64 compTotal() const { return m_compTotal; }
    [[nodiscard]] qint64 discountTotal() const { return m_discountTotal; }
    // Charge, percentage and waived flag come from three separate keys. Nothing here derives one
    // from another, so a set flag does not by itself mean that the charge reads 0.
    [[nodiscard]] qint64 serviceCharge() const { return m_serviceCharge; }
    [[nodiscard]] qint64 servicePct() const { return m_servicePct; }
    [[nodiscard]] bool serviceWaived() const { return m_serviceWaived; }
    [[nodiscard]] qint64 writeoff() const { return m_writeoff; }
    [[nodiscard]] qint64 tip() const { return m_tip; }
    [[nodiscard]] const QList<Adjustment> &adjustments() const { return m_adjustments; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Bill")
            .field(u"id", m_id)
            .field(u"branchId", m_branchId)
            .field(u"tableId", m_tableId)
            .field(u"tableName", m_tableName)
            .field(u"status", m_status)
            .field(u"total", m_total)
            .field(u"openedAt", m_openedAt)
            .field(u"items", m_items)
            .field(u"payments", m_payments)
            .field(u"guestCount", m_guestCount)
            .field(u"subtotal", m_subtotal)
            .field(u"compTotal", m_compTotal)
            .field(u"discountTotal", m_discountTotal)
            .field(u"serviceCharge", m_serviceCharge)
            .field(u"servicePct", m_servicePct)
            .field(u"serviceWaived", m_serviceWaived)
            .field(u"writeoff", m_writeoff)
            .field(u"tip", m_tip)
            .field(u"adjustments", m_adjustments)
            .done();
    }
    // Goes through the lists element by element and in order, so the same items in another order
    // make an unequal bill. The cost grows with the number of lines.
    bool operator==(const Bill &) const = default;
    friend size_t qHash(const Bill &r, size_t seed = 0)
    {
        return hashing::Fold(u"Bill", seed).all(r.m_id, r.m_branchId, r.m_tableId, r.m_tableName, r.m_status, r.m_total, r.m_openedAt, r.m_items, r.m_payments, r.m_guestCount, r.m_subtotal, r.m_compTotal, r.m_discountTotal, r.m_serviceCharge, r.m_servicePct, r.m_serviceWaived, r.m_writeoff, r.m_tip, r.m_adjustments);
    }

private:
    QString m_id;
    QString m_branchId;
    QString m_tableId;
    QString m_tableName;
    // A default bill counts as open, so the status does not tell it from a real one; its empty id
    // does.
    BillStatus m_status = BillStatus::open;
    qint64 m_total = 0;
    QDateTime m_openedAt;
    QList<BillItem> m_items;
    QList<Payment> m_payments;
    std::optional<qint64> m_guestCount;
    std::optional<qint64> m_subtotal;
    qint64 m_compTotal = 0;
    qint64 m_discountTotal = 0;
    qint64 m_serviceCharge = 0;
    qint64 m_servicePct = 0;
    bool m_serviceWaived = false;
    qint64 m_writeoff = 0;
    qint64 m_tip = 0;
    QList<Adjustment> m_adjustments;
};

// One item of the closed-bill history: the bill and who opened and closed it, and when.
class ClosedBillEntry
{
public:
    ClosedBillEntry() = default;
    // Without the last argument the closing time is exact to the millisecond only.
    ClosedBillEntry(Bill bill, QString openedBy, std::optional<QString> closedBy, std::optional<QDateTime> closedAt,
                    int closedAtExtraMicros = 0)
        : m_bill(std::move(bill)), m_openedBy(std::move(openedBy)), m_closedBy(std::move(closedBy)), m_closedAt(std::move(closedAt)),
          m_closedAtExtraMicros(closedAtExtraMicros) {}
    [[nodiscard]] static ReadResult<ClosedBillEntry> fromJson(const QJsonObject &json);

    [[nodiscard]] const Bill &bill() const { return m_bill; }
    [[nodiscard]] const QString &openedBy() const { return m_openedBy; }
    [[nodiscard]] const std::optional<QString> &closedBy() const { return m_closedBy; }
    [[nodiscard]] const std::optional<QDateTime> &closedAt() const { return m_closedAt; }
    // The closing time as the service wrote it, to the microsecond: the cursor of the next page.
    [[nodiscard]] std::optional<PreciseTime> closedAtCursor() const
    {
        // The optional may be filled and still hold an invalid time, so both are tested. A caller
        // has to expect that an entry gives no cursor.
        if (!m_closedAt || !m_closedAt->isValid())
            return std::nullopt;
        // QDateTime stops at milliseconds. Paging with closedAt() alone would lose the digits
        // below that, and two bills closed within one millisecond would share a cursor.
        return PreciseTime(*m_closedAt, m_closedAtExtraMicros);
    }

    // Leaves out the extra microseconds, which equality and hash do count, so two unequal entries
    // can print the same text.
    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ClosedBillEntry")
            .field(u"bill", m_bill)
            .field(u"openedBy", m_openedBy)
            .field(u"closedBy", m_closedBy)
            .field(u"closedAt", m_closedAt)
            .done();
    }
    bool operator==(const ClosedBillEntry &) const = default;
    friend size_t qHash(const ClosedBillEntry &r, size_t seed = 0)
    {
        return hashing::Fold(u"ClosedBillEntry", seed).all(r.m_bill, r.m_openedBy, r.m_closedBy, r.m_closedAt, r.m_closedAtExtraMicros);
    }

private:
    Bill m_bill;
    QString m_openedBy;
    std::optional<QString> m_closedBy;
    std::optional<QDateTime> m_closedAt;
    // Only meaningful together with m_closedAt; fromJson leaves it at 0 when there is no closing
    // time.
    int m_closedAtExtraMicros = 0;
};

// The reply to a sent order: the order id, whether it was a replay, and the table's bill.
class PlacedOrder
{
public:
    PlacedOrder() = default;
    PlacedOrder(QString orderId, bool replayed, Bill bill)
        : m_orderId(std::move(orderId)), m_replayed(replayed), m_bill(std::move(bill)) {}
    [[nodiscard]] static ReadResult<PlacedOrder> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &orderId() const { return m_orderId; }
    [[nodiscard]] bool replayed() const { return m_replayed; }
    // The full bill with its items and payments, not the short form that a table carries, though
    // both come under the key "session".
    [[nodiscard]] const Bill &bill() const { return m_bill; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"PlacedOrder")
            .field(u"orderId", m_orderId)
            .field(u"replayed", m_replayed)
            .field(u"bill", m_bill)
            .done();
    }
    // The replay flag is compared as well, so a first reply and its replay are unequal even with
    // the same order id and bill. Compare orderId() to recognise the same order.
    bool operator==(const PlacedOrder &) const = default;
    friend size_t qHash(const PlacedOrder &r, size_t seed = 0)
    {
        return hashing::Fold(u"PlacedOrder", seed).all(r.m_orderId, r.m_replayed, r.m_bill);
    }

private:
    QString m_orderId;
    bool m_replayed = false;
    Bill m_bill;
};

} // namespace pelvo
