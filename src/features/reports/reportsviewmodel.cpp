#include "reportsviewmodel.h"

#include "config/remoteconfignotifier.h"
#include "container/appcontainer.h"
#include "format/datetext.h"
#include "format/money.h"
#include "platform/filesaver.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchnotifier.h"
#include "repositories/reports/reportsrepository.h"
#include "reportfilternotifier.h"
#include "reportholder.h"
#include "reportsections.h"
#include "reportsservices.h"

#include <QQmlEngine>

namespace pelvo {

using namespace Qt::StringLiterals;

QString formatReportRange(QDate first, QDate last, const QString &skeleton)
{
    const QString a = formatDateSkeleton(first, skeleton);
    if (first == last)
        return a;
    return a + u" \u2013 "_s + formatDateSkeleton(last, skeleton);
}

ReportsViewModel::ReportsViewModel(QObject *parent)
    : QObject(parent)
{
}

ReportsViewModel::ReportsViewModel(AppContainer *container, QObject *parent)
    : QObject(parent)
{
    attach(container);
}

ReportsViewModel::~ReportsViewModel()
{
    if (m_holder)
        m_holder->unwatch();
}

void ReportsViewModel::componentComplete()
{
    if (!m_container)
        attach(AppContainer::of(qmlEngine(this)));
}

void ReportsViewModel::attach(AppContainer *container)
{
    m_container = container;
    if (!container)
        return;
    m_services = ReportsServices::of(container);
    m_holder = m_services->report();
    m_holder->watch();
    connect(m_holder, &StateHolder::dataChanged, this, &ReportsViewModel::rebuild);
    connect(m_holder, &StateHolder::statusChanged, this, &ReportsViewModel::rebuild);
    connect(m_holder, &StateHolder::refreshingChanged, this, &ReportsViewModel::rebuild);
    connect(m_holder, &StateHolder::errorMessageChanged, this, &ReportsViewModel::rebuild);
    connect(m_services->filter(), &ReportFilterNotifier::filterChanged, this, &ReportsViewModel::rebuild);
    connect(container->branchList(), &StateHolder::dataChanged, this, &ReportsViewModel::rebuild);
    connect(container->selectedBranch(), &SelectedBranchNotifier::branchIdChanged, this, &ReportsViewModel::rebuild);
    connect(container, &AppContainer::currentUserChanged, this, &ReportsViewModel::rebuild);
    connect(container->remoteConfig(), &RemoteConfigNotifier::configChanged, this, &ReportsViewModel::rebuild);
    if (Translator *translator = container->translator())
        connect(translator, &Translator::revisionChanged, this, &ReportsViewModel::rebuild);
    connect(Money::of(container), &Money::changed, this, &ReportsViewModel::rebuild);
    rebuild();
}

QString ReportsViewModel::t(const QString &key, const QVariantMap &args) const
{
    if (m_container && m_container->translator())
        return m_container->translator()->t(key, args);
    return Translator::fill(key, args);
}

QString ReportsViewModel::money(qint64 amount) const
{
    return formatMoney(m_container, amount, m_currency);
}

DateRange ReportsViewModel::currentRange() const
{
    const ReportFilter filter = m_services ? m_services->filter()->filter() : ReportFilter();
    const QDateTime now = m_services ? m_services->clock()->now() : QDateTime::currentDateTime();
    return computeReportRange(filter, now);
}

namespace {
QVariantMap shareBar(const QString &label, const QString &sublabel, const QString &value, qint64 percent,
                     const QString &colour = QString())
{
    return {{u"label"_s, label}, {u"sublabel"_s, sublabel}, {u"value"_s, value},
            {u"percent"_s, percent}, {u"fill"_s, std::clamp(double(percent) / 100.0, 0.0, 1.0)}, {u"colour"_s, colour}};
}
QVariantMap line(const QString &label, const QString &value, const QString &style = QString())
{
    return {{u"label"_s, label}, {u"value"_s, value}, {u"style"_s, style}};
}
} // namespace

QString ReportsViewModel::adjustmentKindText(const QString &kind) const
{
    if (kind == "discount"_L1)
        return t(u"reports.kind_discount"_s);
    if (kind == "comp"_L1)
        return t(u"reports.kind_comp"_s);
    if (kind == "writeoff"_L1)
        return t(u"reports.kind_writeoff"_s);
    return kind;
}

QString ReportsViewModel::stationText(const QString &station) const
{
    if (station == "kitchen"_L1)
        return t(u"reports.station_kitchen"_s);
    if (station == "bar"_L1)
        return t(u"reports.station_bar"_s);
    return station;
}

void ReportsViewModel::rebuild()
{
    if (!m_services || !m_container)
        return;
    const ReportFilter filter = m_services->filter()->filter();
    const DateRange range = currentRange();
    m_oneDay = range.first() == range.last();

    QString scope;
    if (filter.allBranches()) {
        scope = t(u"reports.all_branches"_s);
    } else if (const auto id = m_container->selectedBranch()->branchId()) {
        for (const Branch &b : m_container->branchList()->branches())
            if (b.id() == *id)
                scope = b.name();
    }
    m_subtitle = formatReportRange(range.first(), range.last());
    if (!scope.isEmpty())
        m_subtitle += u" · "_s + scope;
    const auto user = m_container->currentUser();
    m_showScope = (user && user->role() == Role::owner) || m_container->branchList()->count() > 1;
    m_customSelected = filter.preset() == ReportPreset::custom && filter.customRange().has_value();
    m_customLabel = m_customSelected ? formatReportRange(filter.customRange()->first(), filter.customRange()->last(), u"MMMd"_s)
                                     : t(u"reports.custom"_s);

    const auto &data = m_holder->data();
    m_refreshing = m_holder->isRefreshing() || (m_holder->isLoading() && data.has_value());
    if (data) {
        m_bodyState = u"report"_s;
        m_errorText.clear();
    } else if (m_holder->isError()) {
        m_bodyState = u"error"_s;
        m_errorText = m_holder->errorMessage();
    } else {
        m_bodyState = u"loading"_s;
        m_errorText.clear();
    }
    // Only the period named in the heading is exported, and only once its report is shown.
    m_canDownload = data.has_value() && m_holder->shownQuery() == m_holder->queryNow()
                    && m_container->remoteConfig()->config().featureEnabled(Feature::reportsExport);

    if (data) {
        m_currency = data->report().currency();
        buildOverview(*data);
        buildProducts(data->report());
        buildStaff(data->report());
        buildHours(*data);
        buildPayments(data->report());
    } else {
        m_overview.clear();
        m_products.clear();
        m_staff.clear();
        m_hours.clear();
        m_payments.clear();
        m_days.clear();
        m_chartValues.clear();
        m_chartSelected.reset();
        m_heatCells.clear();
        m_heatBusiestCell.reset();
    }
    emit changed();
    emit chartSelectionChanged();
    emit heatSelectionChanged();
}

void ReportsViewModel::buildOverview(const ReportResult &result)
{
    const DailyReport &r = result.report();
    const auto compare = r.compare();
    auto badge = [this](qint64 current, std::optional<qint64> previous) -> QVariant {
        if (!previous)
            return QVariantMap();
        const auto p = percentChange(current, *previous);
        if (!p)
            return QVariantMap();
        const QString n = QString::number(std::abs(*p));
        const QString percent = t(u"reports.percent"_s, {{u"n"_s, n}});
        if (*p > 0)
            return QVariantMap{{u"text"_s, u"▲ "_s + percent}, {u"kind"_s, u"up"_s},
                               {u"label"_s, t(u"reports.change_up"_s, {{u"n"_s, n}})}};
        if (*p < 0)
            return QVariantMap{{u"text"_s, u"▼ "_s + percent}, {u"kind"_s, u"down"_s},
                               {u"label"_s, t(u"reports.change_down"_s, {{u"n"_s, n}})}};
        return QVariantMap{{u"text"_s, u"= "_s + percent}, {u"kind"_s, u"flat"_s}, {u"label"_s, t(u"reports.change_flat"_s)}};
    };
    auto prev = [&](auto getter) -> std::optional<qint64> {
        if (!compare)
            return std::nullopt;
        return getter(*compare);
    };

    QVariantMap o;
    o[u"revenue"_s] = money(r.revenue());
    const QVariant revenueBadge = badge(r.revenue(), prev([](const ComparePoint &c) { return c.revenue(); }));
    o[u"badge"_s] = revenueBadge;
    QString compareText;
    if (compare && !revenueBadge.toMap().isEmpty()) {
        const QString range = formatReportRange(compare->from(), compare->to()) + u" · "_s + money(compare->revenue());
        compareText = compare->until() ? t(u"reports.vs_previous_until"_s, {{u"range"_s, range}, {u"time"_s, *compare->until()}})
                                       : t(u"reports.vs_previous"_s, {{u"range"_s, range}});
    }
    o[u"compareText"_s] = compareText;

    qint64 positive = 0;
    for (const PaymentMethod &m : paymentMethods())
        positive += std::max<qint64>(0, r.byMethod().value(QString::fromLatin1(m.key), 0));
    QVariantList segments, legend;
    for (const PaymentMethod &m : paymentMethods()) {
        const qint64 amount = r.byMethod().value(QString::fromLatin1(m.key), 0);
        const QString colour = QString::fromLatin1(m.colour);
        if (r.revenue() > 0 && positive > 0 && amount > 0)
            segments.append(QVariantMap{{u"fraction"_s, double(amount) / double(positive)}, {u"colour"_s, colour}});
        const bool always = qstrcmp(m.key, "cash") == 0 || qstrcmp(m.key, "card") == 0;
        if (always || amount > 0)
            legend.append(QVariantMap{{u"label"_s, t(QString::fromLatin1(m.labelKey))}, {u"amount"_s, money(amount)},
                                      {u"colour"_s, colour}, {u"key"_s, QString::fromLatin1(m.key)}});
    }
    o[u"segments"_s] = segments;
    o[u"legend"_s] = legend;
    o[u"receivables"_s] = r.receivablesOpen() > 0 ? money(r.receivablesOpen()) : QString();

    const Adjustments &a = r.adjustments();
    const bool showAdjustments = a.discounts() > 0 || a.comps() > 0 || a.writeoffs() > 0 || a.serviceCharges() > 0 || a.tips() > 0;
    QVariantList adjustLines, reasonLines;
    if (showAdjustments) {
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
            const QString reason = s.reason() == "auto"_L1 ? t(u"reports.auto_rounding"_s) : s.reason();
            reasonLines.append(line(adjustmentKindText(s.kind()) + u" · "_s + reason + u" ×"_s + QString::number(s.count()),
                                    money(s.amount()), u"muted"_s));
        }
    }
    o[u"showAdjustments"_s] = showAdjustments;
    o[u"adjustLines"_s] = adjustLines;
    o[u"net"_s] = money(a.netRevenue());
    o[u"tips"_s] = a.tips() > 0 ? money(a.tips()) : QString();
    o[u"reasonLines"_s] = reasonLines;

    o[u"showChart"_s] = result.from() != result.to();
    QVariantList branches;
    if (r.byBranch().size() > 1) {
        qint64 total = 0;
        for (const BranchStat &b : r.byBranch())
            total += b.revenue();
        for (const BranchStat &b : r.byBranch())
            branches.append(shareBar(b.name(), t(u"reports.area_bills"_s, {{u"n"_s, b.bills()}}), money(b.revenue()),
                                     sharePercent(b.revenue(), total)));
    }
    o[u"branches"_s] = branches;

    auto tile = [](const QString &label, const QString &value, const QString &secondary, const QVariant &b) {
        return QVariantMap{{u"label"_s, label}, {u"value"_s, value}, {u"secondary"_s, secondary}, {u"badge"_s, b}};
    };
    QVariantList tiles;
    tiles.append(QVariant(QVariantList{
        tile(t(u"reports.bills"_s), QString::number(r.closedBills()), QString(),
             badge(r.closedBills(), prev([](const ComparePoint &c) { return c.closedBills(); }))),
        tile(t(u"reports.average_bill"_s), money(r.averageBill()), QString(),
             badge(r.averageBill(), prev([](const ComparePoint &c) { return c.averageBill(); })))}));
    if (r.guests() > 0)
        tiles.append(QVariant(QVariantList{
            tile(t(u"reports.guests"_s), QString::number(r.guests()), QString(),
                 badge(r.guests(), prev([](const ComparePoint &c) { return c.guests(); }))),
            tile(t(u"reports.per_guest"_s), money(r.perGuest()), QString(), QVariantMap())}));
    tiles.append(QVariant(QVariantList{
        tile(t(u"reports.open"_s), QString::number(r.openBills()), money(r.openBillsTotal()), QVariantMap()),
        tile(t(u"reports.table_time"_s),
             r.avgTableMinutes() < 1 ? QString(QChar(0x2014)) : t(u"reports.minutes"_s, {{u"n"_s, r.avgTableMinutes()}}),
             QString(), QVariantMap())}));
    o[u"tiles"_s] = tiles;
    m_overview = o;

    // The daily series; a selection of another series does not carry over.
    const DailySeries series = dailySeries(result);
    if (series.days != m_days)
        m_chartSelected.reset();
    m_days = series.days;
    m_chartValues.clear();
    for (const ReportDay &d : m_days)
        m_chartValues.append(d.revenue());
    m_chartBest = series.bestIndex;
    m_chartHasSales = series.hasSales;
    m_chartStart = formatDateSkeleton(result.from(), u"MMMd"_s);
    m_chartEnd = formatDateSkeleton(result.to(), u"MMMd"_s);
    if (m_chartHasSales) {
        const ReportDay &best = m_days.at(m_chartBest);
        m_chartSummary = t(u"reports.chart_summary"_s, {{u"days"_s, m_days.size()},
                                                        {u"total"_s, money(r.revenue())},
                                                        {u"date"_s, formatDateSkeleton(best.date(), u"yMMMd"_s)},
                                                        {u"best"_s, money(best.revenue())}});
    } else {
        m_chartSummary = t(u"reports.no_sales"_s);
    }
}

void ReportsViewModel::buildProducts(const DailyReport &r)
{
    QVariantMap p;
    QVariantList categories;
    qint64 total = 0;
    for (const CategoryStat &c : r.byCategory())
        total += c.revenue();
    for (const CategoryStat &c : r.byCategory())
        categories.append(shareBar(c.name(), QString::number(c.quantity()) + u" ×"_s, money(c.revenue()),
                                   sharePercent(c.revenue(), total)));
    p[u"categories"_s] = categories;
    p[u"hasProducts"_s] = !r.products().isEmpty();
    const QList<TopProduct> filtered = filterProducts(r.products(), m_productQuery);
    const bool queryEmpty = m_productQuery.isEmpty();
    QVariantList rows;
    for (qsizetype i = 0; i < filtered.size(); ++i) {
        if (!m_showAllProducts && queryEmpty && i >= 10)
            break;
        const TopProduct &t0 = filtered.at(i);
        rows.append(QVariantMap{{u"name"_s, t0.name()}, {u"detail"_s, t0.category()},
                                {u"quantity"_s, QString::number(t0.quantity()) + u" ×"_s}, {u"amount"_s, money(t0.revenue())}});
    }
    p[u"rows"_s] = rows;
    p[u"emptyText"_s] = r.products().isEmpty() ? t(u"reports.no_sales"_s) : t(u"reports.no_match"_s);
    const bool button = queryEmpty && filtered.size() > 10;
    p[u"showAllVisible"_s] = button;
    p[u"showAllLabel"_s] = m_showAllProducts ? t(u"reports.show_less"_s)
                                             : t(u"reports.show_all"_s, {{u"n"_s, r.products().size()}});
    m_products = p;
}

void ReportsViewModel::buildStaff(const DailyReport &r)
{
    QVariantMap s;
    QVariantList waiters;
    for (const WaiterStat &w : r.waiters())
        waiters.append(QVariantMap{{u"name"_s, w.name()}, {u"detail"_s, QString()},
                                   {u"quantity"_s, t(u"reports.waiter_items"_s, {{u"n"_s, w.items()}})},
                                   {u"amount"_s, money(w.revenue())}});
    s[u"waiters"_s] = waiters;
    s[u"emptyText"_s] = t(u"reports.no_sales"_s);
    QVariantList lines;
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
    m_staff = s;
}

QString ReportsViewModel::heatTime(int weekday, int hour) const
{
    const QString h = formatDateTimeSkeleton(QDateTime(QDate(2024, 1, 1), QTime(hour, 0)), u"j"_s);
    if (m_heatWeekdays.size() < 2)
        return h;
    return formatDateSkeleton(QDate(2024, 1, weekday), u"E"_s) + u' ' + h;
}

void ReportsViewModel::buildHours(const ReportResult &result)
{
    const DailyReport &r = result.report();
    QVariantMap h;
    h[u"hasHours"_s] = !r.byHour().isEmpty();
    h[u"hint"_s] = t(u"reports.heat_hint"_s);

    bool namedArea = false;
    qint64 areaTotal = 0;
    for (const AreaStat &a : r.byArea()) {
        namedArea = namedArea || !a.area().isEmpty();
        areaTotal += a.revenue();
    }
    QVariantList areas;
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
    m_hours = h;

    const HeatGrid grid = heatGrid(r.byHour(), result.from(), result.to());
    m_heatWeekdays = grid.weekdays;
    m_heatHours = grid.hours;
    m_heatCells = grid.cells;
    m_heatBusiestCell = grid.busiest;
    m_heatRows.clear();
    m_heatRowLabels.clear();
    for (int w : grid.weekdays) {
        m_heatRows.append(w);
        m_heatRowLabels.append(formatDateSkeleton(QDate(2024, 1, w), u"E"_s));
    }
    m_heatColumns.clear();
    m_heatHourLabels.clear();
    const int step = heatLabelStep(int(grid.hours.size()));
    for (int i = 0; i < grid.hours.size(); ++i) {
        m_heatColumns.append(grid.hours.at(i));
        if (i % step == 0)
            m_heatHourLabels.append(QVariantMap{
                {u"text"_s, formatDateTimeSkeleton(QDateTime(QDate(2024, 1, 1), QTime(grid.hours.at(i), 0)), u"j"_s)},
                {u"column"_s, i}});
    }
    m_heatCounts.clear();
    for (auto it = grid.cells.cbegin(); it != grid.cells.cend(); ++it)
        m_heatCounts.insert(u"%1:%2"_s.arg(it.key().first).arg(it.key().second), it.value().revenue());
    m_heatBusiest.clear();
    if (grid.busiest) {
        const HourStat &b = grid.cells.value(*grid.busiest);
        m_heatBusiest = t(u"reports.busiest"_s, {{u"time"_s, heatTime(grid.busiest->first, grid.busiest->second)},
                                                 {u"amount"_s, money(b.revenue())}});
    }
}

void ReportsViewModel::buildPayments(const DailyReport &r)
{
    QVariantMap p;
    qint64 sum = 0;
    for (const PaymentMethod &m : paymentMethods())
        sum += std::max<qint64>(0, r.byMethod().value(QString::fromLatin1(m.key), 0));
    QVariantList bars;
    for (const PaymentMethod &m : paymentMethods()) {
        const qint64 amount = r.byMethod().value(QString::fromLatin1(m.key), 0);
        if (amount > 0)
            bars.append(shareBar(t(QString::fromLatin1(m.labelKey)), QString(), money(amount), sharePercent(amount, sum),
                                 QString::fromLatin1(m.colour)));
    }
    p[u"bars"_s] = bars;
    p[u"noSales"_s] = sum == 0;
    p[u"collected"_s] = r.collectedTotal() > 0 ? money(r.collectedTotal()) : QString();
    p[u"cancelled"_s] = QString::number(r.cancelledItems()) + u" × · "_s + money(r.cancelledAmount());
    p[u"voidBills"_s] = QString::number(r.voidBills());
    QVariantList reasons;
    for (const CancelStat &c : r.cancelReasons())
        reasons.append(line(c.reason().isEmpty() ? t(u"reports.cancel_no_reason"_s) : c.reason(),
                            QString::number(c.quantity()) + u" × · "_s + money(c.amount()), u"muted"_s));
    p[u"cancelLines"_s] = reasons;
    m_payments = p;
}

void ReportsViewModel::setProductQuery(const QString &query)
{
    if (query == m_productQuery)
        return;
    m_productQuery = query;
    if (m_holder && m_holder->data())
        buildProducts(m_holder->data()->report());
    emit changed();
}

void ReportsViewModel::toggleShowAllProducts()
{
    m_showAllProducts = !m_showAllProducts;
    if (m_holder && m_holder->data())
        buildProducts(m_holder->data()->report());
    emit changed();
}

QString ReportsViewModel::chartHeader() const
{
    if (m_chartSelected && *m_chartSelected < m_days.size()) {
        const ReportDay &d = m_days.at(*m_chartSelected);
        return formatDateSkeleton(d.date(), u"MMMd"_s) + u" · "_s + money(d.revenue());
    }
    if (m_chartHasSales)
        return t(u"reports.best_day"_s, {{u"date"_s, formatDateSkeleton(m_days.at(m_chartBest).date(), u"MMMd"_s)}});
    return {};
}

void ReportsViewModel::selectChartAt(qreal x, qreal width)
{
    const auto i = seriesIndexAt(x, width, int(m_days.size()));
    if (!i || i == m_chartSelected)
        return;
    m_chartSelected = i;
    emit chartSelectionChanged();
}

void ReportsViewModel::clearChartSelection()
{
    if (!m_chartSelected)
        return;
    m_chartSelected.reset();
    emit chartSelectionChanged();
}

void ReportsViewModel::stepChart(int delta)
{
    if (m_days.isEmpty())
        return;
    const int from = m_chartSelected.value_or(std::max(m_chartBest, 0));
    const int next = std::clamp(m_chartSelected ? from + delta : from, 0, int(m_days.size()) - 1);
    if (m_chartSelected == next)
        return;
    m_chartSelected = next;
    emit chartSelectionChanged();
}

QString ReportsViewModel::heatSelectedKey() const
{
    if (!m_heatSelected)
        return {};
    return u"%1:%2"_s.arg(m_heatSelected->first).arg(m_heatSelected->second);
}

QString ReportsViewModel::heatHeadline() const
{
    if (m_heatSelected && m_heatCells.contains(*m_heatSelected)) {
        const HourStat &s = m_heatCells.value(*m_heatSelected);
        return t(u"reports.heat_cell"_s, {{u"time"_s, heatTime(m_heatSelected->first, m_heatSelected->second)},
                                          {u"amount"_s, money(s.revenue())},
                                          {u"bills"_s, s.bills()}});
    }
    return m_heatBusiest;
}

void ReportsViewModel::selectHeatAt(qreal x, qreal y, qreal width)
{
    const auto cell = heatCellAt(x, y, width, int(m_heatWeekdays.size()), int(m_heatHours.size()));
    if (!cell)
        return;
    const QPair<int, int> key{m_heatWeekdays.at(cell->first), m_heatHours.at(cell->second)};
    if (m_heatSelected == key)
        return;
    m_heatSelected = key;
    emit heatSelectionChanged();
}

void ReportsViewModel::stepHeat(int rows, int columns)
{
    if (m_heatWeekdays.isEmpty() || m_heatHours.isEmpty())
        return;
    const auto start = m_heatSelected ? m_heatSelected : m_heatBusiestCell;
    int row = start ? int(m_heatWeekdays.indexOf(start->first)) : 0;
    int column = start ? int(m_heatHours.indexOf(start->second)) : 0;
    if (row < 0 || column < 0) {
        row = 0;
        column = 0;
    } else if (m_heatSelected) {
        row = std::clamp(row + rows, 0, int(m_heatWeekdays.size()) - 1);
        column = std::clamp(column + columns, 0, int(m_heatHours.size()) - 1);
    }
    const QPair<int, int> key{m_heatWeekdays.at(row), m_heatHours.at(column)};
    if (m_heatSelected == key)
        return;
    m_heatSelected = key;
    emit heatSelectionChanged();
}

void ReportsViewModel::setPreset(int preset)
{
    if (m_services)
        m_services->filter()->setPreset(ReportPreset(preset));
}

void ReportsViewModel::setAllBranches(bool all)
{
    if (m_services)
        m_services->filter()->setAllBranches(all);
}

QVariant ReportsViewModel::customPickerSetup() const
{
    const QDateTime now = m_services ? m_services->clock()->now() : QDateTime::currentDateTime();
    const QDate today = now.toLocalTime().date();
    const DateRange range = currentRange();
    // addYears keeps the day where it can: 29 February gives 28 February.
    return QVariantMap{{u"current"_s, today}, {u"min"_s, today.addYears(-3)}, {u"max"_s, today},
                       {u"first"_s, range.first()}, {u"last"_s, range.last()}};
}

bool ReportsViewModel::applyCustomRange(QDate first, QDate last)
{
    if (!m_services || !first.isValid() || !last.isValid())
        return false;
    if (last < first)
        std::swap(first, last);
    const DateRange range(first, last);
    if (const auto error = validateReportRange(range, m_services->clock()->now())) {
        if (*error == ReportRangeError::tooLong)
            emit toast(t(u"reports.range_too_long"_s, {{u"days"_s, 366}}), true);
        else
            emit toast(t(u"reports.range_future"_s), true);
        return false;
    }
    m_services->filter()->setCustomRange(range);
    return true;
}

void ReportsViewModel::refresh()
{
    if (m_holder)
        m_holder->reload();
}

QVariantList ReportsViewModel::exportEntries() const
{
    static const struct {
        ReportExport kind;
        const char *label;
        const char *icon;
    } entries[] = {{ReportExport::excel, "reports.export_excel", "grid_on"},
                   {ReportExport::pdf, "reports.export_pdf", "picture_as_pdf"},
                   {ReportExport::endOfDay, "reports.export_z", "receipt_long"},
                   {ReportExport::productsCsv, "reports.export_csv", "table_rows"}};
    QVariantList out;
    for (const auto &e : entries)
        out.append(QVariantMap{{u"kind"_s, int(e.kind)}, {u"label"_s, t(QString::fromLatin1(e.label))},
                               {u"icon"_s, QString::fromLatin1(e.icon)},
                               {u"enabled"_s, e.kind != ReportExport::endOfDay || m_oneDay}});
    return out;
}

QString ReportsViewModel::exportHint() const
{
    return m_oneDay ? QString() : t(u"reports.z_one_day"_s);
}

void ReportsViewModel::download(int kind, QRectF anchor)
{
    if (m_exporting || kind < 0 || kind > int(ReportExport::productsCsv))
        return;
    runDownload(ReportExport(kind), anchor);
}

QCoro::Task<void> ReportsViewModel::runDownload(ReportExport kind, QRectF anchor)
{
    QPointer<ReportsViewModel> self(this);
    if (!m_services || !m_container)
        co_return;
    // The file holds what the screen shows: the period and scope of the report on it.
    if (!m_holder || !m_holder->hasData() || m_holder->shownQuery() != m_holder->queryNow())
        co_return;
    const ReportQuery query = *m_holder->shownQuery();
    const QString language = m_container->translator() ? m_container->translator()->language() : u"tr"_s;
    m_exporting = true;
    emit exportingChanged();
    QPointer<ReportsRepository> repository = m_container->reportsRepository();
    if (!repository)
        co_return;
    auto task = repository->exportReport(kind, query.branchId, query.first, language, query.preset, query.last);
    ApiResult<ReportFile> result = co_await std::move(task);
    if (!self)
        co_return;
    m_exporting = false;
    emit exportingChanged();
    if (!result.isOk()) {
        emit toast(t(u"reports.download_failed"_s), true);
        emit downloadFinished(QString());
        co_return;
    }
    const ReportFile &file = result.value();
    const std::optional<QString> path = m_container ? FileSaver::of(m_container)->save(safeReportFileName(file.fileName(), kind), file.bytes(), anchor, ExistingFile::keep)
                                                    : std::nullopt;
    if (!path) {
        emit toast(t(u"reports.download_failed"_s), true);
        emit downloadFinished(QString());
        co_return;
    }
    emit toast(t(u"reports.saved_to"_s, {{u"path"_s, *path}}), false);
    emit downloadFinished(*path);
}

} // namespace pelvo
