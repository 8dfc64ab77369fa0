/*
 * Turns numbers, amounts, dates and times into text through ICU, with the digits and words of a
 * given language. The public functions take one lock, fetch a cached formatter or rule set, and
 * copy the ICU result into a QString. When ICU gives no formatter they fall back to plain Qt text
 * or to the category "other", so a caller gets text instead of an error. Languages pass through
 * numberLocaleTag on their way to ICU, which keeps the digit system the same for numbers and
 * dates.
 */
#include "i18n/numbers.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QTimeZone>

#include <unicode/dcfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/plurrule.h>
#include <unicode/smpdtfmt.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace pelvo {

namespace {
QString fromIcu(const icu::UnicodeString &text)
{
    // The ICU buffer need not end in a zero, so the length is passed along. Both sides hold UTF-16
    // and the characters are copied, so the result outlives `text`.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// Makes a BCP 47 style tag of a POSIX locale name: "tr_TR.UTF-8" loses its encoding and becomes
// "tr-TR", and "sr_RS@latin" becomes "sr-RS".
QString cleanTag(const QString &tag)
{
    QString out = tag.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    out.replace(QLatin1Char('_'), QLatin1Char('-'));
    return out;
}

icu::Locale icuLocale(const QString &language)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(numberLocaleTag(language).toStdString(), status);
    // An empty or unusable tag can parse without an error and still name no language, so the
    // language is checked too. Such tags are written as English.
    if (U_FAILURE(status) || locale.isBogus() || locale.getLanguage()[0] == '\0')
        return icu::Locale::getEnglish();
    return locale;
}

// ICU formatters are costly to make and not safe to share unlocked: one of each kind per
// language and shape, used under one lock.
QMutex &icuMutex()
{
    // The mutex is not recursive: a function holding it must not call another one here that locks,
    // such as decimalSign or formatInteger, or it would deadlock.
    static QMutex mutex;
    return mutex;
}

// Call with icuMutex held, and keep it held while the formatter is used. The cache owns the
// formatter and never drops an entry, so the plain pointer stays valid; null means ICU could not
// make one.
icu::NumberFormat *numberFormatter(const QString &language, int minDecimals, int maxDecimals)
{
    static QHash<QString, std::shared_ptr<icu::NumberFormat>> cache;
    // The decimals belong to the key because they are set on the formatter itself: "tr|0|2" and
    // "tr|1|1" are two separate formatters.
    const QString key = cleanTag(language) + QLatin1Char('|') + QString::number(minDecimals) + QLatin1Char('|')
        + QString::number(maxDecimals);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it->get();
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icuLocale(language), status));
    if (U_FAILURE(status))
        format.reset();
    if (format) {
        format->setMinimumFractionDigits(minDecimals);
        format->setMaximumFractionDigits(maxDecimals);
    }
    // A failure is stored as null too, so it is not tried again at every call.
    cache.insert(key, format);
    return format.get();
}

// Follows the same rules as numberFormatter: call under icuMutex, the cache owns the result, and a
// null is remembered.
icu::PluralRules *pluralRules(const QString &language)
{
    static QHash<QString, std::shared_ptr<icu::PluralRules>> cache;
    const QString key = cleanTag(language);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it->get();
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icuLocale(language), status));
    if (U_FAILURE(status))
        rules.reset();
    cache.insert(key, rules);
    return rules.get();
}

icu::SimpleDateFormat *dateFormatter(const QString &language, const QString &skeletonOrPattern, bool isPattern)
{
    static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
    // The kind is part of the key, since the same letters can be a skeleton or a pattern and give
    // different output.
    const QString key = cleanTag(language) + (isPattern ? QLatin1String("|p|") : QLatin1String("|s|")) + skeletonOrPattern;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it->get();
    const icu::Locale locale = icuLocale(language);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString pattern = toIcu(skeletonOrPattern);
    // A skeleton only lists the wanted fields; the generator picks their order and punctuation for
    // the language. A pattern is used exactly as given. If the generator fails, `status` stays
    // failed and no formatter is made below.
    if (!isPattern) {
        std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_SUCCESS(status))
            pattern = generator->getBestPattern(pattern, status);
    }
    std::shared_ptr<icu::SimpleDateFormat> format;
    if (U_SUCCESS(status)) {
        format = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status))
            format.reset();
    }
    // On GMT, so that the fields come out as given: wall time goes in as a GMT instant.
    if (format)
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")));
    cache.insert(key, format);
    return format.get();
}

// Writes the date and time as given, whatever the machine's time zone. An invalid date gives an
// empty text, an invalid time counts as midnight.
QString formatWallTime(QDate date, QTime time, const QString &text, bool isPattern, const QString &language)
{
    if (!date.isValid())
        return {};
    // 18:30 goes in as 18:30 UTC and the GMT formatter writes 18:30 again. UTC has no daylight
    // saving changes, so no wall time is skipped or shifted on the way.
    const QDateTime asUtc(date, time.isValid() ? time : QTime(0, 0), QTimeZone::utc());
    QMutexLocker lock(&icuMutex());
    icu::SimpleDateFormat *format = dateFormatter(language, text, isPattern);
    if (!format)
        return asUtc.toString(Qt::ISODate);
    icu::UnicodeString out;
    format->format(UDate(asUtc.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}
} // namespace

QString numberLocaleTag(const QString &languageTag)
{
    // "ar_EG" becomes "ar-EG" and then "ar-EG-u-nu-latn", while "tr_TR" only becomes "tr-TR".
    const QString tag = cleanTag(languageTag);
    // Only Arabic defaults to another digit system among the supported languages; a tag that
    // already names a numbering system keeps it.
    if (tag.section(QLatin1Char('-'), 0, 0) == QLatin1String("ar") && !tag.contains(QLatin1String("-u-")))
        return tag + QStringLiteral("-u-nu-latn");
    return tag;
}

QString formatNumber(double value, const QString &language, int maxDecimals)
{
    // Infinity and NaN skip ICU and come out in Qt's plain form.
    if (!std::isfinite(value))
        return QString::number(value);
    QMutexLocker lock(&icuMutex());
    // With no minimum, trailing zeros are dropped: in English 12.5 gives "12.5" and 12.0 gives
    // "12".
    icu::NumberFormat *format = numberFormatter(language, 0, maxDecimals);
    if (!format)
        return QString::number(value, 'f', maxDecimals);
    icu::UnicodeString out;
    format->format(value, out);
    return fromIcu(out);
}

QString formatInteger(qint64 value, const QString &language)
{
    QMutexLocker lock(&icuMutex());
    icu::NumberFormat *format = numberFormatter(language, 0, 0);
    if (!format)
        return QString::number(value);
    icu::UnicodeString out;
    // The 64-bit overload keeps large values exact; a double would round some of them above 2^53.
    format->format(int64_t(value), out);
    return fromIcu(out);
}

QString formatFixed(double value, int decimals, const QString &language)
{
    if (!std::isfinite(value))
        return QString::number(value);
    QMutexLocker lock(&icuMutex());
    // Equal minimum and maximum force the decimals: with one decimal, 4 becomes "4.0" in English
    // and "4,0" in Turkish.
    icu::NumberFormat *format = numberFormatter(language, decimals, decimals);
    if (!format)
        return QString::number(value, 'f', decimals);
    icu::UnicodeString out;
    format->format(value, out);
    return fromIcu(out);
}

// Takes icuMutex itself, so it must be called without the lock.
QChar decimalSign(const QString &language)
{
    // The default locale is resolved before the cache lookup, so a later change of the default
    // finds its own entry and not the old language's sign.
    const QString tag = language.isEmpty() ? QLocale().bcp47Name() : language;
    static QHash<QString, QChar> cache;
    QMutexLocker lock(&icuMutex());
    if (auto it = cache.constFind(tag); it != cache.constEnd())
        return *it;
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icuLocale(tag), status);
    const icu::UnicodeString sign = symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    // The parser of typed amounts knows the point and the comma only.
    const QChar c = U_SUCCESS(status) && sign.length() == 1 && sign.charAt(0) == u',' ? QLatin1Char(',') : QLatin1Char('.');
    cache.insert(tag, c);
    return c;
}

QString amountInputText(qint64 minor, const QString &language)
{
    const bool negative = minor < 0;
    // Negating in unsigned arithmetic also works for the smallest qint64, whose positive
    // counterpart does not fit in the signed type.
    const quint64 magnitude = negative ? quint64(0) - quint64(minor) : quint64(minor);
    // The sign is written separately because the whole units may be zero: -5 gives "-", "0", the
    // decimal sign and "05", so "-0.05" in English. Without the padding to two digits it would
    // read as "-0.5".
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + decimalSign(language)
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString keepNumbersWithWords(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i) != QLatin1Char(' '))
            continue;
        // The bounds are tested first, so a space at either end of the text is handled. Each space
        // is replaced by one character, which keeps the indexes valid.
        const bool digitBefore = i > 0 && out.at(i - 1).isDigit();
        const bool digitAfter = i + 1 < out.size() && out.at(i + 1).isDigit();
        if (digitBefore || digitAfter)
            out[i] = QChar(0x00A0);
    }
    return out;
}

bool isNumberArgument(const QVariant &value)
{
    // The stored type decides, not whether the value could be converted: a string "12" or a bool
    // is no number here and argumentText leaves it ungrouped.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString argumentText(const QVariant &value, const QString &language)
{
    if (!isNumberArgument(value))
        return value.toString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // A whole double such as 3.0 is written as the integer 3. The limit lies just under 2^53,
        // where doubles still hold every whole number exactly and the cast to qint64 cannot
        // overflow.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return formatInteger(qint64(d), language);
        return formatNumber(d, language);
    }
    // Unsigned values can exceed the qint64 range and would turn negative in toLongLong(), so they
    // take the double path without decimals.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
        return formatNumber(value.toDouble(), language, 0);
    return formatInteger(value.toLongLong(), language);
}

QString pluralCategory(double count, const QString &language)
{
    QMutexLocker lock(&icuMutex());
    icu::PluralRules *rules = pluralRules(language);
    // "other" is the one category every CLDR language has, so a text lookup can rely on it.
    if (!rules)
        return QStringLiteral("other");
    return fromIcu(rules->select(count));
}

QStringList pluralCategories(const QString &language)
{
    QMutexLocker lock(&icuMutex());
    icu::PluralRules *rules = pluralRules(language);
    if (!rules)
        return {QStringLiteral("other")};
    UErrorCode status = U_ZERO_ERROR;
    // getKeywords() hands over ownership of the enumeration.
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    QStringList out;
    if (U_FAILURE(status) || !keywords)
        return {QStringLiteral("other")};
    while (const icu::UnicodeString *word = keywords->snext(status)) {
        if (U_FAILURE(status))
            break;
        // The word belongs to the enumeration and is only good until the next step, so it is
        // copied at once.
        out.append(fromIcu(*word));
    }
    return out;
}

QString formatDateBySkeleton(QDate date, const QString &skeleton, const QString &language)
{
    return formatWallTime(date, QTime(0, 0), skeleton, false, language);
}

QString formatDateTimeBySkeleton(const QDateTime &when, const QString &skeleton, const QString &language)
{
    if (!when.isValid())
        return {};
    // The conversion to local time happens here; formatWallTime then takes the fields as they are.
    const QDateTime local = when.toLocalTime();
    return formatWallTime(local.date(), local.time(), skeleton, false, language);
}

QString formatTimeByPattern(const QDateTime &when, const QString &pattern, const QString &language)
{
    if (!when.isValid())
        return {};
    const QDateTime local = when.toLocalTime();
    // The pattern is kept literally, so "HH:mm" stays a 24-hour time in every language.
    return formatWallTime(local.date(), local.time(), pattern, true, language);
}

} // namespace pelvo
