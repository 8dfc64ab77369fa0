#include "format/datetext.h"

#include "format/money.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace pelvo {

namespace {
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString resolvedTag(const QString &localeName)
{
    QString tag = localeName.isEmpty() ? Money::instance()->localeName() : localeName;
    if (tag.isEmpty())
        tag = QLocale().bcp47Name();
    tag = tag.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    return tag;
}

// One formatter per (language, skeleton), on GMT so the fields come out as given: the caller's
// wall time is turned into a GMT instant with the same fields.
icu::SimpleDateFormat *formatterFor(const QString &tag, const QString &skeleton)
{
    static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
    const QString key = tag + QLatin1Char('|') + skeleton;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it->get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    if (U_FAILURE(status) || locale.isBogus() || locale.getLanguage()[0] == '\0')
        locale = icu::Locale::getEnglish();
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")));
    cache.insert(key, format);
    return format.get();
}

QString format(QDate date, QTime time, const QString &skeleton, const QString &localeName)
{
    if (!date.isValid())
        return {};
    icu::SimpleDateFormat *formatter = formatterFor(resolvedTag(localeName), skeleton);
    const QDateTime asUtc(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
    if (!formatter)
        return asUtc.toString(Qt::ISODate);
    icu::UnicodeString out;
    formatter->format(UDate(asUtc.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}
} // namespace

QString formatDateSkeleton(QDate date, const QString &skeleton, const QString &localeName)
{
    return format(date, QTime(0, 0), skeleton, localeName);
}

QString formatDateTimeSkeleton(const QDateTime &dateTime, const QString &skeleton, const QString &localeName)
{
    const QDateTime local = dateTime.toLocalTime();
    return format(local.date(), local.time(), skeleton, localeName);
}

} // namespace pelvo
