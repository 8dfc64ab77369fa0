/*
 * Computes the figures of a sales report from the stored sessions and receivables. reportFigures
 * filters by branch and period, adds each closed bill into running sums and keyed maps, and then
 * turns the maps into JSON rows. reportSummary calls it for the whole period, once for each day
 * and once for the period before, and joins the results into one document. Nothing is stored
 * between calls, so each one scans the collections again.
 */
#include "reportfigures.h"

#include "bills.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>

#include <algorithm>

namespace sandbox {

namespace {
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }

// The conversion to local time decides which day and hour a bill belongs to: 22:30 UTC at an
// offset of +3 counts as 01:30 on the next day. A missing or unreadable stamp gives an invalid
// time, which callers test for.
QDateTime stampOf(const QJsonObject &o, const char *key)
{
    return QDateTime::fromString(text(o, key), Qt::ISODateWithMs).toLocalTime();
}

// Both end days are included, and so is the exact moment of `until`. An invalid time is outside
// any period.
bool inScope(const ReportScope &scope, const QDateTime &closedAt)
{
    if (!closedAt.isValid())
        return false;
    const QDate day = closedAt.date();
    if (day < scope.from || day > scope.to)
        return false;
    return !scope.until || closedAt <= *scope.until;
}

// What the two figures mean depends on the map that holds them. ranked sorts by `b`, so the figure
// that decides the order must go there.
struct Pair {
    qint64 a = 0;
    qint64 b = 0;
};

// The fallback covers both an unknown id and a record without a name. Staff and waiter rows are
// keyed by this result, so unknown users gather in one row.
QString nameOf(SandboxState &state, const char *collection, const QString &id, const QString &fallback = QStringLiteral("—"))
{
    const QJsonObject o = state.collection(QLatin1String(collection)).value(id);
    const QString name = text(o, "name");
    return name.isEmpty() ? fallback : name;
}

// Rows of name → two figures, largest second figure first, ties by name.
template <typename Map>
QList<QPair<QString, Pair>> ranked(const Map &map)
{
    QList<QPair<QString, Pair>> rows;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        rows.append({it.key(), it.value()});
    // With Ali 30, Can 50 and Bea 50 the order is Bea, Can, Ali.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &x, const auto &y) {
        return x.second.b != y.second.b ? x.second.b > y.second.b : x.first < y.first;
    });
    return rows;
}
} // namespace

// Open bills and open receivables are reported as they stand now, whatever the period. The other
// bill figures come from sessions closed within it, and collections count by their own time.
QJsonObject reportFigures(SandboxState &state, const ReportScope &scope, const QString &currency)
{
    // Sums are kept as whole numbers, so the averages at the end drop their fraction.
    qint64 gross = 0, comps = 0, discounts = 0, serviceCharges = 0, writeoffs = 0, tips = 0, revenue = 0;
    qint64 cancelledItems = 0, cancelledAmount = 0, guests = 0, tableMinutes = 0, openTotal = 0;
    int closed = 0, voided = 0, open = 0;
    QHash<QString, qint64> byMethod;
    // These methods appear in the output even when unused; payments by another method are gathered
    // under "other".
    static const QStringList methods{QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("meal_voucher"),
                                     QStringLiteral("on_account")};
    struct Product {
        QString name, category;
        qint64 quantity = 0, revenue = 0;
    };
    // QMap keeps its keys sorted, so the rows come out in the same order on each run.
    QMap<QString, Product> products;
    QMap<QString, Pair> waiters, categories, areas, branches, cancelReasons;
    QMap<QString, Pair> prep; // station → (items, total minutes)
    QMap<QPair<QString, QString>, Pair> byReason; // (kind, reason) → (count, amount)
    struct Staff {
        qint64 discounts = 0, comps = 0, writeoffs = 0, tips = 0;
    };
    QMap<QString, Staff> byStaff;
    QMap<QPair<int, int>, Pair> byHour; // (weekday, hour) → (bills, revenue)

    for (const QJsonObject &s : state.collection(QStringLiteral("sessions")).all()) {
        const QString branchId = text(s, "branch_id");
        if (!scope.branchIds.contains(branchId))
            continue;
        const QString status = text(s, "status");
        const BillFigures f = billFigures(s);
        // This comes before the period test, so an open bill counts in any period asked for.
        if (status == QLatin1String("open")) {
            ++open;
            openTotal += f.total;
            continue;
        }
        const QDateTime closedAt = stampOf(s, "closed_at");
        // A void bill needs a closing time in the period too, or it is not counted.
        if (!inScope(scope, closedAt))
            continue;
        if (status == QLatin1String("void")) {
            ++voided;
            continue;
        }
        // Any status other than "open" and "void" is treated as closed from here on.
        ++closed;
        const qint64 writeoff = s.value(QStringLiteral("writeoff")).toInteger();
        const qint64 tip = s.value(QStringLiteral("tip")).toInteger();
        // A total of 1000 with a write-off of 200 gives a revenue of 800. The tip is summed on its
        // own and does not enter this figure.
        const qint64 billRevenue = f.total - writeoff;
        gross += f.subtotal;
        comps += f.compTotal;
        discounts += f.discountTotal;
        serviceCharges += f.serviceCharge;
        writeoffs += writeoff;
        tips += tip;
        revenue += billRevenue;
        guests += s.value(QStringLiteral("guest_count")).toInteger();
        const QDateTime openedAt = stampOf(s, "opened_at");
        // Each stay is cut to whole minutes, so 59 minutes 59 seconds adds 59. A bill without a
        // readable opening time adds none but still counts in the average.
        if (openedAt.isValid())
            tableMinutes += openedAt.secsTo(closedAt) / 60;
        for (const auto &v : s.value(QStringLiteral("payments")).toArray()) {
            const QJsonObject p = v.toObject();
            const QString method = methods.contains(text(p, "method")) ? text(p, "method") : QStringLiteral("other");
            byMethod[method] += p.value(QStringLiteral("amount")).toInteger();
        }
        // Payments hold the amount handed over, so the change is taken back out of cash: 1000 paid
        // with 150 change leaves 850.
        byMethod[QStringLiteral("cash")] -= s.value(QStringLiteral("change")).toInteger();

        // The closer stands in below for adjustments without an author and receives the tip;
        // without one recorded, the opener takes that place.
        const QString closer = text(s, "closed_by").isEmpty() ? text(s, "opened_by") : text(s, "closed_by");
        for (const auto &v : s.value(QStringLiteral("adjustments")).toArray()) {
            const QJsonObject a = v.toObject();
            const QString kind = text(a, "kind");
            const qint64 amount = a.value(QStringLiteral("amount")).toInteger();
            // Each kind counts here under its reason, while the staff sums below know only three
            // kinds.
            Pair &r = byReason[{kind, text(a, "reason")}];
            ++r.a;
            r.b += amount;
            const QString by = text(a, "created_by").isEmpty() ? closer : text(a, "created_by");
            Staff &st = byStaff[nameOf(state, "users", by)];
            if (kind == QLatin1String("discount"))
                st.discounts += amount;
            else if (kind == QLatin1String("comp"))
                st.comps += amount;
            else if (kind == QLatin1String("writeoff"))
                st.writeoffs += amount;
        }
        // The test avoids a staff row of zeros for someone who only closed a bill without a tip.
        if (tip > 0)
            byStaff[nameOf(state, "users", closer)].tips += tip;
        // A write-off can stand on the bill without an adjustment of that kind. Then it is booked
        // here under an empty reason: 200 adds one entry of 200. When an adjustment exists, the
        // loop above has already counted it, and `recorded` prevents a second booking.
        if (writeoff > 0) {
            bool recorded = false;
            for (const auto &v : s.value(QStringLiteral("adjustments")).toArray())
                recorded = recorded || text(v.toObject(), "kind") == QLatin1String("writeoff");
            if (!recorded) {
                Pair &r = byReason[{QStringLiteral("writeoff"), QString()}];
                ++r.a;
                r.b += writeoff;
                byStaff[nameOf(state, "users", closer)].writeoffs += writeoff;
            }
        }

        for (const auto &v : s.value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = v.toObject();
            const qint64 quantity = item.value(QStringLiteral("quantity")).toInteger();
            // Line totals are quantity times unit price, before comps, discounts and write-offs.
            // The product, waiter and category revenues built from them therefore need not add up
            // to the report's revenue.
            const qint64 lineTotal = quantity * item.value(QStringLiteral("unit_price")).toInteger();
            // Cancelled lines go only into the cancel figures; `continue` keeps them out of the
            // sales and preparation rows.
            if (text(item, "status") == QLatin1String("cancelled")) {
                cancelledItems += quantity;
                cancelledAmount += lineTotal;
                Pair &c = cancelReasons[text(item, "cancel_reason")];
                c.a += quantity;
                c.b += lineTotal;
                continue;
            }
            const QJsonObject product = state.collection(QStringLiteral("products")).value(text(item, "product_id"));
            const QJsonObject category = state.collection(QStringLiteral("categories")).value(text(product, "category_id"));
            // Lines without a product id are grouped by their name instead.
            const QString productKey = text(item, "product_id").isEmpty() ? text(item, "product_name") : text(item, "product_id");
            Product &p = products[productKey];
            // The name comes from the bill line, so when lines of one product carry different
            // names, the last one read is shown.
            p.name = text(item, "product_name").isEmpty() ? QStringLiteral("—") : text(item, "product_name");
            p.category = text(category, "name");
            p.quantity += quantity;
            p.revenue += lineTotal;
            Pair &w = waiters[nameOf(state, "users", text(item, "waiter_id"))];
            w.a += quantity;
            w.b += lineTotal;
            // Lines without a category name share one dash row here, while their product row keeps
            // an empty category.
            Pair &c = categories[text(category, "name").isEmpty() ? QStringLiteral("—") : text(category, "name")];
            c.a += quantity;
            c.b += lineTotal;
            const QDateTime created = stampOf(item, "created_at");
            const QDateTime ready = stampOf(item, "ready_at");
            const QString station = text(category, "station");
            // A line counts only when both times are readable and its category has a station other
            // than "none".
            if (created.isValid() && ready.isValid() && !station.isEmpty() && station != QLatin1String("none")) {
                // Items as the waiters count them: a line of two is two dishes.
                Pair &pr = prep[station];
                pr.a += quantity;
                // Minutes are weighted by quantity to match the item count. Two dishes ready after
                // 7 minutes 30 seconds add 2 × 7 = 14 minutes, and 14 / 2 gives an average of 7.
                pr.b += quantity * (created.secsTo(ready) / 60);
            }
        }
        const QJsonObject table = state.collection(QStringLiteral("tables")).value(text(s, "table_id"));
        // Bills whose table is unknown or has no area share the row with the empty key.
        Pair &area = areas[text(table, "area")];
        ++area.a;
        area.b += billRevenue;
        Pair &branch = branches[branchId];
        ++branch.a;
        branch.b += billRevenue;
        // Qt numbers the weekdays from 1 for Monday to 7 for Sunday; day and hour are local, as
        // stampOf converts them.
        Pair &hour = byHour[{closedAt.date().dayOfWeek(), closedAt.time().hour()}];
        ++hour.a;
        hour.b += billRevenue;
    }

    qint64 receivablesOpen = 0, collected = 0;
    for (const QJsonObject &r : state.collection(QStringLiteral("receivables")).all()) {
        if (!scope.branchIds.contains(text(r, "branch_id")))
            continue;
        // Only open receivables add to the outstanding sum, but the loop below reads collections
        // whatever the status, so money from a settled one still counts.
        if (text(r, "status") == QLatin1String("open"))
            receivablesOpen += r.value(QStringLiteral("outstanding")).toInteger();
        // Each collection is placed by its own time, so a part payment falls into the period in
        // which it was made.
        for (const auto &v : r.value(QStringLiteral("collections")).toArray())
            if (inScope(scope, stampOf(v.toObject(), "created_at")))
                collected += v.toObject().value(QStringLiteral("amount")).toInteger();
    }

    QJsonObject methodsOut;
    // value() gives 0 for a method that was not used, so the known methods are present in each
    // report.
    for (const QString &m : methods)
        methodsOut.insert(m, byMethod.value(m));
    if (byMethod.contains(QStringLiteral("other")))
        methodsOut.insert(QStringLiteral("other"), byMethod.value(QStringLiteral("other")));

    QList<Product> productRows = products.values();
    std::stable_sort(productRows.begin(), productRows.end(), [](const Product &x, const Product &y) {
        return x.revenue != y.revenue ? x.revenue > y.revenue : x.name < y.name;
    });
    QJsonArray productsOut, topOut;
    for (const Product &p : productRows) {
        const QJsonObject row{{QStringLiteral("name"), p.name}, {QStringLiteral("category"), p.category},
                              {QStringLiteral("quantity"), p.quantity}, {QStringLiteral("revenue"), p.revenue}};
        productsOut.append(row);
        // The rows are already sorted by revenue, so the first five are the top products.
        if (topOut.size() < 5)
            topOut.append(row);
    }
    // The key names are parameters because the sections name the same two figures differently,
    // such as "items" for waiters and "bills" for areas.
    auto pairRows = [](const QMap<QString, Pair> &map, const char *nameKey, const char *aKey, const char *bKey) {
        QJsonArray out;
        for (const auto &[name, v] : ranked(map))
            out.append(QJsonObject{{QLatin1String(nameKey), name}, {QLatin1String(aKey), v.a}, {QLatin1String(bKey), v.b}});
        return out;
    };
    QJsonArray reasonsOut;
    // The map order sorts these rows by kind and then by reason, not by amount.
    for (auto it = byReason.cbegin(); it != byReason.cend(); ++it)
        reasonsOut.append(QJsonObject{{QStringLiteral("kind"), it.key().first}, {QStringLiteral("reason"), it.key().second},
                                      {QStringLiteral("count"), it.value().a}, {QStringLiteral("amount"), it.value().b}});
    QJsonArray staffOut;
    for (auto it = byStaff.cbegin(); it != byStaff.cend(); ++it)
        staffOut.append(QJsonObject{{QStringLiteral("name"), it.key()}, {QStringLiteral("discounts"), it.value().discounts},
                                    {QStringLiteral("comps"), it.value().comps}, {QStringLiteral("writeoffs"), it.value().writeoffs},
                                    {QStringLiteral("tips"), it.value().tips}});
    QJsonArray hourOut;
    for (auto it = byHour.cbegin(); it != byHour.cend(); ++it)
        hourOut.append(QJsonObject{{QStringLiteral("weekday"), it.key().first}, {QStringLiteral("hour"), it.key().second},
                                   {QStringLiteral("revenue"), it.value().b}, {QStringLiteral("bills"), it.value().a}});
    QJsonArray prepOut;
    // The total minutes are divided only here. The test for zero covers a station whose lines all
    // had a quantity of 0.
    for (auto it = prep.cbegin(); it != prep.cend(); ++it)
        prepOut.append(QJsonObject{{QStringLiteral("station"), it.key()}, {QStringLiteral("items"), it.value().a},
                                   {QStringLiteral("avg_minutes"), it.value().a ? it.value().b / it.value().a : 0}});
    QJsonArray branchOut;
    // Branch rows appear only when the scope covers all branches; otherwise the list is empty. The
    // loop follows the scope rather than the map, so a branch without bills still gets a row of
    // zeros.
    if (scope.allBranches)
        for (const QString &id : scope.branchIds) {
            const Pair v = branches.value(id);
            branchOut.append(QJsonObject{{QStringLiteral("name"), nameOf(state, "branches", id)},
                                         {QStringLiteral("bills"), v.a}, {QStringLiteral("revenue"), v.b}});
        }
    QJsonArray cancelOut;
    for (const auto &[reason, v] : ranked(cancelReasons))
        cancelOut.append(QJsonObject{{QStringLiteral("reason"), reason}, {QStringLiteral("quantity"), v.a}, {QStringLiteral("amount"), v.b}});

    // "revenue" and "net_revenue" carry the same number. Averages are whole-number divisions, so
    // 1000 over 3 bills gives 333, and each is 0 when there is nothing to divide by. "date" is the
    // first day of the period.
    return {{QStringLiteral("date"), scope.from.toString(Qt::ISODate)},
            {QStringLiteral("currency"), currency},
            {QStringLiteral("revenue"), revenue},
            {QStringLiteral("net_revenue"), revenue},
            {QStringLiteral("gross_sales"), gross},
            {QStringLiteral("comps"), comps},
            {QStringLiteral("discounts"), discounts},
            {QStringLiteral("service_charges"), serviceCharges},
            {QStringLiteral("writeoffs"), writeoffs},
            {QStringLiteral("tips"), tips},
            {QStringLiteral("by_method"), methodsOut},
            {QStringLiteral("closed_bills"), closed},
            {QStringLiteral("void_bills"), voided},
            {QStringLiteral("average_bill"), closed ? revenue / closed : 0},
            {QStringLiteral("open_bills"), open},
            {QStringLiteral("open_bills_total"), openTotal},
            {QStringLiteral("cancelled_items"), cancelledItems},
            {QStringLiteral("cancelled_amount"), cancelledAmount},
            {QStringLiteral("receivables_open"), receivablesOpen},
            {QStringLiteral("collected_total"), collected},
            {QStringLiteral("guests"), guests},
            {QStringLiteral("per_guest"), guests ? revenue / guests : 0},
            {QStringLiteral("avg_table_minutes"), closed ? tableMinutes / closed : 0},
            {QStringLiteral("products"), productsOut},
            {QStringLiteral("top_products"), topOut},
            {QStringLiteral("waiters"), pairRows(waiters, "name", "items", "revenue")},
            {QStringLiteral("adjustments_by_reason"), reasonsOut},
            {QStringLiteral("adjustments_by_staff"), staffOut},
            {QStringLiteral("by_hour"), hourOut},
            {QStringLiteral("by_category"), pairRows(categories, "name", "quantity", "revenue")},
            {QStringLiteral("by_area"), pairRows(areas, "area", "bills", "revenue")},
            {QStringLiteral("prep"), prepOut},
            {QStringLiteral("cancel_reasons"), cancelOut},
            {QStringLiteral("by_branch"), branchOut}};
}

// A period of seven days runs reportFigures nine times: once for the whole, seven times for the
// days and once for the period before.
QJsonObject reportSummary(SandboxState &state, const ReportScope &asked, const QString &currency)
{
    // A period still going has everything closed so far; only the one before stops at this time.
    ReportScope scope = asked;
    // Clearing it on the copy leaves `asked` intact, whose time is needed again for the
    // comparison.
    scope.until.reset();
    QJsonObject out = reportFigures(state, scope, currency);
    out.insert(QStringLiteral("from"), scope.from.toString(Qt::ISODate));
    out.insert(QStringLiteral("to"), scope.to.toString(Qt::ISODate));
    QJsonArray days;
    // Both ends are included, and a day without bills gets a row of zeros. If `from` lies after
    // `to`, the list stays empty.
    for (QDate day = scope.from; day <= scope.to; day = day.addDays(1)) {
        ReportScope one = scope;
        one.from = one.to = day;
        const QJsonObject f = reportFigures(state, one, currency);
        days.append(QJsonObject{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                                {QStringLiteral("revenue"), f.value(QStringLiteral("revenue"))},
                                {QStringLiteral("closed_bills"), f.value(QStringLiteral("closed_bills"))}});
    }
    out.insert(QStringLiteral("days"), days);

    // The period just before, as long; up to the same time of day when this one is still going.
    const qint64 length = scope.from.daysTo(scope.to) + 1;
    // For the 8th to the 14th the length is 7, so the comparison runs from the 1st to the 7th. A
    // single day has length 1 and is compared with the day before.
    ReportScope before = scope;
    before.from = scope.from.addDays(-length);
    before.to = scope.to.addDays(-length);
    // Only the time of day is taken from `until`; the date is the last day of the earlier period.
    // A report asked for up to 15:30 is thus compared with bills closed up to 15:30 on that day,
    // and earlier days count in full.
    if (asked.until)
        before.until = QDateTime(before.to, asked.until->time(), Qt::LocalTime);
    const QJsonObject prev = reportFigures(state, before, currency);
    QJsonObject compare{{QStringLiteral("from"), before.from.toString(Qt::ISODate)},
                        {QStringLiteral("to"), before.to.toString(Qt::ISODate)}};
    // Only these figures are carried over from the earlier period; its rows are dropped.
    for (const char *key : {"revenue", "net_revenue", "closed_bills", "average_bill", "guests"})
        compare.insert(QLatin1String(key), prev.value(QLatin1String(key)));
    // Present only when the earlier period was cut short, so a reader can tell which kind of
    // comparison this is.
    if (asked.until)
        compare.insert(QStringLiteral("until"), asked.until->time().toString(QStringLiteral("HH:mm")));
    out.insert(QStringLiteral("compare"), compare);
    return out;
}

} // namespace sandbox
