#pragma once

#include <QDateTime>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace pelvo {

// A date-time as the service reads it in a query: UTC, ISO-8601 with milliseconds and "Z"
// ("2025-03-01T21:00:00.000Z"), whatever zone or offset the value carries.
[[nodiscard]] QString queryDateTime(const QDateTime &moment);

// Adds `key` with the moment in that form; nothing when there is no valid moment.
void addQueryDateTime(QUrlQuery &query, const QString &key, const std::optional<QDateTime> &moment);

// A moment to the microsecond, as a service's timestamp text gives it. QDateTime stops at the
// millisecond, so the three digits after it are kept beside it: a paging cursor cut to the
// millisecond would skip the entries written within that millisecond.
struct PreciseTime {
    PreciseTime() = default;
    // A moment to the millisecond is one with no extra digits.
    PreciseTime(QDateTime moment, int extra = 0) : at(std::move(moment)), extraMicros(extra) {}

    QDateTime at;
    int extraMicros = 0; // 0..999, beyond the milliseconds of `at`

    [[nodiscard]] bool isValid() const { return at.isValid(); }
    bool operator==(const PreciseTime &) const = default;
    bool operator<(const PreciseTime &o) const { return at < o.at || (at == o.at && extraMicros < o.extraMicros); }
    bool operator>=(const PreciseTime &o) const { return !(*this < o); }
};

// The microseconds beyond the millisecond in an ISO-8601 text ("…05.120456Z" gives 456; fewer
// than four fractional digits give 0).
[[nodiscard]] int extraMicrosOf(QStringView isoText);

// The moment an ISO-8601 text names, to the microsecond; invalid when the text does not read.
[[nodiscard]] PreciseTime preciseTimeOf(QStringView isoText);

// queryDateTime with the extra digits when there are any ("2025-03-01T21:00:00.000123Z").
[[nodiscard]] QString queryDateTime(const PreciseTime &moment);
void addQueryDateTime(QUrlQuery &query, const QString &key, const std::optional<PreciseTime> &moment);

} // namespace pelvo
