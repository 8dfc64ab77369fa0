#include "i18n/dates.h"

#include "i18n/numbers.h"

#include <QLocale>

namespace pelvo {

namespace {
bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QChar(0x060C) /* Arabic comma */ || c == QChar(0x3001);
}
} // namespace

QString longDatePatternWithoutWeekday(const QString &longPattern)
{
    QString out = longPattern;
    const qsizetype at = out.indexOf(QLatin1String("ddd"));
    if (at < 0)
        return out;
    qsizetype end = at;
    while (end < out.size() && out.at(end) == QLatin1Char('d'))
        ++end;
    // The separator after a leading weekday goes with it; so does the one before a trailing one.
    qsizetype from = at;
    if (at == 0) {
        while (end < out.size() && isSeparator(out.at(end)))
            ++end;
    } else {
        while (from > 0 && isSeparator(out.at(from - 1)))
            --from;
    }
    out.remove(from, end - from);
    return out.trimmed();
}

QString formatLongDate(const QDateTime &when, const QString &language)
{
    if (!when.isValid())
        return {};
    // ICU rather than QLocale: the words of the long date in the digits every other number uses.
    return formatDateBySkeleton(when.toLocalTime().date(), QStringLiteral("yMMMMd"), language);
}

} // namespace pelvo
