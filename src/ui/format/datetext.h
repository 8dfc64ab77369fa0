#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pelvo {

// Dates in the words of a language, by CLDR skeleton ("yMMMd", "MMMd", "E", "j"): ICU picks the
// locale's own pattern for the fields asked for. `localeName` is a language tag; empty means the
// default locale, which start-up sets to the current language. The date is taken as the local calendar
// day, the date-time as local wall time, with no zone conversion.
[[nodiscard]] QString formatDateSkeleton(QDate date, const QString &skeleton, const QString &localeName = QString());
[[nodiscard]] QString formatDateTimeSkeleton(const QDateTime &dateTime, const QString &skeleton,
                                             const QString &localeName = QString());

} // namespace pelvo
