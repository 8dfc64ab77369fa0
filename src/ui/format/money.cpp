#include "format/money.h"

#include "container/appcontainer.h"
#include "i18n/numbers.h"

#include <QHash>
#include <QJSEngine>
#include <QQmlEngine>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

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

QString normalisedCode(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    return c.isEmpty() ? QString::fromLatin1(Money::kDefaultCurrency) : c;
}

// The resolved tag is part of the cache key, so a change of the process locale is not served
// from a formatter made for the old one.
QString resolvedTag(const QString &localeName)
{
    QString tag = localeName.isEmpty() ? QLocale().bcp47Name() : localeName;
    // Tolerate POSIX names such as "de_DE.UTF-8".
    tag = tag.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    return tag;
}

icu::Locale icuLocale(const QString &tag)
{
    UErrorCode status = U_ZERO_ERROR;
    // The digits of every other number on screen, not the locale's own default system.
    const icu::Locale locale = icu::Locale::forLanguageTag(numberLocaleTag(tag).toStdString(), status);
    // "C", "POSIX" and malformed tags are refused; root formats ("¤ 1.00") look wrong to anyone.
    if (U_FAILURE(status) || locale.isBogus() || locale.getLanguage()[0] == '\0')
        return icu::Locale::getEnglish();
    return locale;
}

// ICU reads any three characters as a code (and cuts longer ones); anything but three ASCII
// letters gets the unknown currency's decimals and keeps its own text as the symbol.
bool isIsoShaped(const QString &code)
{
    if (code.size() != 3)
        return false;
    for (QChar c : code) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    }
    return true;
}

std::unique_ptr<icu::NumberFormat> makeFormatter(const QString &tag, const QString &code)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(icuLocale(tag), status));
    if (U_FAILURE(status) || !format)
        return nullptr;
    const std::u16string iso = isIsoShaped(code) ? code.toStdU16String() : std::u16string(u"XXX");
    format->setCurrency(iso.c_str(), status);
    if (U_FAILURE(status))
        return nullptr;
    // Setting the currency resets the symbols, so the app's own symbol goes in afterwards.
    if (auto *decimal = dynamic_cast<icu::DecimalFormat *>(format.get())) {
        icu::DecimalFormatSymbols symbols(*decimal->getDecimalFormatSymbols());
        symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, toIcu(Money::symbolOf(code)));
        decimal->setDecimalFormatSymbols(symbols);
    }
    return format;
}

// One formatter per "locale|code" for the program's life; amounts are formatted many times a
// frame, and making a formatter costs far more than using one.
struct FormatterCache
{
    QMutex mutex;
    QHash<QString, std::shared_ptr<const icu::NumberFormat>> byKey;
};

FormatterCache &formatterCache()
{
    static FormatterCache cache;
    return cache;
}

// minor ÷ 100 as exact decimal text; a double would round amounts above 2^53 minor units.
// The magnitude is taken unsigned so that the lowest qint64 has one too.
QByteArray decimalText(qint64 minor)
{
    const bool negative = minor < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(minor) : quint64(minor);
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu", negative ? "-" : "",
                                static_cast<unsigned long long>(magnitude / 100),
                                static_cast<unsigned long long>(magnitude % 100));
    return QByteArray(buffer, n);
}
} // namespace

Money *Money::of(AppContainer *container)
{
    return container->ensureService<Money>();
}

Money *Money::create(QQmlEngine *engine, QJSEngine *)
{
    // An engine without a container (a test of one page) gets one of its own.
    AppContainer *container = AppContainer::of(engine);
    Money *money = container ? of(container) : new Money(engine);
    QJSEngine::setObjectOwnership(money, QJSEngine::CppOwnership);
    return money;
}

QString formatMoney(AppContainer *container, qint64 minor, const QString &currency)
{
    if (container)
        return Money::of(container)->format(minor, currency);
    return Money::formatMoney(minor, currency.trimmed().isEmpty() ? QString::fromLatin1(Money::kDefaultCurrency) : currency, QString());
}

void Money::setCurrency(const QString &code)
{
    const QString next = normalisedCode(code);
    if (next == m_currency)
        return;
    m_currency = next;
    ++m_revision;
    emit changed();
}

void Money::setLocaleName(const QString &name)
{
    if (name == m_localeName)
        return;
    m_localeName = name;
    ++m_revision;
    emit changed();
}

QString Money::format(qint64 minor, const QString &currency) const
{
    return formatMoney(minor, currency.trimmed().isEmpty() ? m_currency : currency, m_localeName);
}

QString Money::symbolOf(const QString &code)
{
    static const QHash<QString, QString> symbols = {
        {u"TRY"_s, u"₺"_s}, {u"EUR"_s, u"€"_s}, {u"USD"_s, u"$"_s},
        {u"GBP"_s, u"£"_s}, {u"BRL"_s, u"R$"_s}, {u"RUB"_s, u"₽"_s},
        {u"JPY"_s, u"¥"_s}, {u"CNY"_s, u"¥"_s}, {u"SAR"_s, u"ر.س"_s},
    };
    const QString key = code.trimmed().toUpper();
    return symbols.value(key, key);
}

QString Money::formatMoney(qint64 minor, const QString &currency, const QString &localeName)
{
    const QString code = normalisedCode(currency);
    const QString tag = resolvedTag(localeName);
    const QString key = tag + QLatin1Char('|') + code;
    const QByteArray amount = decimalText(minor);

    FormatterCache &cache = formatterCache();
    // ICU formatters are shared, so formatting happens under the same lock as the lookup.
    QMutexLocker lock(&cache.mutex);
    auto it = cache.byKey.find(key);
    if (it == cache.byKey.end())
        it = cache.byKey.insert(key, makeFormatter(tag, code));
    if (const auto &format = *it) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Formattable value(icu::StringPiece(amount.constData(), int32_t(amount.size())), status);
        icu::UnicodeString out;
        if (U_SUCCESS(status))
            format->format(value, out, status);
        if (U_SUCCESS(status))
            return fromIcu(out);
    }
    // ICU without data for the locale: still a readable amount rather than nothing.
    return QString::fromLatin1(amount) + QChar(0x00A0) + symbolOf(code);
}

std::optional<qint64> parseMoneyText(const QString &text)
{
    QString t = text;
    t.replace(u',', u'.');
    t = t.trimmed();
    // ASCII digits only: no sign, exponent, hex or words, and cents at most.
    static const QRegularExpression decimal(u"^(?=.*[0-9])([0-9]*)(\\.[0-9]{0,2})?$"_s);
    const auto m = decimal.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(1);
    // Longer than any allowed amount; also keeps the product below inside 64 bits.
    if (whole.size() > 13)
        return std::nullopt;
    // Whole units and cents as integers: no binary fraction to round.
    const QString cents = m.captured(2).mid(1).leftJustified(2, u'0');
    const qint64 minor = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + cents.toLongLong();
    if (minor > kMaxMoneyMinor)
        return std::nullopt;
    return minor;
}

} // namespace pelvo
