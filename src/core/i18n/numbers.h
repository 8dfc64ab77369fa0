#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pelvo {

// Every number on screen (money, counts, minutes, dates, times) is written in one digit system
// per language. The tag returned here is the one every ICU formatter of the program is made
// for: Arabic is written with Latin digits and their separators, as typed amounts, table names
// and times are, so a screen never mixes ٣ and 3.
[[nodiscard]] QString numberLocaleTag(const QString &languageTag);

// A count or other plain number in the digits and separators of `language`: integers with the
// language's grouping, other values with at most `maxDecimals` decimals.
[[nodiscard]] QString formatNumber(double value, const QString &language, int maxDecimals = 2);
[[nodiscard]] QString formatInteger(qint64 value, const QString &language);
// The same with exactly `decimals` decimals ("4,5" in Turkish for a rating).
[[nodiscard]] QString formatFixed(double value, int decimals, const QString &language);

// An amount in minor units as it is put into an input field: whole units, the language's decimal
// sign and two decimals, no grouping and no symbol ("840,00" in Turkish, "840.00" in English), so
// that it reads like the money beside it and is read back by the typed-amount parser. An empty
// `language` is the default locale's, which the app keeps on the current language.
[[nodiscard]] QString amountInputText(qint64 minor, const QString &language = QString());
[[nodiscard]] QChar decimalSign(const QString &language = QString());

// `text` with every space beside a digit made a no-break space, so that a narrow label never
// wraps a number away from its word ("Masa 12", "4 kişilik").
[[nodiscard]] QString keepNumbersWithWords(const QString &text);

// A number argument of a translated text in the digits of `language`; any other value as text.
[[nodiscard]] QString argumentText(const QVariant &value, const QString &language);
[[nodiscard]] bool isNumberArgument(const QVariant &value);

// The CLDR plural category ("zero", "one", "two", "few", "many" or "other") of `count` in
// `language`, and the categories the language has.
[[nodiscard]] QString pluralCategory(double count, const QString &language);
[[nodiscard]] QStringList pluralCategories(const QString &language);

// Wall-clock dates and times by CLDR skeleton ("yMMMMd", "Hm") or ICU pattern ("HH:mm") in the
// language's words and digits; local time, no zone conversion.
[[nodiscard]] QString formatDateBySkeleton(QDate date, const QString &skeleton, const QString &language);
[[nodiscard]] QString formatDateTimeBySkeleton(const QDateTime &when, const QString &skeleton, const QString &language);
[[nodiscard]] QString formatTimeByPattern(const QDateTime &when, const QString &pattern, const QString &language);

} // namespace pelvo
