/*
 * Works out how tables stand from their open bills, the current time and a threshold, and sums up
 * the whole floor. billElapsed feeds tableStateOf, which floorFigures applies to active tables
 * with a bill. The time is always passed in, never read from the clock, so one call of
 * floorFigures judges all tables at the same moment.
 */
#include "tablestate.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace pelvo {

namespace {
constexpr double kMinAttentionMinutes = 5;
constexpr double kMaxAttentionMinutes = 600;
} // namespace

std::chrono::microseconds billElapsed(const OpenBillSummary &bill, const QDateTime &now)
{
    using std::chrono::microseconds;
    // With either time unusable, the bill counts as opened just now.
    if (!bill.openedAt().isValid() || !now.isValid())
        return microseconds(0);
    const qint64 ms = bill.openedAt().msecsTo(now);
    // The largest millisecond count that still fits in 64 bits after the multiplication by 1000;
    // beyond it the result is pinned to the end of the range instead of overflowing.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1000;
    if (ms > limit)
        return microseconds::max();
    if (ms < -limit)
        return microseconds::min();
    return microseconds(ms * 1000);
}

TableState tableStateOf(const TableInfo &table, const QDateTime &now, std::chrono::microseconds threshold)
{
    if (!table.bill())
        return TableState::free;
    // Reaching the threshold exactly already means attention.
    const auto elapsed = billElapsed(*table.bill(), now);
    // A bill from the future is never late, whatever the threshold.
    if (elapsed.count() < 0 || elapsed < threshold)
        return TableState::occupied;
    return TableState::attention;
}

TableStatus tableStatusOf(TableState state)
{
    // There is no default branch, so the compiler can warn about a new state left out; the return
    // after the switch serves values outside the enum.
    switch (state) {
    case TableState::free:
        return TableStatus::free;
    case TableState::occupied:
        return TableStatus::occupied;
    case TableState::attention:
        return TableStatus::attention;
    }
    return TableStatus::free;
}

qint64 minutesOpen(std::chrono::microseconds elapsed)
{
    // Truncates toward zero: 119 seconds give 1, and -90 seconds give -1.
    return elapsed.count() / 60'000'000;
}

FloorFigures floorFigures(const QList<TableInfo> &tables, const QDateTime &now, std::chrono::microseconds threshold)
{
    FloorFigures figures;
    figures.all = tables.size();
    // Summed wide so that only the final figure is clamped, not every step of it.
    __int128 total = 0;
    for (const TableInfo &table : tables) {
        if (!table.bill())
            continue;
        ++figures.busy;
        total += table.bill()->total();
        // An inactive table with a bill still counts as busy and in the total, but not here.
        if (table.isActive() && tableStateOf(table, now, threshold) == TableState::attention)
            ++figures.attention;
    }
    constexpr qint64 high = std::numeric_limits<qint64>::max();
    constexpr qint64 low = std::numeric_limits<qint64>::min();
    figures.openTotal = total > high ? high : total < low ? low : qint64(total);
    return figures;
}

std::chrono::microseconds attentionThreshold(const QJsonObject &floorSection)
{
    const QJsonValue value = floorSection.value("attention_minutes"_L1);
    if (!value.isDouble())
        return kDefaultAttentionThreshold;
    const double minutes = value.toDouble();
    // Written so that NaN fails the test too.
    if (!(minutes >= kMinAttentionMinutes && minutes <= kMaxAttentionMinutes))
        return kDefaultAttentionThreshold;
    // The fraction is dropped, so 7.9 gives 7 minutes; the range is tested before that, so 600.5
    // falls back to the default.
    return std::chrono::minutes(qint64(minutes));
}

} // namespace pelvo
