#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pelvo {

// Dates in the words of a language, by CLDR skeleton ("yMMMd", "MMMd", "E", "j"): ICU picks the
// locale's own pattern for the fields asked for. `localeName` is a language tag; empty means the
// language money is shown in (the app's current one). The date is taken as the local calendar
// day, the date-time as local wall time, with no zone conversion.
[[nodiscard]] QString formatDateSkeleton(QDate date, const QString &skeleton, const QString &localeName = QString());
[[nodiscard]] QString formatDateTimeSkeleton(const QDateTime &dateTime, const QString &skeleton,
                                             const QString &localeName = QString());

} // namespace pelvo
