#include "filters.h"

namespace pelvo {

namespace {
// The calendar day of `now` where the user is, whatever zone the value was made in.
QDate localDate(const QDateTime &now)
{
    return now.toLocalTime().date();
}

// startOfDay, not QTime(0, 0): on a day whose midnight falls into a clock change it is the first
// moment that exists.
QDateTime midnight(QDate day)
{
    return day.startOfDay(Qt::LocalTime);
}
} // namespace

DateRange computeReportRange(const ReportFilter &filter, const QDateTime &now)
{
    const QDate today = localDate(now);
    switch (filter.preset()) {
    case ReportPreset::today: return {today, today};
    case ReportPreset::yesterday: return {today.addDays(-1), today.addDays(-1)};
    case ReportPreset::last7: return {today.addDays(-6), today};
    case ReportPreset::last30: return {today.addDays(-29), today};
    case ReportPreset::custom:
        if (const auto &range = filter.customRange())
            return *range;
        return {today, today};
    }
    return {today, today};
}

std::optional<ReportRangeError> validateReportRange(const DateRange &range, const QDateTime &now)
{
    if (range.last() > localDate(now))
        return ReportRangeError::future;
    // Counted on dates, so a clock change inside the range cannot add or lose a day.
    const qint64 days = range.first().daysTo(range.last()) + 1;
    if (days > 366)
        return ReportRangeError::tooLong;
    return std::nullopt;
}

HistoryRange historyRangeFor(const HistoryFilter &filter, const QDateTime &now)
{
    const QDate today = localDate(now);
    const QDate tomorrow = today.addDays(1);
    switch (filter.period()) {
    case HistoryPeriod::all: return {};
    case HistoryPeriod::today: return {midnight(today), midnight(tomorrow)};
    case HistoryPeriod::yesterday: return {midnight(today.addDays(-1)), midnight(today)};
    case HistoryPeriod::last7: return {midnight(today.addDays(-6)), midnight(tomorrow)};
    case HistoryPeriod::last30: return {midnight(today.addDays(-29)), midnight(tomorrow)};
    case HistoryPeriod::custom: {
        if (!filter.from() || !filter.from()->isValid())
            return {};
        const QDate first = *filter.from();
        const QDate last = filter.to() && filter.to()->isValid() ? *filter.to() : first;
        return {midnight(first), midnight(last.addDays(1))};
    }
    }
    return {};
}

} // namespace pelvo
