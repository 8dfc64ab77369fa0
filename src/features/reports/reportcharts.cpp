/*
 * Turns one report into what two charts draw: revenue per day, and revenue per weekday and hour.
 * In both classes show() does the conversion and keeps the formatted texts, so a new language or
 * currency reaches them with the next show(). The pointing methods only move the selection, and
 * header() and headline() build their text from it when read. Both classes hold a plain pointer to
 * the text builder, which must outlive them.
 */
#include "reportcharts.h"

#include "format/datetext.h"
#include "reportblocks.h"
#include "reportsections.h"

namespace pelvo {

using namespace Qt::StringLiterals;

ReportChartViewModel::ReportChartViewModel(const ReportBlockBuilder *texts, QObject *parent)
    : QObject(parent)
    , m_texts(texts)
{
}

void ReportChartViewModel::show(const ReportResult *result)
{
    if (!result) {
        m_days.clear();
        m_values.clear();
        m_selected.reset();
        // No report shown (another period loading, or a failed load): nothing to name as best.
        m_hasSales = false;
        m_best = -1;
        m_summary.clear();
        emit changed();
        emit selectionChanged();
        return;
    }
    const DailySeries series = dailySeries(*result);
    // Has to run before m_days is replaced: a reload that brings equal days keeps the day pointed
    // at.
    if (series.days != m_days)
        m_selected.reset();
    m_days = series.days;
    m_values.clear();
    for (const ReportDay &d : m_days)
        m_values.append(d.revenue());
    m_best = series.bestIndex;
    m_hasSales = series.hasSales;
    m_start = formatDateSkeleton(result->from(), u"MMMd"_s);
    m_end = formatDateSkeleton(result->to(), u"MMMd"_s);
    if (m_hasSales) {
        // Read without a range check, so hasSales must imply that bestIndex points into the days.
        const ReportDay &best = m_days.at(m_best);
        m_summary = m_texts->t(u"reports.chart_summary"_s, {{u"days"_s, m_days.size()},
                                                            {u"total"_s, m_texts->money(result->report().revenue())},
                                                            {u"date"_s, formatDateSkeleton(best.date(), u"yMMMd"_s)},
                                                            {u"best"_s, m_texts->money(best.revenue())}});
    } else {
        m_summary = m_texts->t(u"reports.no_sales"_s);
    }
    emit changed();
    // header() also depends on the data but notifies through selectionChanged, so both signals go
    // out even when the selection stays.
    emit selectionChanged();
}

QString ReportChartViewModel::header() const
{
    if (m_selected && *m_selected < m_days.size()) {
        const ReportDay &d = m_days.at(*m_selected);
        return formatDateSkeleton(d.date(), u"MMMd"_s) + u" · "_s + m_texts->money(d.revenue());
    }
    if (m_hasSales && m_best >= 0 && m_best < m_days.size())
        return m_texts->t(u"reports.best_day"_s, {{u"date"_s, formatDateSkeleton(m_days.at(m_best).date(), u"MMMd"_s)}});
    return {};
}

void ReportChartViewModel::selectAt(qreal x, qreal width)
{
    const auto i = seriesIndexAt(x, width, int(m_days.size()));
    if (!i || i == m_selected)
        return;
    m_selected = i;
    emit selectionChanged();
}

void ReportChartViewModel::clearSelection()
{
    if (!m_selected)
        return;
    m_selected.reset();
    emit selectionChanged();
}

void ReportChartViewModel::step(int delta)
{
    // With no days the upper bound below would be -1, which std::clamp does not allow.
    if (m_days.isEmpty())
        return;
    const int from = m_selected.value_or(std::max(m_best, 0));
    // The first step only lands on the starting day. With 7 days and the best at index 4, step(1)
    // selects 4, then 5, then 6, and then stays at 6 without a signal.
    const int next = std::clamp(m_selected ? from + delta : from, 0, int(m_days.size()) - 1);
    if (m_selected == next)
        return;
    m_selected = next;
    emit selectionChanged();
}

ReportHeatViewModel::ReportHeatViewModel(const ReportBlockBuilder *texts, QObject *parent)
    : QObject(parent)
    , m_texts(texts)
{
}

QString ReportHeatViewModel::timeText(int weekday, int hour) const
{
    const QString h = formatDateTimeSkeleton(QDateTime(QDate(2024, 1, 1), QTime(hour, 0)), u"j"_s);
    if (m_weekdays.size() < 2)
        return h;
    // 1 January 2024 was a Monday, so the day of that month doubles as the weekday number: 1 gives
    // Monday, 7 Sunday.
    return formatDateSkeleton(QDate(2024, 1, weekday), u"E"_s) + u' ' + h;
}

void ReportHeatViewModel::show(const ReportResult *result)
{
    if (!result) {
        m_cells.clear();
        m_busiestCell.reset();
        emit changed();
        emit selectionChanged();
        return;
    }
    const HeatGrid grid = heatGrid(result->report().byHour(), result->from(), result->to());
    // timeText() reads m_weekdays, so this has to be set before the busiest text is built below.
    m_weekdays = grid.weekdays;
    m_hours = grid.hours;
    m_cells = grid.cells;
    m_busiestCell = grid.busiest;
    m_rows.clear();
    m_rowLabels.clear();
    for (int w : grid.weekdays) {
        m_rows.append(w);
        m_rowLabels.append(formatDateSkeleton(QDate(2024, 1, w), u"E"_s));
    }
    m_columns.clear();
    m_hourLabels.clear();
    const int step = heatLabelStep(int(grid.hours.size()));
    for (int i = 0; i < grid.hours.size(); ++i) {
        m_columns.append(grid.hours.at(i));
        // With a step of 3 and hours 9 to 15, columns 0, 3 and 6 get the labels for 9, 12 and 15.
        if (i % step == 0)
            m_hourLabels.append(QVariantMap{
                {u"text"_s, formatDateTimeSkeleton(QDateTime(QDate(2024, 1, 1), QTime(grid.hours.at(i), 0)), u"j"_s)},
                {u"column"_s, i}});
    }
    m_counts.clear();
    // Keys have the form selectedKey() returns: weekday 5 at 14:00 is "5:14".
    for (auto it = grid.cells.cbegin(); it != grid.cells.cend(); ++it)
        m_counts.insert(u"%1:%2"_s.arg(it.key().first).arg(it.key().second), it.value().revenue());
    m_busiest.clear();
    if (grid.busiest) {
        const HourStat &b = grid.cells.value(*grid.busiest);
        m_busiest = m_texts->t(u"reports.busiest"_s, {{u"time"_s, timeText(grid.busiest->first, grid.busiest->second)},
                                                      {u"amount"_s, m_texts->money(b.revenue())}});
    }
    emit changed();
    emit selectionChanged();
}

QString ReportHeatViewModel::selectedKey() const
{
    if (!m_selected)
        return {};
    return u"%1:%2"_s.arg(m_selected->first).arg(m_selected->second);
}

QString ReportHeatViewModel::headline() const
{
    // A new report keeps the selection as weekday and hour; where its grid has no such cell, the
    // busiest text stands in.
    if (m_selected && m_cells.contains(*m_selected)) {
        const HourStat &s = m_cells.value(*m_selected);
        return m_texts->t(u"reports.heat_cell"_s, {{u"time"_s, timeText(m_selected->first, m_selected->second)},
                                                  {u"amount"_s, m_texts->money(s.revenue())},
                                                  {u"bills"_s, s.bills()}});
    }
    return m_busiest;
}

void ReportHeatViewModel::selectAt(qreal x, qreal y, qreal width)
{
    const auto cell = heatCellAt(x, y, width, int(m_weekdays.size()), int(m_hours.size()));
    if (!cell)
        return;
    // heatCellAt gives row and column positions, and the selection stores what stands there: row
    // 0, column 2 over weekdays {1, 2} and hours {9, 10, 11} becomes (1, 11).
    const QPair<int, int> key{m_weekdays.at(cell->first), m_hours.at(cell->second)};
    if (m_selected == key)
        return;
    m_selected = key;
    emit selectionChanged();
}

void ReportHeatViewModel::step(int rows, int columns)
{
    if (m_weekdays.isEmpty() || m_hours.isEmpty())
        return;
    const auto start = m_selected ? m_selected : m_busiestCell;
    int row = start ? int(m_weekdays.indexOf(start->first)) : 0;
    int column = start ? int(m_hours.indexOf(start->second)) : 0;
    // indexOf gives -1 when the grid lacks the kept weekday or hour; the selection then goes to
    // the first cell.
    if (row < 0 || column < 0) {
        row = 0;
        column = 0;
    } else if (m_selected) {
        // Moves only from an existing selection, so the first step shows the busiest cell itself;
        // later steps stop at the edges.
        row = std::clamp(row + rows, 0, int(m_weekdays.size()) - 1);
        column = std::clamp(column + columns, 0, int(m_hours.size()) - 1);
    }
    const QPair<int, int> key{m_weekdays.at(row), m_hours.at(column)};
    if (m_selected == key)
        return;
    m_selected = key;
    emit selectionChanged();
}

} // namespace pelvo
