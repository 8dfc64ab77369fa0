/*
 * Drives a calendar in which a range is picked by two day choices. The picked days, the focus, the
 * bounds and the shown month are the stored state; titles, cells and texts are derived from it on
 * each read. Picking by cell or by focus ends in pick(), the one place where a choice is tested
 * against the bounds. The public changes to this state announce themselves through changed(),
 * while showMonthOf() leaves that to its callers.
 */
#include "format/daterangeviewmodel.h"

#include "format/datetext.h"

#include <QSet>

#include <algorithm>

namespace pelvo {

using namespace Qt::StringLiterals;

// m_focus can copy m_today because m_today is declared, and so initialised, before it.
DateRangeViewModel::DateRangeViewModel(QObject *parent)
    : QObject(parent)
    , m_today(QDate::currentDate())
    , m_focus(m_today)
{
    showMonthOf(m_today);
}

void DateRangeViewModel::setMinimumDate(QDate d)
{
    if (m_min == d)
        return;
    m_min = d;
    emit changed();
}

void DateRangeViewModel::setMaximumDate(QDate d)
{
    if (m_max == d)
        return;
    m_max = d;
    emit changed();
}

// Changes only the day marked as today; the focus and the shown month stay where they are.
void DateRangeViewModel::setToday(QDate d)
{
    if (m_today == d)
        return;
    m_today = d;
    emit changed();
}

// Both bounds are inclusive, and an invalid QDate as a bound leaves that side open.
bool DateRangeViewModel::allowed(QDate d) const
{
    return d.isValid() && (!m_min.isValid() || d >= m_min) && (!m_max.isValid() || d <= m_max);
}

void DateRangeViewModel::showMonthOf(QDate d)
{
    if (!d.isValid())
        return;
    m_year = d.year();
    m_month = d.month();
}

// Takes the dates as given, without checking bounds or order. The focus goes to the last day, else
// the first, else today.
void DateRangeViewModel::setRange(QDate first, QDate last)
{
    m_first = first;
    m_last = last;
    m_focus = last.isValid() ? last : (first.isValid() ? first : m_today);
    showMonthOf(m_focus);
    emit changed();
}

void DateRangeViewModel::setup(QDate today, QDate minimum, QDate maximum, QDate first, QDate last)
{
    // Set directly, not through the setters, so that setRange() sends one changed() for
    // everything; today must come first because the focus may fall back on it.
    m_today = today;
    m_min = minimum;
    m_max = maximum;
    setRange(first, last);
}

QVariant DateRangeViewModel::chosen() const
{
    if (!complete())
        return {};
    return QVariantMap{{u"first"_s, m_first}, {u"last"_s, m_last}};
}

bool DateRangeViewModel::pick(QDate day)
{
    if (!allowed(day))
        return false;
    // A complete range, or none at all, makes this pick a new start. Picking the 10th and then the
    // 5th gives 5 to 10; picking the 10th twice gives a complete one-day range.
    if (!m_first.isValid() || complete()) {
        m_first = day;
        m_last = QDate();
    } else if (day < m_first) {
        m_last = m_first;
        m_first = day;
    } else {
        m_last = day;
    }
    m_focus = day;
    emit changed();
    return true;
}

bool DateRangeViewModel::pickCell(int index)
{
    if (index < 0 || index >= 42)
        return false;
    const QDate firstOfMonth(m_year, m_month, 1);
    // Cell 0 is the Monday on or before the 1st. 1 May 2024 is a Wednesday, day 3, so cell 0 is 1
    // - 3 = -2 days away, 29 April, and cell 2 is 1 May. cells() uses the same start, and the two
    // must stay in step.
    return pick(firstOfMonth.addDays(1 - firstOfMonth.dayOfWeek() + index));
}

QString DateRangeViewModel::monthTitle() const
{
    return formatDateSkeleton(QDate(m_year, m_month, 1), u"yMMMM"_s);
}

QString DateRangeViewModel::rangeText() const
{
    if (!m_first.isValid())
        return {};
    const QString a = formatDateSkeleton(m_first, u"yMMMd"_s);
    // An open range and a one-day range both read as a single date.
    if (!m_last.isValid() || m_last == m_first)
        return a;
    return a + u" \u2013 "_s + formatDateSkeleton(m_last, u"yMMMd"_s);
}

bool DateRangeViewModel::canPrevious() const
{
    // Compares whole months: with a minimum of 15 March, April can go back, but March cannot.
    return !m_min.isValid() || QDate(m_year, m_month, 1) > QDate(m_min.year(), m_min.month(), 1);
}

bool DateRangeViewModel::canNext() const
{
    return !m_max.isValid() || QDate(m_year, m_month, 1) < QDate(m_max.year(), m_max.month(), 1);
}

void DateRangeViewModel::previousMonth()
{
    if (!canPrevious())
        return;
    // Paging changes only the shown month; the focus stays on its day until moveFocus(), pick() or
    // setRange() moves it.
    showMonthOf(QDate(m_year, m_month, 1).addMonths(-1));
    emit changed();
}

void DateRangeViewModel::nextMonth()
{
    if (!canNext())
        return;
    showMonthOf(QDate(m_year, m_month, 1).addMonths(1));
    emit changed();
}

void DateRangeViewModel::moveFocus(int days)
{
    QDate next = m_focus.addDays(days);
    // A step past a bound lands on the bound: from the 5th with a minimum of the 3rd, -7 days
    // gives the 3rd.
    if (m_min.isValid())
        next = std::max(next, m_min);
    if (m_max.isValid())
        next = std::min(next, m_max);
    if (next == m_focus)
        return;
    m_focus = next;
    showMonthOf(next);
    emit changed();
}

QStringList DateRangeViewModel::weekdayNames() const
{
    return weekdayNamesFor(QString());
}

QStringList DateRangeViewModel::weekdayNamesFor(const QString &localeName)
{
    auto names = [&localeName](const QString &skeleton) {
        QStringList out;
        // 1 January 2024 is a Monday.
        for (int d = 1; d <= 7; ++d)
            out.append(formatDateSkeleton(QDate(2024, 1, d), skeleton, localeName));
        return out;
    };
    const QStringList narrow = names(u"EEEEE"_s);
    // The set drops repeats, so a smaller size means two days share a narrow name. English M T W T
    // F S S has 5 distinct names out of 7 and falls through to the short ones.
    if (QSet<QString>(narrow.cbegin(), narrow.cend()).size() == narrow.size())
        return narrow;
    return names(u"EEEEEE"_s);
}

QVariantList DateRangeViewModel::cells() const
{
    QVariantList out;
    const QDate firstOfMonth(m_year, m_month, 1);
    const QDate start = firstOfMonth.addDays(1 - firstOfMonth.dayOfWeek());
    // With only the first day picked, both ends are that day, so the range covers a single cell.
    const QDate lo = m_first, hi = m_last.isValid() ? m_last : m_first;
    // Six weeks fit any month: at most 6 leading days plus 31 make 37 cells.
    for (int i = 0; i < 42; ++i) {
        const QDate d = start.addDays(i);
        const bool selected = d == m_first || d == m_last;
        out.append(QVariantMap{{u"date"_s, d},
                               {u"day"_s, d.day()},
                               {u"inMonth"_s, d.month() == m_month},
                               {u"enabled"_s, allowed(d)},
                               {u"selected"_s, selected},
                               {u"inRange"_s, lo.isValid() && d >= lo && d <= hi},
                               {u"today"_s, d == m_today},
                               {u"focused"_s, d == m_focus},
                               {u"label"_s, formatDateSkeleton(d, u"yMMMMEEEEd"_s)}});
    }
    return out;
}

} // namespace pelvo
