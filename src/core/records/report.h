/*
 * Holds the figures of a report as plain values with getters and no setters. ReportResult is the
 * outermost: it joins a date range, a DailyReport and the daily series; the DailyReport in turn
 * holds lists of small row types, the adjustments and perhaps a comparison. Values are filled by
 * the fromJson functions and readReportResult, and the constructors store what they are given
 * without checks or sums. Each class defines equality and a matching hash, and the containing
 * classes build theirs on those of their parts.
 */
#pragma once

#include "enums.h"
#include "readresult.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelvo {

// A report number: null is 0, a number loses its fraction toward zero, anything else (a number out of
// range included) fails.
[[nodiscard]] ReadResult<qint64> readReportInt(const QJsonValue &value);
// A local calendar date from the first ten characters of a text ("YYYY-MM-DD..."); none otherwise.
[[nodiscard]] std::optional<QDate> readReportDate(const QJsonValue &value);
// "YYYY-MM-DD", the year padded to four digits.
[[nodiscard]] QString formatReportDate(QDate date);

// One product's sales. DailyReport keeps two lists of these, the top products and the products,
// and they may be equal when the reply sends only the first.
class TopProduct
{
public:
    // Leaves the name empty, whereas fromJson puts a dash for a missing name.
    TopProduct() = default;
    // Texts are taken by value and moved in, so a caller that hands over a temporary pays for no
    // copy. Quantity comes before revenue; both are qint64.
    TopProduct(QString name, qint64 quantity, qint64 revenue, QString category)
        : m_name(std::move(name)), m_quantity(quantity), m_revenue(revenue), m_category(std::move(category)) {}
    [[nodiscard]] static ReadResult<TopProduct> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] qint64 quantity() const { return m_quantity; }
    [[nodiscard]] qint64 revenue() const { return m_revenue; }
    [[nodiscard]] const QString &category() const { return m_category; }

    // The labels are the member names, not the JSON keys. A new field has to be added here by
    // hand.
    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"TopProduct")
            .field(u"name", m_name)
            .field(u"quantity", m_quantity)
            .field(u"revenue", m_revenue)
            .field(u"category", m_category)
            .done();
    }
    // Compares the members in the order they are declared, so a new field is included without a
    // change here.
    bool operator==(const TopProduct &) const = default;
    // Must cover no field that == leaves out, or equal values could hash apart. As a friend it is
    // found by argument lookup, which is how QHash and QSet reach it.
    friend size_t qHash(const TopProduct &r, size_t seed = 0)
    {
        return hashing::Fold(u"TopProduct", seed).all(r.m_name, r.m_quantity, r.m_revenue, r.m_category);
    }

private:
    QString m_name;
    // Initialised in place because the defaulted constructor would not zero a plain number.
    qint64 m_quantity = 0;
    qint64 m_revenue = 0;
    QString m_category;
};

// One waiter's row. It is identified by name alone, so two waiters of the same name cannot be told
// apart here.
class WaiterStat
{
public:
    WaiterStat() = default;
    // The order is items, then revenue, as in fromJson.
    WaiterStat(QString name, qint64 items, qint64 revenue)
        : m_name(std::move(name)), m_items(items), m_revenue(revenue) {}
    [[nodiscard]] static ReadResult<WaiterStat> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &name() const { return m_name; }
    // A count, in contrast to DailyReport's lists or OrderedJson::items(), which share the style
    // of name.
    [[nodiscard]] qint64 items() const { return m_items; }
    [[nodiscard]] qint64 revenue() const { return m_revenue; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"WaiterStat")
            .field(u"name", m_name)
            .field(u"items", m_items)
            .field(u"revenue", m_revenue)
            .done();
    }
    bool operator==(const WaiterStat &) const = default;
    // Name, items and revenue are folded after the type's name, which goes in as a value of its
    // own.
    friend size_t qHash(const WaiterStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"WaiterStat", seed).all(r.m_name, r.m_items, r.m_revenue);
    }

private:
    QString m_name;
    qint64 m_items = 0;
    qint64 m_revenue = 0;
};

// Takings for one hour of one weekday. It has no text to name it: weekday and hour together say
// which cell of the week the row is for.
class HourStat
{
public:
    HourStat() = default;
    // Four numbers of one type in a row; weekday goes first, then hour, revenue and bills.
    // BranchStat and AreaStat put bills before revenue.
    HourStat(qint64 weekday, qint64 hour, qint64 revenue, qint64 bills)
        : m_weekday(weekday), m_hour(hour), m_revenue(revenue), m_bills(bills) {}
    [[nodiscard]] static ReadResult<HourStat> fromJson(const QJsonObject &json);

    // The number as the reply sent it. Nothing here fixes which day the week starts on or limits
    // the value, so check it before using it as an index.
    [[nodiscard]] qint64 weekday() const { return m_weekday; }
    [[nodiscard]] qint64 hour() const { return m_hour; }
    [[nodiscard]] qint64 revenue() const { return m_revenue; }
    [[nodiscard]] qint64 bills() const { return m_bills; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"HourStat")
            .field(u"weekday", m_weekday)
            .field(u"hour", m_hour)
            .field(u"revenue", m_revenue)
            .field(u"bills", m_bills)
            .done();
    }
    bool operator==(const HourStat &) const = default;
    friend size_t qHash(const HourStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"HourStat", seed).all(r.m_weekday, r.m_hour, r.m_revenue, r.m_bills);
    }

private:
    // The zeros of a default value look just like a real weekday 0 and hour 0; there is no mark
    // for "not set".
    qint64 m_weekday = 0;
    qint64 m_hour = 0;
    qint64 m_revenue = 0;
    qint64 m_bills = 0;
};

// Has the same members as TopProduct without its category. Being a type of its own, it cannot be
// put into a list of products by mistake.
class CategoryStat
{
public:
    // Zero figures under an empty name.
    CategoryStat() = default;
    CategoryStat(QString name, qint64 quantity, qint64 revenue)
        : m_name(std::move(name)), m_quantity(quantity), m_revenue(revenue) {}
    [[nodiscard]] static ReadResult<CategoryStat> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] qint64 quantity() const { return m_quantity; }
    // Stored apart from the report's revenue; no code here checks that the categories add up to
    // it.
    [[nodiscard]] qint64 revenue() const { return m_revenue; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"CategoryStat")
            .field(u"name", m_name)
            .field(u"quantity", m_quantity)
            .field(u"revenue", m_revenue)
            .done();
    }
    bool operator==(const CategoryStat &) const = default;
    // Two rows that differ in revenue alone are different values, so a set keyed on CategoryStat
    // does not merge rows by category name.
    friend size_t qHash(const CategoryStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"CategoryStat", seed).all(r.m_name, r.m_quantity, r.m_revenue);
    }

private:
    QString m_name;
    qint64 m_quantity = 0;
    qint64 m_revenue = 0;
};

// Bills and revenue of one area.
class AreaStat
{
public:
    AreaStat() = default;
    // Bills come before revenue, while TopProduct and CategoryStat have a quantity in that place.
    AreaStat(QString area, qint64 bills, qint64 revenue)
        : m_area(std::move(area)), m_bills(bills), m_revenue(revenue) {}
    [[nodiscard]] static ReadResult<AreaStat> fromJson(const QJsonObject &json);

    // Gets no dash when the reply leaves it out, so a view has to choose its own text for a row
    // without an area.
    [[nodiscard]] const QString &area() const { return m_area; }
    [[nodiscard]] qint64 bills() const { return m_bills; }
    [[nodiscard]] qint64 revenue() const { return m_revenue; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"AreaStat")
            .field(u"area", m_area)
            .field(u"bills", m_bills)
            .field(u"revenue", m_revenue)
            .done();
    }
    bool operator==(const AreaStat &) const = default;
    friend size_t qHash(const AreaStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"AreaStat", seed).all(r.m_area, r.m_bills, r.m_revenue);
    }

private:
    QString m_area;
    qint64 m_bills = 0;
    qint64 m_revenue = 0;
};

// How long one station's items took on average, and how many items that average stands for.
class PrepStat
{
public:
    PrepStat() = default;
    // Items first, then the average; swapped arguments would pass unnoticed.
    PrepStat(QString station, qint64 items, qint64 avgMinutes)
        : m_station(std::move(station)), m_items(items), m_avgMinutes(avgMinutes) {}
    [[nodiscard]] static ReadResult<PrepStat> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &station() const { return m_station; }
    [[nodiscard]] qint64 items() const { return m_items; }
    // A whole number read from "avg_minutes". To join two stations, weight each by its items: 10
    // items at 6 minutes and 30 at 10 make (60 + 300) / 40 = 9, not 8.
    [[nodiscard]] qint64 avgMinutes() const { return m_avgMinutes; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"PrepStat")
            .field(u"station", m_station)
            .field(u"items", m_items)
            .field(u"avgMinutes", m_avgMinutes)
            .done();
    }
    bool operator==(const PrepStat &) const = default;
    friend size_t qHash(const PrepStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"PrepStat", seed).all(r.m_station, r.m_items, r.m_avgMinutes);
    }

private:
    QString m_station;
    qint64 m_items = 0;
    qint64 m_avgMinutes = 0;
};

// One branch's share in a report. The members match AreaStat's, but a missing name becomes a dash
// on reading.
class BranchStat
{
public:
    // Exists for containers and for values filled in later; a row read from a reply does not pass
    // through it unless the code says so.
    BranchStat() = default;
    BranchStat(QString name, qint64 bills, qint64 revenue)
        : m_name(std::move(name)), m_bills(bills), m_revenue(revenue) {}
    [[nodiscard]] static ReadResult<BranchStat> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] qint64 bills() const { return m_bills; }
    [[nodiscard]] qint64 revenue() const { return m_revenue; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"BranchStat")
            .field(u"name", m_name)
            .field(u"bills", m_bills)
            .field(u"revenue", m_revenue)
            .done();
    }
    bool operator==(const BranchStat &) const = default;
    // Changes whenever the figures do, so do not use a BranchStat as a lasting key for a branch.
    friend size_t qHash(const BranchStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"BranchStat", seed).all(r.m_name, r.m_bills, r.m_revenue);
    }

private:
    QString m_name;
    qint64 m_bills = 0;
    qint64 m_revenue = 0;
};

// Cancelled items grouped by the reason given. The report's own cancelledItems() and
// cancelledAmount() are read separately and not derived from these rows.
class CancelStat
{
public:
    CancelStat() = default;
    // Quantity, then amount: the first counts and the second is a sum, though both have one type.
    CancelStat(QString reason, qint64 quantity, qint64 amount)
        : m_reason(std::move(reason)), m_quantity(quantity), m_amount(amount) {}
    [[nodiscard]] static ReadResult<CancelStat> fromJson(const QJsonObject &json);

    // Free text from the reply, without the dash that stands in for missing names elsewhere.
    [[nodiscard]] const QString &reason() const { return m_reason; }
    [[nodiscard]] qint64 quantity() const { return m_quantity; }
    [[nodiscard]] qint64 amount() const { return m_amount; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"CancelStat")
            .field(u"reason", m_reason)
            .field(u"quantity", m_quantity)
            .field(u"amount", m_amount)
            .done();
    }
    bool operator==(const CancelStat &) const = default;
    friend size_t qHash(const CancelStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"CancelStat", seed).all(r.m_reason, r.m_quantity, r.m_amount);
    }

private:
    QString m_reason;
    qint64 m_quantity = 0;
    qint64 m_amount = 0;
};

// One group of adjustments, told apart by kind and reason together: the same reason may occur
// under two kinds.
class ReasonStat
{
public:
    ReasonStat() = default;
    // Two texts and then two numbers, so both pairs can be swapped without a compile error.
    ReasonStat(QString kind, QString reason, qint64 count, qint64 amount)
        : m_kind(std::move(kind)), m_reason(std::move(reason)), m_count(count), m_amount(amount) {}
    [[nodiscard]] static ReadResult<ReasonStat> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const QString &reason() const { return m_reason; }
    // How many adjustments the row sums up; their total is in amount().
    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] qint64 amount() const { return m_amount; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ReasonStat")
            .field(u"kind", m_kind)
            .field(u"reason", m_reason)
            .field(u"count", m_count)
            .field(u"amount", m_amount)
            .done();
    }
    bool operator==(const ReasonStat &) const = default;
    // Folds kind before reason, in the order they are declared. Adjustments' own hash takes in its
    // list of these rows and relies on this function.
    friend size_t qHash(const ReasonStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"ReasonStat", seed).all(r.m_kind, r.m_reason, r.m_count, r.m_amount);
    }

private:
    QString m_kind;
    QString m_reason;
    qint64 m_count = 0;
    qint64 m_amount = 0;
};

// The adjustments put down to one member of staff. The four sums stay apart, and no total is kept.
class StaffAdjustStat
{
public:
    StaffAdjustStat() = default;
    // The sums run discounts, comps, writeoffs, tips; Adjustments puts service charges and net
    // revenue between the last two.
    StaffAdjustStat(QString name, qint64 discounts, qint64 comps, qint64 writeoffs, qint64 tips)
        : m_name(std::move(name)), m_discounts(discounts), m_comps(comps), m_writeoffs(writeoffs), m_tips(tips) {}
    [[nodiscard]] static ReadResult<StaffAdjustStat> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] qint64 discounts() const { return m_discounts; }
    [[nodiscard]] qint64 comps() const { return m_comps; }
    [[nodiscard]] qint64 writeoffs() const { return m_writeoffs; }
    // Belongs to this person; the report's total is Adjustments::tips().
    [[nodiscard]] qint64 tips() const { return m_tips; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"StaffAdjustStat")
            .field(u"name", m_name)
            .field(u"discounts", m_discounts)
            .field(u"comps", m_comps)
            .field(u"writeoffs", m_writeoffs)
            .field(u"tips", m_tips)
            .done();
    }
    bool operator==(const StaffAdjustStat &) const = default;
    friend size_t qHash(const StaffAdjustStat &r, size_t seed = 0)
    {
        return hashing::Fold(u"StaffAdjustStat", seed).all(r.m_name, r.m_discounts, r.m_comps, r.m_writeoffs, r.m_tips);
    }

private:
    QString m_name;
    qint64 m_discounts = 0;
    qint64 m_comps = 0;
    qint64 m_writeoffs = 0;
    qint64 m_tips = 0;
};

// The discounts-and-comps block of a report, read from top-level keys of the report object.
class Adjustments
{
public:
    // All sums zero and both lists empty. DailyReport::fromJson starts from such a value and
    // replaces it when the read succeeds.
    Adjustments() = default;
    // Seven numbers in a row, so check a call against this order with care.
    Adjustments(qint64 grossSales, qint64 discounts, qint64 comps, qint64 writeoffs, qint64 serviceCharges, qint64 netRevenue, qint64 tips, QList<ReasonStat> byReason, QList<StaffAdjustStat> byStaff)
        : m_grossSales(grossSales), m_discounts(discounts), m_comps(comps), m_writeoffs(writeoffs), m_serviceCharges(serviceCharges), m_netRevenue(netRevenue), m_tips(tips), m_byReason(std::move(byReason)), m_byStaff(std::move(byStaff)) {}
    [[nodiscard]] static ReadResult<Adjustments> fromJson(const QJsonObject &json);

    [[nodiscard]] qint64 grossSales() const { return m_grossSales; }
    [[nodiscard]] qint64 discounts() const { return m_discounts; }
    [[nodiscard]] qint64 comps() const { return m_comps; }
    [[nodiscard]] qint64 writeoffs() const { return m_writeoffs; }
    [[nodiscard]] qint64 serviceCharges() const { return m_serviceCharges; }
    // Taken from the reply as it is. It is not gross sales less the deductions, and a mismatch
    // between them goes unnoticed.
    [[nodiscard]] qint64 netRevenue() const { return m_netRevenue; }
    [[nodiscard]] qint64 tips() const { return m_tips; }
    // A reference into this object: copy the list if it has to outlive the Adjustments or the
    // report around it.
    [[nodiscard]] const QList<ReasonStat> &byReason() const { return m_byReason; }
    [[nodiscard]] const QList<StaffAdjustStat> &byStaff() const { return m_byStaff; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Adjustments")
            .field(u"grossSales", m_grossSales)
            .field(u"discounts", m_discounts)
            .field(u"comps", m_comps)
            .field(u"writeoffs", m_writeoffs)
            .field(u"serviceCharges", m_serviceCharges)
            .field(u"netRevenue", m_netRevenue)
            .field(u"tips", m_tips)
            .field(u"byReason", m_byReason)
            .field(u"byStaff", m_byStaff)
            .done();
    }
    // The lists take part element by element and in order, so the same reasons in another order
    // make an unequal value.
    bool operator==(const Adjustments &) const = default;
    friend size_t qHash(const Adjustments &r, size_t seed = 0)
    {
        return hashing::Fold(u"Adjustments", seed).all(r.m_grossSales, r.m_discounts, r.m_comps, r.m_writeoffs, r.m_serviceCharges, r.m_netRevenue, r.m_tips, r.m_byReason, r.m_byStaff);
    }

private:
    qint64 m_grossSales = 0;
    qint64 m_discounts = 0;
    qint64 m_comps = 0;
    qint64 m_writeoffs = 0;
    qint64 m_serviceCharges = 0;
    qint64 m_netRevenue = 0;
    qint64 m_tips = 0;
    QList<ReasonStat> m_byReason;
    QList<StaffAdjustStat> m_byStaff;
};

// The figures of the period a report is compared with.
class ComparePoint
{
public:
    // Both dates are invalid QDates here. A value that fromJson returned has two valid ones.
    ComparePoint() = default;
    // The order of from and to is not checked: a range that runs backwards is stored as given.
    ComparePoint(QDate from, QDate to, qint64 revenue, qint64 netRevenue, qint64 closedBills, qint64 averageBill, qint64 guests, std::optional<QString> until)
        : m_from(std::move(from)), m_to(std::move(to)), m_revenue(revenue), m_netRevenue(netRevenue), m_closedBills(closedBills), m_averageBill(averageBill), m_guests(guests), m_until(std::move(until)) {}
    // Fails without two readable dates; inside a report that case is sorted out beforehand and
    // means no comparison.
    [[nodiscard]] static ReadResult<ComparePoint> fromJson(const QJsonObject &json);

    [[nodiscard]] const QDate &from() const { return m_from; }
    [[nodiscard]] const QDate &to() const { return m_to; }
    [[nodiscard]] qint64 revenue() const { return m_revenue; }
    [[nodiscard]] qint64 netRevenue() const { return m_netRevenue; }
    [[nodiscard]] qint64 closedBills() const { return m_closedBills; }
    [[nodiscard]] qint64 averageBill() const { return m_averageBill; }
    [[nodiscard]] qint64 guests() const { return m_guests; }
    // Still the reply's text, neither parsed nor checked. None means that the reply had no such
    // text.
    [[nodiscard]] const std::optional<QString> &until() const { return m_until; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ComparePoint")
            .field(u"from", m_from)
            .field(u"to", m_to)
            .field(u"revenue", m_revenue)
            .field(u"netRevenue", m_netRevenue)
            .field(u"closedBills", m_closedBills)
            .field(u"averageBill", m_averageBill)
            .field(u"guests", m_guests)
            .field(u"until", m_until)
            .done();
    }
    bool operator==(const ComparePoint &) const = default;
    friend size_t qHash(const ComparePoint &r, size_t seed = 0)
    {
        return hashing::Fold(u"ComparePoint", seed).all(r.m_from, r.m_to, r.m_revenue, r.m_netRevenue, r.m_closedBills, r.m_averageBill, r.m_guests, r.m_until);
    }

private:
    QDate m_from;
    QDate m_to;
    qint64 m_revenue = 0;
    qint64 m_netRevenue = 0;
    qint64 m_closedBills = 0;
    qint64 m_averageBill = 0;
    qint64 m_guests = 0;
    // An optional rather than an empty text, so == and the hash keep "not sent" and "sent empty"
    // apart.
    std::optional<QString> m_until;
};

// The figures of one report, for a day or a range. Every key is optional.
class DailyReport
{
public:
    // An empty report in the default currency, with no comparison.
    DailyReport() = default;
    // Closed bills to cancelled amount make seven numbers in a row. fromJson passes its locals in
    // this order, so a new parameter has to go into the same place in both.
    DailyReport(QString date, QString currency, qint64 revenue, QMap<QString, qint64> byMethod, qint64 closedBills, qint64 voidBills, qint64 averageBill, qint64 openBills, qint64 openBillsTotal, qint64 cancelledItems, qint64 cancelledAmount, QList<TopProduct> topProducts, QList<WaiterStat> waiters, qint64 receivablesOpen, qint64 collectedTotal, Adjustments adjustments, std::optional<ComparePoint> compare, QList<TopProduct> products, qint64 guests, qint64 perGuest, qint64 avgTableMinutes, QList<HourStat> byHour, QList<CategoryStat> byCategory, QList<AreaStat> byArea, QList<PrepStat> prep, QList<CancelStat> cancelReasons, QList<BranchStat> byBranch)
        : m_date(std::move(date)), m_currency(std::move(currency)), m_revenue(revenue), m_byMethod(std::move(byMethod)), m_closedBills(closedBills), m_voidBills(voidBills), m_averageBill(averageBill), m_openBills(openBills), m_openBillsTotal(openBillsTotal), m_cancelledItems(cancelledItems), m_cancelledAmount(cancelledAmount), m_topProducts(std::move(topProducts)), m_waiters(std::move(waiters)), m_receivablesOpen(receivablesOpen), m_collectedTotal(collectedTotal), m_adjustments(std::move(adjustments)), m_compare(std::move(compare)), m_products(std::move(products)), m_guests(guests), m_perGuest(perGuest), m_avgTableMinutes(avgTableMinutes), m_byHour(std::move(byHour)), m_byCategory(std::move(byCategory)), m_byArea(std::move(byArea)), m_prep(std::move(prep)), m_cancelReasons(std::move(cancelReasons)), m_byBranch(std::move(byBranch)) {}
    [[nodiscard]] static ReadResult<DailyReport> fromJson(const QJsonObject &json);

    // A text and not a QDate: for a range it may be the first day, and it may be something that
    // reads as no date. ReportResult::from() and to() give real dates.
    [[nodiscard]] const QString &date() const { return m_date; }
    [[nodiscard]] const QString &currency() const { return m_currency; }
    [[nodiscard]] qint64 revenue() const { return m_revenue; }
    // A QMap, so iteration runs in key order and not in the order the service sent.
    [[nodiscard]] const QMap<QString, qint64> &byMethod() const { return m_byMethod; }
    [[nodiscard]] qint64 closedBills() const { return m_closedBills; }
    [[nodiscard]] qint64 voidBills() const { return m_voidBills; }
    // The service's own average. Dividing revenue() by closedBills() may give something else, and
    // would fail when there are no closed bills.
    [[nodiscard]] qint64 averageBill() const { return m_averageBill; }
    [[nodiscard]] qint64 openBills() const { return m_openBills; }
    // The sum over the open bills; openBills() is their number.
    [[nodiscard]] qint64 openBillsTotal() const { return m_openBillsTotal; }
    [[nodiscard]] qint64 cancelledItems() const { return m_cancelledItems; }
    [[nodiscard]] qint64 cancelledAmount() const { return m_cancelledAmount; }
    [[nodiscard]] const QList<TopProduct> &topProducts() const { return m_topProducts; }
    [[nodiscard]] const QList<WaiterStat> &waiters() const { return m_waiters; }
    [[nodiscard]] qint64 receivablesOpen() const { return m_receivablesOpen; }
    [[nodiscard]] qint64 collectedTotal() const { return m_collectedTotal; }
    // Present in every report: when the reply has none of its keys, the figures are zero and the
    // lists empty.
    [[nodiscard]] const Adjustments &adjustments() const { return m_adjustments; }
    // None when the block is missing, is not an object or has no readable dates. Test it before
    // use.
    [[nodiscard]] const std::optional<ComparePoint> &compare() const { return m_compare; }
    // Equals topProducts() when the reply has no "products", so a short list here may be just the
    // top ones and not the full range.
    [[nodiscard]] const QList<TopProduct> &products() const { return m_products; }
    [[nodiscard]] qint64 guests() const { return m_guests; }
    [[nodiscard]] qint64 perGuest() const { return m_perGuest; }
    [[nodiscard]] qint64 avgTableMinutes() const { return m_avgTableMinutes; }
    [[nodiscard]] const QList<HourStat> &byHour() const { return m_byHour; }
    [[nodiscard]] const QList<CategoryStat> &byCategory() const { return m_byCategory; }
    [[nodiscard]] const QList<AreaStat> &byArea() const { return m_byArea; }
    [[nodiscard]] const QList<PrepStat> &prep() const { return m_prep; }
    [[nodiscard]] const QList<CancelStat> &cancelReasons() const { return m_cancelReasons; }
    [[nodiscard]] const QList<BranchStat> &byBranch() const { return m_byBranch; }

    // Nested records and lists are handed to the builder as they are. Long for a full report, so
    // better suited to logs and test output than to display.
    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"DailyReport")
            .field(u"date", m_date)
            .field(u"currency", m_currency)
            .field(u"revenue", m_revenue)
            .field(u"byMethod", m_byMethod)
            .field(u"closedBills", m_closedBills)
            .field(u"voidBills", m_voidBills)
            .field(u"averageBill", m_averageBill)
            .field(u"openBills", m_openBills)
            .field(u"openBillsTotal", m_openBillsTotal)
            .field(u"cancelledItems", m_cancelledItems)
            .field(u"cancelledAmount", m_cancelledAmount)
            .field(u"topProducts", m_topProducts)
            .field(u"waiters", m_waiters)
            .field(u"receivablesOpen", m_receivablesOpen)
            .field(u"collectedTotal", m_collectedTotal)
            .field(u"adjustments", m_adjustments)
            .field(u"compare", m_compare)
            .field(u"products", m_products)
            .field(u"guests", m_guests)
            .field(u"perGuest", m_perGuest)
            .field(u"avgTableMinutes", m_avgTableMinutes)
            .field(u"byHour", m_byHour)
            .field(u"byCategory", m_byCategory)
            .field(u"byArea", m_byArea)
            .field(u"prep", m_prep)
            .field(u"cancelReasons", m_cancelReasons)
            .field(u"byBranch", m_byBranch)
            .done();
    }
    // A deep comparison that ends at the first difference; date and currency come first.
    bool operator==(const DailyReport &) const = default;
    // Goes through the map and the lists in full, so the cost grows with the size of the report.
    friend size_t qHash(const DailyReport &r, size_t seed = 0)
    {
        return hashing::Fold(u"DailyReport", seed).all(r.m_date, r.m_currency, r.m_revenue, r.m_byMethod, r.m_closedBills, r.m_voidBills, r.m_averageBill, r.m_openBills, r.m_openBillsTotal, r.m_cancelledItems, r.m_cancelledAmount, r.m_topProducts, r.m_waiters, r.m_receivablesOpen, r.m_collectedTotal, r.m_adjustments, r.m_compare, r.m_products, r.m_guests, r.m_perGuest, r.m_avgTableMinutes, r.m_byHour, r.m_byCategory, r.m_byArea, r.m_prep, r.m_cancelReasons, r.m_byBranch);
    }

private:
    QString m_date;
    // Also the fallback in fromJson, so a default report and one read without a currency agree.
    QString m_currency = QStringLiteral("TRY");
    qint64 m_revenue = 0;
    QMap<QString, qint64> m_byMethod;
    qint64 m_closedBills = 0;
    qint64 m_voidBills = 0;
    qint64 m_averageBill = 0;
    qint64 m_openBills = 0;
    qint64 m_openBillsTotal = 0;
    qint64 m_cancelledItems = 0;
    qint64 m_cancelledAmount = 0;
    QList<TopProduct> m_topProducts;
    QList<WaiterStat> m_waiters;
    qint64 m_receivablesOpen = 0;
    qint64 m_collectedTotal = 0;
    Adjustments m_adjustments;
    // Empty is a normal state, not a failed read; a block with dates but a faulty figure fails the
    // whole report.
    std::optional<ComparePoint> m_compare;
    // May share its data with m_topProducts after the fallback; Qt's lists detach on writing, so
    // the two stay independent.
    QList<TopProduct> m_products;
    qint64 m_guests = 0;
    qint64 m_perGuest = 0;
    qint64 m_avgTableMinutes = 0;
    QList<HourStat> m_byHour;
    QList<CategoryStat> m_byCategory;
    QList<AreaStat> m_byArea;
    QList<PrepStat> m_prep;
    QList<CancelStat> m_cancelReasons;
    QList<BranchStat> m_byBranch;
};

// One point of the daily revenue series.
class ReportDay
{
public:
    // Has an invalid date. readReportResult skips such days, so they do not get into the series
    // that way.
    ReportDay() = default;
    // The day's bill count is not kept, though the reply's "closed_bills" is checked.
    ReportDay(QDate date, qint64 revenue) : m_date(date), m_revenue(revenue) {}

    [[nodiscard]] QDate date() const { return m_date; }
    [[nodiscard]] qint64 revenue() const { return m_revenue; }

    bool operator==(const ReportDay &) const = default;
    // Date and revenue both count, so two entries for one day with different revenue are two
    // values.
    friend size_t qHash(const ReportDay &r, size_t seed = 0)
    {
        return hashing::Fold(u"ReportDay", seed).all(r.m_date, r.m_revenue);
    }

private:
    QDate m_date;
    qint64 m_revenue = 0;
};

// The answer to one report request: the days it covers, its figures and its days in date order.
class ReportResult
{
public:
    // Invalid dates and an empty report; not what a reply without days gives, as that still has
    // the requested range.
    ReportResult() = default;
    // Stores the days as they come. The date order is the work of readReportResult, so other
    // callers must sort first.
    ReportResult(QDate from, QDate to, DailyReport report, QList<ReportDay> days)
        : m_from(from), m_to(to), m_report(std::move(report)), m_days(std::move(days)) {}

    // The reply's date if it had a readable one, else the first day asked for; it can therefore
    // differ from the request.
    [[nodiscard]] QDate from() const { return m_from; }
    [[nodiscard]] QDate to() const { return m_to; }
    // Its date() is read from the reply alone, so the requested days that may stand in from() and
    // to() do not reach it.
    [[nodiscard]] const DailyReport &report() const { return m_report; }
    // Days missing from the reply are not filled in with zero, and days outside from() and to()
    // are not removed. A chart that needs one point per day has to add the gaps itself.
    [[nodiscard]] const QList<ReportDay> &days() const { return m_days; }

    bool operator==(const ReportResult &) const = default;
    // Includes the complete report and the series, so keep the result of hashing rather than
    // repeating it in a loop.
    friend size_t qHash(const ReportResult &r, size_t seed = 0)
    {
        return hashing::Fold(u"ReportResult", seed).all(r.m_from, r.m_to, r.m_report, r.m_days);
    }

private:
    QDate m_from;
    QDate m_to;
    DailyReport m_report;
    // Ascending by date when it comes from readReportResult, possibly with the same date twice.
    QList<ReportDay> m_days;
};

// A summary reply read as the result of a request for `first` … `last`: the reply's own "from"
// and "to" win when they read as dates. Days whose date does not read are skipped.
[[nodiscard]] ReadResult<ReportResult> readReportResult(const QJsonObject &json, QDate first, QDate last);

} // namespace pelvo
