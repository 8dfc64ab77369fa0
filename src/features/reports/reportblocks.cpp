/*
 * Turns a daily report into maps and lists of finished texts for the report screens. Each block
 * method fills one map, and all of them draw on the same small helpers for bars, lines, badges,
 * money and translations, so a figure reads the same wherever it appears. The methods are const
 * and keep nothing between calls. The string keys of the maps are the contract with the screens: a
 * key renamed here alone still compiles, but its reader finds nothing. An empty text, map or list
 * stands for a part that has nothing to show.
 */
#include "reportblocks.h"

#include "format/datetext.h"
#include "format/money.h"
#include "i18n/translator.h"
#include "reportsections.h"
#include "reportsviewmodel.h"

namespace pelvo {

using namespace Qt::StringLiterals;

QString ReportBlockBuilder::t(const QString &key, const QVariantMap &args) const
{
    if (m_translator)
        return m_translator->t(key, args);
    // Without a translator the key serves as the text and still gets its arguments filled in.
    return Translator::fill(key, args);
}

QString ReportBlockBuilder::money(qint64 amount) const
{
    return formatMoney(m_container, amount, m_currency);
}

namespace {
QVariantMap shareBar(const QString &label, const QString &sublabel, const QString &value, qint64 percent,
                     const QString &colour = QString())
{
    // The percent is passed on as it is, while fill is held between 0 and 1 so a bar cannot leave
    // its track: 40 gives 0.4, 125 gives 1.0 and -5 gives 0.0.
    return {{u"label"_s, label}, {u"sublabel"_s, sublabel}, {u"value"_s, value},
            {u"percent"_s, percent}, {u"fill"_s, std::clamp(double(percent) / 100.0, 0.0, 1.0)}, {u"colour"_s, colour}};
}
QVariantMap line(const QString &label, const QString &value, const QString &style = QString())
{
    return {{u"label"_s, label}, {u"value"_s, value}, {u"style"_s, style}};
}
} // namespace

QString ReportBlockBuilder::adjustmentKindText(const QString &kind) const
{
    if (kind == "discount"_L1)
        return t(u"reports.kind_discount"_s);
    if (kind == "comp"_L1)
        return t(u"reports.kind_comp"_s);
    if (kind == "writeoff"_L1)
        return t(u"reports.kind_writeoff"_s);
    // An unknown kind is shown as it came, so its line is not lost for want of a translation.
    return kind;
}

QString ReportBlockBuilder::stationText(const QString &station) const
{
    if (station == "kitchen"_L1)
        return t(u"reports.station_kitchen"_s);
    if (station == "bar"_L1)
        return t(u"reports.station_bar"_s);
    // Stations other than these two keep the name they came with.
    return station;
}

QVariant ReportBlockBuilder::badge(qint64 current, std::optional<qint64> previous) const
{
    // An empty map means no badge; overview() tests for exactly that before it writes the
    // comparison text.
    if (!previous)
        return QVariantMap();
    const auto p = percentChange(current, *previous);
    if (!p)
        return QVariantMap();
    // The arrow and the label carry the direction, so the number goes without its sign: -12 gives
    // "▼ " and a text made from 12.
    const QString n = QString::number(std::abs(*p));
    const QString percent = t(u"reports.percent"_s, {{u"n"_s, n}});
    if (*p > 0)
        return QVariantMap{{u"text"_s, u"▲ "_s + percent}, {u"kind"_s, u"up"_s}, {u"label"_s, t(u"reports.change_up"_s, {{u"n"_s, n}})}};
    if (*p < 0)
        return QVariantMap{{u"text"_s, u"▼ "_s + percent}, {u"kind"_s, u"down"_s}, {u"label"_s, t(u"reports.change_down"_s, {{u"n"_s, n}})}};
    // No change still makes a badge, and so the comparison text stays visible at 0 percent.
    return QVariantMap{{u"text"_s, u"= "_s + percent}, {u"kind"_s, u"flat"_s}, {u"label"_s, t(u"reports.change_flat"_s)}};
}

namespace {
// The previous period's figure, none without a comparison.
template <typename Getter>
std::optional<qint64> previousOf(const DailyReport &r, Getter getter)
{
    // The getter runs only on a real comparison, which keeps a missing period apart from a
    // previous figure of 0.
    const auto compare = r.compare();
    if (!compare)
        return std::nullopt;
    return getter(*compare);
}
} // namespace

QString ReportBlockBuilder::compareText(const DailyReport &r, bool hasBadge) const
{
    const auto compare = r.compare();
    // A comparison can exist without a badge, when percentChange() gives no result; the text is
    // then left out along with it.
    if (!compare || !hasBadge)
        return {};
    const QString range = formatReportRange(compare->from(), compare->to()) + u" · "_s + money(compare->revenue());
    return compare->until() ? t(u"reports.vs_previous_until"_s, {{u"range"_s, range}, {u"time"_s, *compare->until()}})
                            : t(u"reports.vs_previous"_s, {{u"range"_s, range}});
}

void ReportBlockBuilder::addMethodMix(QVariantMap &o, const DailyReport &r) const
{
    // Only amounts above zero form the base, so the segments drawn add up to 1. Example: cash
    // 6000, card 4000 and another method at -1000 give a base of 10000, segments of 0.6 and 0.4,
    // and none for the third. Counting the -1000 would make the base 9000 and the bar longer than
    // its track.
    qint64 positive = 0;
    for (const PaymentMethod &m : paymentMethods())
        positive += std::max<qint64>(0, r.byMethod().value(QString::fromLatin1(m.key), 0));
    QVariantList segments, legend;
    for (const PaymentMethod &m : paymentMethods()) {
        const qint64 amount = r.byMethod().value(QString::fromLatin1(m.key), 0);
        const QString colour = QString::fromLatin1(m.colour);
        // The bar also needs revenue above zero; the legend below does not.
        if (r.revenue() > 0 && positive > 0 && amount > 0)
            segments.append(QVariantMap{{u"fraction"_s, double(amount) / double(positive)}, {u"colour"_s, colour}});
        // Cash and card keep their place in the legend at zero, the other methods appear only with
        // an amount.
        const bool always = qstrcmp(m.key, "cash") == 0 || qstrcmp(m.key, "card") == 0;
        if (always || amount > 0)
            legend.append(QVariantMap{{u"label"_s, t(QString::fromLatin1(m.labelKey))}, {u"amount"_s, money(amount)},
                                      {u"colour"_s, colour}, {u"key"_s, QString::fromLatin1(m.key)}});
    }
    o[u"segments"_s] = segments;
    o[u"legend"_s] = legend;
}

void ReportBlockBuilder::addAdjustments(QVariantMap &o, const Adjustments &a) const
{
    // One figure above zero is enough to show the section. Without one, the reasons are left out
    // too, while net and tips are still filled in below.
    const bool showAdjustments = a.discounts() > 0 || a.comps() > 0 || a.writeoffs() > 0 || a.serviceCharges() > 0 || a.tips() > 0;
    QVariantList adjustLines, reasonLines;
    if (showAdjustments) {
        // U+2212 is the real minus sign, not the hyphen.
        const QString minus = QString(QChar(0x2212));
        adjustLines.append(line(t(u"reports.gross_sales"_s), money(a.grossSales())));
        if (a.discounts() > 0)
            adjustLines.append(line(t(u"reports.discounts"_s), minus + money(a.discounts())));
        if (a.comps() > 0)
            adjustLines.append(line(t(u"reports.comps"_s), minus + money(a.comps())));
        if (a.writeoffs() > 0)
            adjustLines.append(line(t(u"reports.writeoffs"_s), minus + money(a.writeoffs())));
        if (a.serviceCharges() > 0)
            adjustLines.append(line(t(u"reports.service_charges"_s), u"+"_s + money(a.serviceCharges())));
        for (const ReasonStat &s : a.byReason()) {
            // "auto" is a code and gets a translated text; other reasons are shown as they were
            // recorded.
            const QString reason = s.reason() == "auto"_L1 ? t(u"reports.auto_rounding"_s) : s.reason();
            reasonLines.append(line(adjustmentKindText(s.kind()) + u" · "_s + reason + u" ×"_s + QString::number(s.count()),
                                    money(s.amount()), u"muted"_s));
        }
    }
    o[u"showAdjustments"_s] = showAdjustments;
    o[u"adjustLines"_s] = adjustLines;
    // The net is the report's own figure, not a sum of the lines above, so a line added here does
    // not change it.
    o[u"net"_s] = money(a.netRevenue());
    o[u"tips"_s] = a.tips() > 0 ? money(a.tips()) : QString();
    o[u"reasonLines"_s] = reasonLines;
}

QVariantList ReportBlockBuilder::branchBars(const DailyReport &r) const
{
    QVariantList branches;
    // A single branch would only repeat the report's total in one bar.
    if (r.byBranch().size() <= 1)
        return branches;
    // The shares are taken from the sum of the branches listed, so they relate to the bars shown
    // and not to the report's revenue.
    qint64 total = 0;
    for (const BranchStat &b : r.byBranch())
        total += b.revenue();
    for (const BranchStat &b : r.byBranch())
        branches.append(shareBar(b.name(), t(u"reports.area_bills"_s, {{u"n"_s, b.bills()}}), money(b.revenue()),
                                 sharePercent(b.revenue(), total)));
    return branches;
}

QVariantList ReportBlockBuilder::tiles(const DailyReport &r) const
{
    auto tile = [](const QString &label, const QString &value, const QString &secondary, const QVariant &b) {
        return QVariantMap{{u"label"_s, label}, {u"value"_s, value}, {u"secondary"_s, secondary}, {u"badge"_s, b}};
    };
    QVariantList tiles;
    // Tiles come in pairs, one pair to a row. Wrapping the pair in a QVariant keeps it as one
    // entry; a bare QVariantList would be joined to the outer list and the tiles would lose their
    // rows.
    tiles.append(QVariant(QVariantList{
        tile(t(u"reports.bills"_s), QString::number(r.closedBills()), QString(),
             badge(r.closedBills(), previousOf(r, [](const ComparePoint &c) { return c.closedBills(); }))),
        tile(t(u"reports.average_bill"_s), money(r.averageBill()), QString(),
             badge(r.averageBill(), previousOf(r, [](const ComparePoint &c) { return c.averageBill(); })))}));
    // The row is dropped when no guests were counted, as an average per guest has no meaning then.
    if (r.guests() > 0)
        tiles.append(QVariant(QVariantList{
            tile(t(u"reports.guests"_s), QString::number(r.guests()), QString(),
                 badge(r.guests(), previousOf(r, [](const ComparePoint &c) { return c.guests(); }))),
            tile(t(u"reports.per_guest"_s), money(r.perGuest()), QString(), QVariantMap())}));
    // These two figures have no previous value to compare, so their badges are empty. A table time
    // under one minute shows a dash instead of a zero.
    tiles.append(QVariant(QVariantList{
        tile(t(u"reports.open"_s), QString::number(r.openBills()), money(r.openBillsTotal()), QVariantMap()),
        tile(t(u"reports.table_time"_s),
             r.avgTableMinutes() < 1 ? QString(QChar(0x2014)) : t(u"reports.minutes"_s, {{u"n"_s, r.avgTableMinutes()}}),
             QString(), QVariantMap())}));
    return tiles;
}

QVariantMap ReportBlockBuilder::overview(const ReportResult &result) const
{
    const DailyReport &r = result.report();
    QVariantMap o;
    o[u"revenue"_s] = money(r.revenue());
    // Worked out before the comparison text, which depends on whether this badge exists.
    const QVariant revenueBadge = badge(r.revenue(), previousOf(r, [](const ComparePoint &c) { return c.revenue(); }));
    o[u"badge"_s] = revenueBadge;
    o[u"compareText"_s] = compareText(r, !revenueBadge.toMap().isEmpty());
    addMethodMix(o, r);
    o[u"receivables"_s] = r.receivablesOpen() > 0 ? money(r.receivablesOpen()) : QString();
    addAdjustments(o, r.adjustments());
    // The chart is for a range of several days; when it starts and ends on the same date it is
    // switched off.
    o[u"showChart"_s] = result.from() != result.to();
    o[u"branches"_s] = branchBars(r);
    o[u"tiles"_s] = tiles(r);
    return o;
}

QVariantMap ReportBlockBuilder::products(const DailyReport &r, const QString &query, bool showAll) const
{
    QVariantMap p;
    QVariantList categories;
    // The categories are shares of their own sum, and the search text below does not affect them.
    qint64 total = 0;
    for (const CategoryStat &c : r.byCategory())
        total += c.revenue();
    for (const CategoryStat &c : r.byCategory())
        categories.append(shareBar(c.name(), QString::number(c.quantity()) + u" ×"_s, money(c.revenue()),
                                   sharePercent(c.revenue(), total)));
    p[u"categories"_s] = categories;
    p[u"hasProducts"_s] = !r.products().isEmpty();
    const QList<TopProduct> filtered = filterProducts(r.products(), query);
    const bool queryEmpty = query.isEmpty();
    QVariantList rows;
    for (qsizetype i = 0; i < filtered.size(); ++i) {
        // The cut to ten applies only to the folded list without a search; a search shows its
        // matches in full. With 25 rows, that means 10 when folded and 25 when opened.
        if (!showAll && queryEmpty && i >= 10)
            break;
        const TopProduct &t0 = filtered.at(i);
        rows.append(QVariantMap{{u"name"_s, t0.name()}, {u"detail"_s, t0.category()},
                                {u"quantity"_s, QString::number(t0.quantity()) + u" ×"_s}, {u"amount"_s, money(t0.revenue())}});
    }
    p[u"rows"_s] = rows;
    // Tells a period without sales from a search that found nothing.
    p[u"emptyText"_s] = r.products().isEmpty() ? t(u"reports.no_sales"_s) : t(u"reports.no_match"_s);
    // Stays while the list is open, so it can be folded again. With exactly 10 rows nothing is
    // hidden and the button is left out.
    const bool button = queryEmpty && filtered.size() > 10;
    p[u"showAllVisible"_s] = button;
    p[u"showAllLabel"_s] = showAll ? t(u"reports.show_less"_s)
                                             : t(u"reports.show_all"_s, {{u"n"_s, r.products().size()}});
    return p;
}

QVariantMap ReportBlockBuilder::staff(const DailyReport &r) const
{
    QVariantMap s;
    QVariantList waiters;
    // The rows carry the same four keys as the product rows, with the detail left empty.
    for (const WaiterStat &w : r.waiters())
        waiters.append(QVariantMap{{u"name"_s, w.name()}, {u"detail"_s, QString()},
                                   {u"quantity"_s, t(u"reports.waiter_items"_s, {{u"n"_s, w.items()}})},
                                   {u"amount"_s, money(w.revenue())}});
    s[u"waiters"_s] = waiters;
    s[u"emptyText"_s] = t(u"reports.no_sales"_s);
    QVariantList lines;
    // A person with no figure above zero still gets a line, with an empty value.
    for (const StaffAdjustStat &a : r.adjustments().byStaff()) {
        QStringList parts;
        if (a.discounts() > 0)
            parts.append(t(u"reports.discounts"_s) + u' ' + money(a.discounts()));
        if (a.comps() > 0)
            parts.append(t(u"reports.comps"_s) + u' ' + money(a.comps()));
        if (a.writeoffs() > 0)
            parts.append(t(u"reports.writeoffs"_s) + u' ' + money(a.writeoffs()));
        if (a.tips() > 0)
            parts.append(t(u"reports.tips"_s) + u' ' + money(a.tips()));
        lines.append(line(a.name(), parts.join(u" · "_s)));
    }
    s[u"adjustLines"_s] = lines;
    return s;
}

QVariantMap ReportBlockBuilder::hours(const DailyReport &r) const
{
    QVariantMap h;
    h[u"hasHours"_s] = !r.byHour().isEmpty();
    h[u"hint"_s] = t(u"reports.heat_hint"_s);

    // One pass finds both the total for the shares and whether an area has a name, because both
    // must be known before the first bar is made.
    bool namedArea = false;
    qint64 areaTotal = 0;
    for (const AreaStat &a : r.byArea()) {
        namedArea = namedArea || !a.area().isEmpty();
        areaTotal += a.revenue();
    }
    QVariantList areas;
    // A single area without a name is left out, since its bar would say nothing about where guests
    // sat. A single named one is shown, and an unnamed one among several gets the default name.
    if (r.byArea().size() > 1 || namedArea)
        for (const AreaStat &a : r.byArea())
            areas.append(shareBar(a.area().isEmpty() ? t(u"floor.default_area"_s) : a.area(),
                                  t(u"reports.area_bills"_s, {{u"n"_s, a.bills()}}), money(a.revenue()),
                                  sharePercent(a.revenue(), areaTotal)));
    h[u"areas"_s] = areas;
    QVariantList prep;
    for (const PrepStat &p : r.prep())
        prep.append(line(stationText(p.station()),
                         t(u"reports.prep_value"_s, {{u"n"_s, p.avgMinutes()}, {u"items"_s, p.items()}})));
    h[u"prep"_s] = prep;
    return h;
}


QVariantMap ReportBlockBuilder::payments(const DailyReport &r) const
{
    QVariantMap p;
    // The same base as in addMethodMix(): a negative amount counts as 0 and does not shrink the
    // others' shares.
    qint64 sum = 0;
    for (const PaymentMethod &m : paymentMethods())
        sum += std::max<qint64>(0, r.byMethod().value(QString::fromLatin1(m.key), 0));
    QVariantList bars;
    for (const PaymentMethod &m : paymentMethods()) {
        const qint64 amount = r.byMethod().value(QString::fromLatin1(m.key), 0);
        // Unlike the legend of the overview, this list drops cash and card too when they have no
        // amount.
        if (amount > 0)
            bars.append(shareBar(t(QString::fromLatin1(m.labelKey)), QString(), money(amount), sharePercent(amount, sum),
                                 QString::fromLatin1(m.colour)));
    }
    p[u"bars"_s] = bars;
    // True also when the methods have only zero or negative amounts: cash at -500 and card at 0
    // give a sum of 0, and then there are no bars either.
    p[u"noSales"_s] = sum == 0;
    p[u"collected"_s] = r.collectedTotal() > 0 ? money(r.collectedTotal()) : QString();
    // Shown even at zero, whereas the collected total above turns into an empty text.
    p[u"cancelled"_s] = QString::number(r.cancelledItems()) + u" × · "_s + money(r.cancelledAmount());
    p[u"voidBills"_s] = QString::number(r.voidBills());
    QVariantList reasons;
    // A cancellation recorded without a reason gets a text of its own, so its line is not left
    // without a label.
    for (const CancelStat &c : r.cancelReasons())
        reasons.append(line(c.reason().isEmpty() ? t(u"reports.cancel_no_reason"_s) : c.reason(),
                            QString::number(c.quantity()) + u" × · "_s + money(c.amount()), u"muted"_s));
    p[u"cancelLines"_s] = reasons;
    return p;
}

} // namespace pelvo
