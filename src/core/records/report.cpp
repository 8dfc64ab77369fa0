/*
 * Turns the JSON of a report reply into the report records. readReportResult is the outermost
 * step: it reads the day series itself, settles the date range, and passes the same object to
 * DailyReport::fromJson for the figures. That in turn reads the lists row by row through the small
 * fromJson functions and the adjustments from its own top level. A fault found further in travels
 * outwards as text and fails the whole result, while a day or a comparison without readable dates
 * is left out instead.
 */
#include "report.h"
#include "jsonreader.h"

#include <algorithm>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {
// The fallback for a missing name, an em dash (U+2014). It is built on the first call and then
// shared, so callers get a reference that stays valid.
const QString &dash()
{
    static const QString d(QChar(0x2014));
    return d;
}
} // namespace

// Serves the values read outside a JsonReader: the entries of "by_method" and a day's revenue. A
// key that is not there arrives as undefined and so counts as 0, just like null.
ReadResult<qint64> readReportInt(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return qint64(0);
    // 12.9 gives 12 here, and -12.9 gives -12.
    if (const auto n = wholeNumber(value))
        return *n;
    // A number gets this far only when wholeNumber refused it, hence the range text; a text such
    // as "12" gets the other message.
    return ReadResult<qint64>::failure(value.isDouble() ? u"the number is out of range (more than 2^53 from 0)"_s
                                                        : u"a number was expected"_s);
}

// Takes the year, month and day as written: "2024-03-05T23:30:00Z" gives 5 March 2024, with no
// shift to the local time zone.
std::optional<QDate> readReportDate(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString s = value.toString();
    // The day's digits end at the tenth character, so a shorter text cannot hold a whole date.
    if (s.size() < 10)
        return std::nullopt;
    bool oky = false, okm = false, okd = false;
    // The cuts are by position: characters 0-3, 5-6 and 8-9. The separators at 4 and 7 are not
    // looked at, and whatever follows the tenth character is ignored.
    const int y = QStringView(s).mid(0, 4).toInt(&oky);
    const int m = QStringView(s).mid(5, 2).toInt(&okm);
    const int d = QStringView(s).mid(8, 2).toInt(&okd);
    if (!oky || !okm || !okd)
        return std::nullopt;
    const QDate date(y, m, d);
    // Three good numbers may still name no day: "2024-02-30" parses above and is turned down here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString formatReportDate(QDate date)
{
    // Each arg() fills the lowest marker left, so the calls must run year, month, day. 5 March
    // 2024 gives "2024-03-05"; an invalid QDate has zero parts and gives "0000-00-00".
    return u"%1-%2-%3"_s.arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Reads a row of "top_products" and also of "products", which share one shape. Only the name has a
// visible fallback; the category is left to textOr's own default.
ReadResult<TopProduct> TopProduct::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"TopProduct");
    QString name = r.textOr("name"_L1, dash());
    const qint64 q = r.integerOr("quantity"_L1), rev = r.integerOr("revenue"_L1);
    QString category = r.textOr("category"_L1);
    return r.finish(TopProduct(std::move(name), q, rev, std::move(category)));
}

// A row without a name still shows up, under the dash, so its revenue is not lost from the list.
ReadResult<WaiterStat> WaiterStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"WaiterStat");
    QString name = r.textOr("name"_L1, dash());
    const qint64 items = r.integerOr("items"_L1), rev = r.integerOr("revenue"_L1);
    return r.finish(WaiterStat(std::move(name), items, rev));
}

// Weekday and hour are passed on as sent, with no check of their range.
ReadResult<HourStat> HourStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"HourStat");
    const qint64 wd = r.integerOr("weekday"_L1), h = r.integerOr("hour"_L1), rev = r.integerOr("revenue"_L1),
                 bills = r.integerOr("bills"_L1);
    return r.finish(HourStat(wd, h, rev, bills));
}

ReadResult<CategoryStat> CategoryStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"CategoryStat");
    QString name = r.textOr("name"_L1, dash());
    const qint64 q = r.integerOr("quantity"_L1), rev = r.integerOr("revenue"_L1);
    return r.finish(CategoryStat(std::move(name), q, rev));
}

// Unlike the named rows, a missing area is not replaced by the dash; whoever shows it must cope
// with textOr's default.
ReadResult<AreaStat> AreaStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"AreaStat");
    QString area = r.textOr("area"_L1);
    const qint64 bills = r.integerOr("bills"_L1), rev = r.integerOr("revenue"_L1);
    return r.finish(AreaStat(std::move(area), bills, rev));
}

// The average comes ready from the reply and is not worked out from the items.
ReadResult<PrepStat> PrepStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"PrepStat");
    QString station = r.textOr("station"_L1);
    const qint64 items = r.integerOr("items"_L1), avg = r.integerOr("avg_minutes"_L1);
    return r.finish(PrepStat(std::move(station), items, avg));
}

ReadResult<BranchStat> BranchStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"BranchStat");
    QString name = r.textOr("name"_L1, dash());
    const qint64 bills = r.integerOr("bills"_L1), rev = r.integerOr("revenue"_L1);
    return r.finish(BranchStat(std::move(name), bills, rev));
}

ReadResult<CancelStat> CancelStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"CancelStat");
    QString reason = r.textOr("reason"_L1);
    const qint64 q = r.integerOr("quantity"_L1), amount = r.integerOr("amount"_L1);
    return r.finish(CancelStat(std::move(reason), q, amount));
}

// Kind and reason are kept as free text, so a value this program does not know passes through
// unchanged.
ReadResult<ReasonStat> ReasonStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"ReasonStat");
    QString kind = r.textOr("kind"_L1), reason = r.textOr("reason"_L1);
    const qint64 count = r.integerOr("count"_L1), amount = r.integerOr("amount"_L1);
    return r.finish(ReasonStat(std::move(kind), std::move(reason), count, amount));
}

ReadResult<StaffAdjustStat> StaffAdjustStat::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"StaffAdjustStat");
    QString name = r.textOr("name"_L1, dash());
    const qint64 d = r.integerOr("discounts"_L1), c = r.integerOr("comps"_L1), w = r.integerOr("writeoffs"_L1),
                 t = r.integerOr("tips"_L1);
    return r.finish(StaffAdjustStat(std::move(name), d, c, w, t));
}

// Read from the top level of the report object.
ReadResult<Adjustments> Adjustments::fromJson(const QJsonObject &json)
{
    // A second reader over the object that DailyReport::fromJson is reading. "discounts", "comps",
    // "writeoffs" and "tips" here are the report's totals; the same keys inside
    // "adjustments_by_staff" belong to one person.
    JsonReader r(json, u"Adjustments");
    const qint64 gross = r.integerOr("gross_sales"_L1), disc = r.integerOr("discounts"_L1),
                 comps = r.integerOr("comps"_L1), wo = r.integerOr("writeoffs"_L1),
                 svc = r.integerOr("service_charges"_L1), net = r.integerOr("net_revenue"_L1),
                 tips = r.integerOr("tips"_L1);
    QList<ReasonStat> byReason = r.list<ReasonStat>("adjustments_by_reason"_L1, &ReasonStat::fromJson);
    QList<StaffAdjustStat> byStaff = r.list<StaffAdjustStat>("adjustments_by_staff"_L1, &StaffAdjustStat::fromJson);
    return r.finish(Adjustments(gross, disc, comps, wo, svc, net, tips, std::move(byReason), std::move(byStaff)));
}

// A block whose "from" or "to" does not read as a date is dropped by the caller, not failed.
ReadResult<ComparePoint> ComparePoint::fromJson(const QJsonObject &json)
{
    const auto from = readReportDate(json.value("from"_L1));
    const auto to = readReportDate(json.value("to"_L1));
    // Both dates are needed. DailyReport::fromJson tests them before calling, so this failure is
    // met by callers that come here directly.
    if (!from || !to)
        return ReadResult<ComparePoint>::failure(u"ComparePoint: \"from\" and \"to\" must be dates"_s);
    JsonReader r(json, u"ComparePoint");
    const qint64 rev = r.integerOr("revenue"_L1), net = r.integerOr("net_revenue"_L1),
                 closed = r.integerOr("closed_bills"_L1), avg = r.integerOr("average_bill"_L1),
                 guests = r.integerOr("guests"_L1);
    // Kept optional, so a reply without "until" can be told from one with an empty text.
    std::optional<QString> until = r.optText("until"_L1);
    return r.finish(ComparePoint(*from, *to, rev, net, closed, avg, guests, std::move(until)));
}

ReadResult<DailyReport> DailyReport::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"DailyReport");
    QString date = r.optText("date"_L1).value_or(QString());
    // Falls back to "from" when "date" is missing or null: {"from": "2024-03-01"} gives
    // "2024-03-01". A "date" that is present but empty stays empty. The text is kept as written
    // and not checked as a date.
    if (json.value("date"_L1).isUndefined() || json.value("date"_L1).isNull())
        date = r.textOr("from"_L1);
    // The same fallback as the initial value of m_currency; change both together.
    QString currency = r.textOr("currency"_L1, u"TRY"_s);
    const qint64 revenue = r.integerOr("revenue"_L1);
    QMap<QString, qint64> byMethod;
    // Read by hand because the keys are data, not fixed names. {"cash": 1500.9, "card": null}
    // gives cash 1500 and card 0.
    if (const QJsonValue m = json.value("by_method"_L1); m.isObject()) {
        const QJsonObject o = m.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            auto v = readReportInt(it.value());
            if (!v.ok()) {
                // The fault is noted on the reader and the loop ends, but the function runs on;
                // finish() settles the outcome. Passing both texts to one arg() call keeps a key
                // that contains "%2" from being filled in itself.
                r.fail(u"\"by_method\".%1: %2"_s.arg(it.key(), v.error()));
                break;
            }
            byMethod.insert(it.key(), *v);
        }
    } else if (!m.isUndefined() && !m.isNull()) {
        // Missing and null leave the map empty; a list, text, number or boolean ends up here.
        r.wrongType("by_method"_L1, u"an object");
    }
    const qint64 closedBills = r.integerOr("closed_bills"_L1), voidBills = r.integerOr("void_bills"_L1),
                 averageBill = r.integerOr("average_bill"_L1), openBills = r.integerOr("open_bills"_L1),
                 openBillsTotal = r.integerOr("open_bills_total"_L1),
                 cancelledItems = r.integerOr("cancelled_items"_L1),
                 cancelledAmount = r.integerOr("cancelled_amount"_L1);
    QList<TopProduct> topProducts = r.list<TopProduct>("top_products"_L1, &TopProduct::fromJson);
    QList<WaiterStat> waiters = r.list<WaiterStat>("waiters"_L1, &WaiterStat::fromJson);
    const qint64 receivablesOpen = r.integerOr("receivables_open"_L1), collected = r.integerOr("collected_total"_L1);
    Adjustments adjustments;
    // The same object goes in again, not a nested one. A fault is carried over to this reader, so
    // bad adjustments fail the report.
    if (auto a = Adjustments::fromJson(json); a.ok())
        adjustments = std::move(a).value();
    else
        r.fail(a.error());
    std::optional<ComparePoint> compare;
    // Anything but an object counts as no comparison and raises no fault.
    if (const QJsonValue c = json.value("compare"_L1); c.isObject()) {
        const QJsonObject co = c.toObject();
        // Tested ahead of the read so that a block without dates is dropped. Once they pass, a
        // failure must come from another field and does count against the report.
        if (readReportDate(co.value("from"_L1)) && readReportDate(co.value("to"_L1))) {
            auto cp = ComparePoint::fromJson(co);
            if (cp.ok())
                compare = std::move(cp).value();
            else
                r.fail(u"\"compare\": "_s + cp.error());
        }
    }
    const QJsonValue productsValue = json.value("products"_L1);
    // Only a missing or null "products" borrows the top products; an empty list stays empty. The
    // copy has to be made before topProducts is moved from below.
    QList<TopProduct> products = (productsValue.isUndefined() || productsValue.isNull())
        ? topProducts
        : r.list<TopProduct>("products"_L1, &TopProduct::fromJson);
    const qint64 guests = r.integerOr("guests"_L1), perGuest = r.integerOr("per_guest"_L1),
                 avgTable = r.integerOr("avg_table_minutes"_L1);
    QList<HourStat> byHour = r.list<HourStat>("by_hour"_L1, &HourStat::fromJson);
    QList<CategoryStat> byCategory = r.list<CategoryStat>("by_category"_L1, &CategoryStat::fromJson);
    QList<AreaStat> byArea = r.list<AreaStat>("by_area"_L1, &AreaStat::fromJson);
    QList<PrepStat> prep = r.list<PrepStat>("prep"_L1, &PrepStat::fromJson);
    QList<CancelStat> cancelReasons = r.list<CancelStat>("cancel_reasons"_L1, &CancelStat::fromJson);
    QList<BranchStat> byBranch = r.list<BranchStat>("by_branch"_L1, &BranchStat::fromJson);
    // The order must match the constructor's 27 parameters. Many neighbours share the type qint64,
    // so a swap would compile and mix up the figures.
    return r.finish(DailyReport(std::move(date), std::move(currency), revenue, std::move(byMethod), closedBills,
                                voidBills, averageBill, openBills, openBillsTotal, cancelledItems, cancelledAmount,
                                std::move(topProducts), std::move(waiters), receivablesOpen, collected,
                                std::move(adjustments), std::move(compare), std::move(products), guests, perGuest,
                                avgTable, std::move(byHour), std::move(byCategory), std::move(byArea), std::move(prep),
                                std::move(cancelReasons), std::move(byBranch)));
}

// Works in three steps: the days are read and sorted, the range is settled, then the figures are
// read. A fault in the days is therefore the one reported when the figures are faulty too.
ReadResult<ReportResult> readReportResult(const QJsonObject &json, QDate first, QDate last)
{
    QList<ReportDay> days;
    const QJsonValue daysValue = json.value("days"_L1);
    if (!daysValue.isUndefined() && !daysValue.isNull()) {
        if (!daysValue.isArray())
            return ReadResult<ReportResult>::failure(u"ReportResult: \"days\" must be a list"_s);
        const QJsonArray list = daysValue.toArray();
        // The index in the messages is the position in the reply, counting days that were skipped.
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!list.at(i).isObject())
                return ReadResult<ReportResult>::failure(u"ReportResult: \"days\"[%1] is not an object"_s.arg(i));
            const QJsonObject day = list.at(i).toObject();
            const auto date = readReportDate(day.value("date"_L1));
            // Skipping comes before the other checks, so a bad revenue on a day without a date
            // does not fail the reply.
            if (!date)
                continue;
            const auto revenue = readReportInt(day.value("revenue"_L1));
            if (!revenue.ok())
                return ReadResult<ReportResult>::failure(u"ReportResult: \"days\"[%1].revenue: %2"_s.arg(i).arg(revenue.error()));
            // The count is checked but not stored. Null is refused here, whereas a null revenue
            // reads as 0.
            const QJsonValue bills = day.value("closed_bills"_L1);
            if (!bills.isUndefined() && !bills.isDouble())
                return ReadResult<ReportResult>::failure(u"ReportResult: \"days\"[%1].closed_bills: a number was expected"_s.arg(i));
            days.append(ReportDay(*date, revenue.value()));
        }
    }
    // Two entries for the same date are both kept, and the stable sort leaves them in the reply's
    // order.
    std::stable_sort(days.begin(), days.end(), [](const ReportDay &a, const ReportDay &b) { return a.date() < b.date(); });
    // Each end falls back on its own: a reply with just "from" takes that and the requested last
    // day.
    const QDate from = readReportDate(json.value("from"_L1)).value_or(first);
    const QDate to = readReportDate(json.value("to"_L1)).value_or(last);
    auto report = DailyReport::fromJson(json);
    if (!report.ok())
        return ReadResult<ReportResult>::failure(report.error());
    return ReportResult(from, to, std::move(report).value(), std::move(days));
}

} // namespace pelvo
