#pragma once

#include <QDateTime>
#include <QString>

namespace pelvo {

// A day written out in the given language: month by name, day and year, no weekday ("2 March
// 2027", "March 2, 2027", "2027年3月2日"). The time is taken in local time first.
[[nodiscard]] QString formatLongDate(const QDateTime &when, const QString &language);

// The locale's long date pattern without its weekday and the separator that goes with it.
[[nodiscard]] QString longDatePatternWithoutWeekday(const QString &longPattern);

} // namespace pelvo
