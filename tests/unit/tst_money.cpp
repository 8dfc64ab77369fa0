/*
 * Checks how amounts in minor units become text, first through the static formatMoney, which takes
 * currency and locale with each call, then through the Money object of a container, which
 * remembers both and signals when they change. The table pins the exact strings, invisible
 * characters included, since symbols, separators and signs differ by locale. The last test holds
 * the cached path to a time limit.
 */
#include "format/money.h"

#include "container/appcontainer.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace pelvo;

namespace {
// ICU marks Arabic amounts for right-to-left display.
const QString kRlm = QStringLiteral("\u200F");
// Looks like a plain space in a failure message but is a different character, so expected strings
// have to be built with it.
const QString kNbsp = QStringLiteral("\u00A0");
} // namespace

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<QString>("locale");
        // Amounts are in hundredths whatever the currency: 12345 is 123.45, and in yen, which has
        // no decimals, ¥123 and not ¥12,345.
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();

        QTest::newRow("en USD") << "en" << qint64(12345) << "USD" << "$123.45";
        QTest::newRow("en TRY") << "en" << qint64(12345) << "TRY" << "₺123.45";
        QTest::newRow("tr TRY") << "tr" << qint64(123456789) << "TRY" << "₺1.234.567,89";
        QTest::newRow("de EUR") << "de" << qint64(123456789) << "EUR" << "1.234.567,89" + kNbsp + "€";
        QTest::newRow("de GBP") << "de" << qint64(5) << "GBP" << "0,05" + kNbsp + "£";
        // French groups digits with a narrow no-break space, not the one that stands before the
        // symbol.
        QTest::newRow("fr EUR") << "fr" << qint64(123456789) << "EUR" << "1\u202F234\u202F567,89" + kNbsp + "€";
        QTest::newRow("pt BRL") << "pt" << qint64(12345) << "BRL" << "R$" + kNbsp + "123,45";
        QTest::newRow("ru RUB") << "ru" << qint64(12345) << "RUB" << "123,45" + kNbsp + "₽";
        // Arabic in Latin digits, as every other number on screen.
        QTest::newRow("ar SAR") << "ar" << qint64(12345) << "SAR" << kRlm + "123.45" + kNbsp + "ر.س";
        QTest::newRow("ar USD") << "ar" << qint64(12345) << "USD" << kRlm + "123.45" + kNbsp + "$";
        // The currency decides the decimals: yen has none.
        QTest::newRow("ja JPY") << "ja" << qint64(12345) << "JPY" << "¥123";
        QTest::newRow("zh CNY") << "zh" << qint64(12345) << "CNY" << "¥123.45";
        QTest::newRow("lower-case code") << "en" << qint64(12345) << "usd" << "$123.45";
        // An empty code falls back to TRY, hence the lira sign under an English locale.
        QTest::newRow("no code is the default") << "en" << qint64(100) << "" << "₺1.00";

        // A code without a symbol of its own is shown as itself, with two decimals.
        QTest::newRow("unknown code, en") << "en" << qint64(12345) << "XYZ" << "XYZ" + kNbsp + "123.45";
        QTest::newRow("unknown code, de") << "de" << qint64(12345) << "XYZ" << "123,45" + kNbsp + "XYZ";
        // Currency codes have three letters; a longer one must not be cut to ABC.
        QTest::newRow("four letters stay whole") << "en" << qint64(12345) << "ABCD" << "ABCD" + kNbsp + "123.45";

        QTest::newRow("negative, en") << "en" << qint64(-12345) << "USD" << "-$123.45";
        QTest::newRow("negative, tr") << "tr" << qint64(-12345) << "TRY" << "-₺123,45";
        QTest::newRow("negative, de") << "de" << qint64(-12345) << "EUR" << "-123,45" + kNbsp + "€";
        QTest::newRow("negative cents") << "en" << qint64(-5) << "USD" << "-$0.05";
        // A left-to-right mark stands before the minus here, after the right-to-left mark that the
        // positive amounts have too.
        QTest::newRow("negative, ar") << "ar" << qint64(-12345) << "USD" << kRlm + QStringLiteral("\u200E-123.45") + kNbsp + "$";
        QTest::newRow("zero") << "en" << qint64(0) << "USD" << "$0.00";
        QTest::newRow("zero, tr") << "tr" << qint64(0) << "TRY" << "₺0,00";
        QTest::newRow("zero, de") << "de" << qint64(0) << "EUR" << "0,00" + kNbsp + "€";
        QTest::newRow("zero, ar") << "ar" << qint64(0) << "SAR" << kRlm + "0.00" + kNbsp + "ر.س";

        // Through a double these lose their last cent.
        QTest::newRow("2^53 + 1") << "en" << qint64(9007199254740993) << "USD" << "$90,071,992,547,409.93";
        QTest::newRow("largest") << "en" << max << "USD" << "$92,233,720,368,547,758.07";
        // The lowest value has no positive counterpart in 64 bits, so formatting it by negating
        // first would overflow.
        QTest::newRow("lowest") << "en" << min << "USD" << "-$92,233,720,368,547,758.08";
        QTest::newRow("largest, de") << "de" << max << "EUR" << "92.233.720.368.547.758,07" + kNbsp + "€";
        QTest::newRow("largest, tr") << "tr" << max << "TRY" << "₺92.233.720.368.547.758,07";
        QTest::newRow("lowest, tr") << "tr" << min << "TRY" << "-₺92.233.720.368.547.758,08";
        QTest::newRow("largest, ar") << "ar" << max << "SAR" << kRlm + "92,233,720,368,547,758.07" + kNbsp + "ر.س";

        // Locale names from the environment, and ones ICU cannot read, still give a format.
        QTest::newRow("POSIX name") << "de_DE.UTF-8" << qint64(12345) << "EUR" << "123,45" + kNbsp + "€";
        QTest::newRow("C locale") << "C" << qint64(12345) << "USD" << "$123.45";
        // Names that cannot be read give the English form instead of an empty string.
        QTest::newRow("malformed tag") << "!!" << qint64(12345) << "USD" << "$123.45";
    }
    void format()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, minor);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(Money::formatMoney(minor, code, locale), expected);
        // The second call is served by the cached formatter and must not differ.
        QCOMPARE(Money::formatMoney(minor, code, locale), expected);
    }

    void emptyLocaleFollowsTheProcessLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("de")));
        const QString de = Money::formatMoney(12345, QStringLiteral("EUR"), QString());
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        const QString en = Money::formatMoney(12345, QStringLiteral("EUR"), QString());
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would run with the changed default.
        QLocale::setDefault(before);
        QCOMPARE(de, QStringLiteral("123,45\u00A0€"));
        QCOMPARE(en, QStringLiteral("€123.45"));
    }

    void containersMoneyFollowsLanguageAndCurrency()
    {
        AppContainer container({QUrl(QStringLiteral("http://127.0.0.1:1/v1")), {}},
                               std::make_unique<QSettings>(QString(), QSettings::IniFormat), nullptr);
        Money *money = Money::of(&container);
        // Asking twice gives the same object, so settings made through one pointer hold for other
        // users of the container.
        QCOMPARE(Money::of(&container), money);
        QSignalSpy changed(money, &Money::changed);
        // The starting value is not assumed; the end of the test compares the difference.
        const int revision = money->revision();

        money->setLocaleName(QStringLiteral("tr"));
        // Spaces are trimmed and letters raised, so the code is stored as EUR.
        money->setCurrency(QStringLiteral(" eur "));
        QCOMPARE(money->currency(), QStringLiteral("EUR"));
        QCOMPARE(formatMoney(&container, 12345), QStringLiteral("€123,45"));
        // A code given with the call replaces the stored currency but keeps the Turkish format.
        QCOMPARE(money->format(12345, QStringLiteral("USD")), QStringLiteral("$123,45"));

        money->setLocaleName(QStringLiteral("de"));
        QCOMPARE(formatMoney(&container, 12345), QStringLiteral("123,45\u00A0€"));

        // A configuration without a currency means the default one.
        money->setCurrency(QString());
        QCOMPARE(money->currency(), QStringLiteral("TRY"));
        QCOMPARE(formatMoney(&container, 12345), QStringLiteral("123,45\u00A0₺"));

        // TRY is already in force, so this call must stay silent: the four signals come from tr,
        // EUR, de and the return to the default.
        money->setCurrency(QStringLiteral("TRY"));
        QCOMPARE(changed.count(), 4);
        QCOMPARE(money->revision(), revision + 4);
    }

    // A floor of 300 tiles formats each amount on every rebuild; that has to fit well inside a frame.
    void cachedFormattingFitsAFrame()
    {
        // The first call creates the formatter, so its cost falls outside the timed loop.
        QCOMPARE(Money::formatMoney(1, QStringLiteral("USD"), QStringLiteral("en")), QStringLiteral("$0.01"));
        QElapsedTimer timer;
        timer.start();
        // The factor gives different amounts, from $0.00 up to 299 * 997 = 298103, which is
        // $2,981.03, so no result can simply be repeated.
        for (qint64 i = 0; i < 300; ++i)
            QVERIFY(!Money::formatMoney(i * 997, QStringLiteral("USD"), QStringLiteral("en")).isEmpty());
        // 16 ms is about one frame at 60 Hz, and all 300 amounts together have to stay below it.
        QVERIFY2(timer.elapsed() < 16, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    }
};

// Formatting needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
