#include "format/datetext.h"

#include "i18n/numbers.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>

namespace pelvo {

namespace {
QString resolvedTag(const QString &localeName)
{
    // Start-up sets the default locale to the current language.
    QString tag = localeName.isEmpty() ? QLocale().bcp47Name() : localeName;
    tag = tag.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    return tag;
}

} // namespace

// The formatters themselves are shared with the texts of the core, so dates, money and counts
// all come out in one digit system.
QString formatDateSkeleton(QDate date, const QString &skeleton, const QString &localeName)
{
    return formatDateBySkeleton(date, skeleton, resolvedTag(localeName));
}

QString formatDateTimeSkeleton(const QDateTime &dateTime, const QString &skeleton, const QString &localeName)
{
    return formatDateTimeBySkeleton(dateTime, skeleton, resolvedTag(localeName));
}

} // namespace pelvo
