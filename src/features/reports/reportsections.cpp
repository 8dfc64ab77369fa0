/*
 * Turns a report's rows into what the screen draws and finds: percentages, product matches, daily
 * bars, the heat grid, and export file names. The functions keep no state between calls apart from
 * two constant tables built on first use. Grid and series are computed first, and the hit tests
 * then map a pointer to an index in them, so they must be given the same counts and width that
 * were drawn. Bad input gives an empty result or none.
 */
#include "reportsections.h"

#include "platform/filesaver.h"


#include <algorithm>
#include <cmath>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {
// Negative values are mirrored before the floor, so -2.5 gives -3; a plain floor(v + 0.5) would
// give -2 and treat falls and rises differently.
qint64 roundHalfAway(double v)
{
    return qint64(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}
} // namespace

std::optional<qint64> percentChange(qint64 current, qint64 previous)
{
    if (previous == 0)
        return std::nullopt;
    // 1 against 8 is -700 / 8 = -87.5, which rounds to -88.
    return roundHalfAway(double(current - previous) * 100.0 / double(previous));
}

qint64 sharePercent(qint64 part, qint64 total)
{
    if (total <= 0)
        return 0;
    // Each share is rounded by itself, so shares need not add up to 100: three parts of 1 in a
    // total of 3 give 33 each.
    return roundHalfAway(double(part) * 100.0 / double(total));
}

QString foldSearchText(const QString &text)
{
    QString s = text;
    s.replace(u'I', u'ı');
    // Replaced before toLower, which knows no Turkish rules and would turn this letter into an i
    // followed by a combining dot that a typed i does not match. With both replacements "IŞIL"
    // becomes "ışıl" and then "isil".
    s.replace(u'İ', u'i');
    s = s.toLower();
    static const QList<QPair<QChar, QChar>> folds{{u'ç', u'c'}, {u'ğ', u'g'}, {u'ı', u'i'}, {u'ö', u'o'}, {u'ş', u's'},
                                                  {u'ü', u'u'}, {u'â', u'a'}, {u'î', u'i'}, {u'û', u'u'}};
    // No folded letter is itself the start of another pair, so going on through the list after a
    // match cannot change a character twice.
    for (QChar &c : s)
        for (const auto &[from, to] : folds)
            if (c == from)
                c = to;
    return s;
}

QList<TopProduct> filterProducts(const QList<TopProduct> &products, const QString &query)
{
    const QString q = foldSearchText(query.trimmed());
    // A query of blanks alone is empty after trimming and keeps the whole list too.
    if (q.isEmpty())
        return products;
    QList<TopProduct> out;
    for (const TopProduct &p : products)
        if (foldSearchText(p.name()).contains(q) || foldSearchText(p.category()).contains(q))
            out.append(p);
    return out;
}

const QList<PaymentMethod> &paymentMethods()
{
    static const QList<PaymentMethod> methods{{"cash", "reports.cash", "#2FB67C"},
                                              {"card", "reports.card", "#3E7BFA"},
                                              {"meal_voucher", "reports.meal_voucher", ""},
                                              {"on_account", "reports.on_account", "#E5484D"},
                                              {"other", "reports.other", "#F2A93B"}};
    return methods;
}

DailySeries dailySeries(const ReportResult &result)
{
    DailySeries series;
    const QDate from = result.from(), to = result.to();
    // A missing or reversed range gives no bars, with bestIndex left at -1 and hasSales false.
    if (!from.isValid() || !to.isValid() || to < from)
        return series;
    QHash<QDate, qint64> byDate;
    // A second row for the same date replaces the first rather than adding to it.
    for (const ReportDay &d : result.days())
        byDate.insert(d.date(), d.revenue());
    // Walks the calendar, not the rows, so rows outside the range are ignored and gaps become
    // zero. 1 to 3 May with 500 on the 1st and the 3rd gives 500, 0, 500 and bestIndex 0.
    for (QDate day = from; day <= to && series.days.size() < kMaxSeriesDays; day = day.addDays(1))
        series.days.append(ReportDay(day, byDate.value(day, 0)));
    for (int i = 0; i < series.days.size(); ++i)
        if (series.bestIndex < 0 || series.days[i].revenue() > series.days[series.bestIndex].revenue())
            series.bestIndex = i;
    // A range of zeros still has a best index, the first day, so callers need this flag to tell
    // that nothing was sold.
    series.hasSales = series.bestIndex >= 0 && series.days[series.bestIndex].revenue() > 0;
    return series;
}

std::optional<int> seriesIndexAt(qreal x, qreal width, int count)
{
    // Written as a negated comparison so that a NaN width is refused as well.
    if (count <= 0 || !(width > 0))
        return std::nullopt;
    // With 6 bars over 300, x = 130 gives 2.6 and so bar 2. The right edge, x = 300, gives 6,
    // which the clamp brings back to 5.
    const int i = int(std::floor(x / width * count));
    return std::clamp(i, 0, count - 1);
}

HeatGrid heatGrid(const QList<HourStat> &rows, QDate from, QDate to)
{
    HeatGrid grid;
    if (from.isValid() && to.isValid()) {
        QList<int> seen;
        // Days follow one another, so seven steps at most find every weekday however long the
        // range is. Friday to Monday gives 5, 6, 7, 1, sorted to 1, 5, 6, 7.
        for (QDate day = from; day <= to && seen.size() < 7; day = day.addDays(1))
            if (!seen.contains(day.dayOfWeek()))
                seen.append(day.dayOfWeek());
        std::sort(seen.begin(), seen.end());
        grid.weekdays = seen;
    }
    // Points into the caller's rows, which stay unchanged for the length of this call.
    QList<const HourStat *> kept;
    for (const HourStat &r : rows) {
        if (r.revenue() <= 0 && r.bills() <= 0)
            continue;
        // Rows the grid cannot place are not drawn and cannot be the busiest.
        if (r.weekday() < 1 || r.weekday() > 7 || r.hour() < 0 || r.hour() > 23 || !grid.weekdays.contains(int(r.weekday())))
            continue;
        kept.append(&r);
    }
    if (kept.isEmpty())
        return grid;
    // Starts from the opposite ends so that the first kept row sets both. Sales at 9 and 12 give
    // the columns 9, 10, 11 and 12, the empty hours between included.
    int lo = 23, hi = 0;
    for (const HourStat *r : kept) {
        lo = std::min(lo, int(r->hour()));
        hi = std::max(hi, int(r->hour()));
        grid.cells.insert({int(r->weekday()), int(r->hour())}, *r);
    }
    for (int h = lo; h <= hi; ++h)
        grid.hours.append(h);
    std::optional<qint64> best;
    for (const HourStat *r : kept) {
        const QPair<int, int> key{int(r->weekday()), int(r->hour())};
        // A row replaced by a later one of the same cell is not drawn.
        if (grid.cells.value(key) != *r)
            continue;
        // Strictly greater, so the earlier row wins a tie. The first drawn row is taken whatever
        // its revenue, so a cell with bills but no revenue can be the busiest.
        if (!best || r->revenue() > *best) {
            best = r->revenue();
            grid.busiest = key;
        }
    }
    return grid;
}

int heatLabelStep(int columns)
{
    // A full day of 24 columns gets a label every third hour, 8 in all.
    return columns <= 6 ? 1 : columns <= 12 ? 2 : 3;
}

std::optional<QPair<int, int>> heatCellAt(qreal x, qreal y, qreal width, int rows, int columns)
{
    if (columns <= 0 || rows <= 0 || !(width > kHeatGutter) || x < kHeatGutter || y < 0)
        return std::nullopt;
    // At width 276 with 12 columns a cell is 20 wide, so x = 100 falls in column 3 and y = 50 in
    // row 2. Unlike seriesIndexAt, a point past the last cell is not clamped but gives none.
    const qreal cell = (width - kHeatGutter) / columns;
    const int column = int(std::floor((x - kHeatGutter) / cell));
    const int row = int(std::floor(y / kHeatRowHeight));
    if (column < 0 || column >= columns || row < 0 || row >= rows)
        return std::nullopt;
    return QPair<int, int>{row, column};
}

QString reportExportExtension(ReportExport kind)
{
    switch (kind) {
    case ReportExport::excel: return u".xlsx"_s;
    case ReportExport::pdf:
    case ReportExport::endOfDay: return u".pdf"_s;
    case ReportExport::productsCsv: return u".csv"_s;
    }
    return {};
}

QString safeReportFileName(const QString &suggested, ReportExport kind)
{
    const QString safe = safeFileName(suggested);
    // The kind's extension is added only to the fallback name; it is not compared with the one a
    // usable name carries.
    return safe.isEmpty() ? u"report"_s + reportExportExtension(kind) : safe;
}

} // namespace pelvo
