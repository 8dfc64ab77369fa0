/*
 * Checks how texts, numbers, dates and plural forms come out in each language, and how the
 * translator chooses its language and looks up a key. The date, placeholder and spacing tests call
 * functions that need no translator object. The others build a Translator, in some cases give it a
 * small table through setTableLoader(), then call start() and ask for texts with t(). Where no
 * loader is set, the translator works with the shipped tables. Tests that need saved settings use
 * an ini file in a temporary directory, so no row sees what another one saved.
 */
#include "i18n/dates.h"
#include "i18n/numbers.h"
#include "i18n/translator.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

using namespace pelvo;

class TestTranslator : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this once before the other tests and their data functions, so the local times
    // built there already use this zone.
    void initTestCase()
    {
        // Istanbul has no daylight saving: the late-evening row below stays one zone away.
        qputenv("TZ", "Europe/Istanbul");
        // Makes the C library read the changed TZ. At UTC+3, the row with 22:30 UTC on 1 March
        // falls at 01:30 on 2 March.
        tzset();
    }

    void longDates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        // Local noon, shared by the ten language rows. The rows whose label mentions a weekday
        // expect a text without one, and without the comma, space or other joint that would have
        // tied it to the date.
        const QDateTime noon(QDate(2027, 3, 2), QTime(12, 0));
        QTest::newRow("tr: weekday at the end") << "tr" << noon << u"2 Mart 2027"_s;
        QTest::newRow("en: weekday and comma first") << "en" << noon << u"March 2, 2027"_s;
        QTest::newRow("es") << "es" << noon << u"2 de marzo de 2027"_s;
        QTest::newRow("ar: Latin digits like every number") << "ar" << noon << u"2 مارس 2027"_s;
        QTest::newRow("pt") << "pt" << noon << u"2 de março de 2027"_s;
        // The year and its abbreviation are joined by a narrow no-break space, so the comparison
        // fails with an ordinary one.
        QTest::newRow("ru") << "ru" << noon << u"2 марта 2027\u202Fг."_s;
        QTest::newRow("fr: weekday and space first") << "fr" << noon << u"2 mars 2027"_s;
        QTest::newRow("de") << "de" << noon << u"2. März 2027"_s;
        QTest::newRow("zh: weekday glued at the end") << "zh" << noon << u"2027年3月2日"_s;
        QTest::newRow("ja") << "ja" << noon << u"2027年3月2日"_s;
        // A due date sent in UTC late on the 1st is already the 2nd in Istanbul.
        QTest::newRow("UTC evening is the next local day")
            << "en" << QDateTime(QDate(2027, 3, 1), QTime(22, 30), Qt::UTC) << u"March 2, 2027"_s;
        // An invalid time gives an empty text, not a placeholder date.
        QTest::newRow("invalid date") << "en" << QDateTime() << QString();
    }
    void longDates()
    {
        QFETCH(QString, language);
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(formatLongDate(when, language), text);
    }

    void fill_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "Merhaba {name}" << QVariantMap{{"name", "Ada"}} << "Merhaba Ada";
        QTest::newRow("repeated") << "{n} + {n}" << QVariantMap{{"n", 2}} << "2 + 2";
        // A placeholder without an argument keeps its braces, so the gap shows in the text instead
        // of vanishing.
        QTest::newRow("missing stays") << "{a} {b}" << QVariantMap{{"a", "x"}} << "x {b}";
        // Filling is a single pass: "{a}" becomes "{b}" and stays so although "b" has a value.
        // Otherwise a value that happens to contain braces would be changed.
        QTest::newRow("value is not expanded again") << "{a}" << QVariantMap{{"a", "{b}"}, {"b", "no"}} << "{b}";
        QTest::newRow("no placeholders") << "plain" << QVariantMap{{"a", 1}} << "plain";
    }
    void fill()
    {
        QFETCH(QString, text);
        QFETCH(QVariantMap, args);
        QFETCH(QString, expected);
        QCOMPARE(Translator::fill(text, args), expected);
    }

    // Number arguments come out in the digits and separators of the language, so a count in a
    // sentence matches the money and dates beside it.
    void numberArguments_data()
    {
        QTest::addColumn<QString>("language");
        // Held as a QVariant so that int, qint64, double and string each reach fill() with their
        // own type, which decides how they are written.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ar: Latin digits and comma grouping") << "ar" << QVariant(12345) << u"12,345"_s;
        // A whole double must not show a decimal part: 3.0 is written "3".
        QTest::newRow("ar: a JS number arrives as a double") << "ar" << QVariant(3.0) << u"3"_s;
        QTest::newRow("ar: decimal point") << "ar" << QVariant(2.5) << u"2.5"_s;
        QTest::newRow("tr: dot grouping") << "tr" << QVariant(12345) << u"12.345"_s;
        QTest::newRow("tr: decimal comma") << "tr" << QVariant(12.5) << u"12,5"_s;
        QTest::newRow("fr: narrow no-break space grouping") << "fr" << QVariant(qint64(12345)) << u"12\u202F345"_s;
        // Digits inside a string are not reformatted; only values of a number type are.
        QTest::newRow("a text stays as it is") << "ar" << QVariant(u"Masa 12"_s) << u"Masa 12"_s;
    }
    void numberArguments()
    {
        QFETCH(QString, language);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // The brackets make the value a part of a longer text, so a stray space at either end of
        // it would fail the comparison.
        QCOMPARE(Translator::fill(u"[{v}]"_s, {{u"v"_s, value}}, language), u"["_s + expected + u"]"_s);
    }

    // A narrow tile wraps "Masa 12" between the words, never before the lone "12".
    void numbersStayWithTheirWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name with a number") << u"Masa 12"_s << u"Masa\u00A012"_s;
        // The spaces on both sides of the 4 become no-break, while the one between "Sipariş" and
        // "al" and the one before the dot stay ordinary, so the line can still wrap there.
        QTest::newRow("count and unit") << u"Sipariş al · 4 kişilik"_s << u"Sipariş al ·\u00A04\u00A0kişilik"_s;
        QTest::newRow("Arabic name") << u"طاولة 3"_s << u"طاولة\u00A03"_s;
        QTest::newRow("words only") << u"Bahçe köşe"_s << u"Bahçe köşe"_s;
    }
    void numbersStayWithTheirWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Translator::keepNumbersTogether(text), expected);
    }

    void pluralForms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en 1") << "en" << QVariant(1) << u"one"_s;
        QTest::newRow("en 0") << "en" << QVariant(0) << u"other"_s;
        // Numbers from QML may arrive as doubles; 1.0 must pick the same form as the integer 1.
        QTest::newRow("en 1.0 from QML") << "en" << QVariant(1.0) << u"one"_s;
        QTest::newRow("ru 1") << "ru" << QVariant(1) << u"one"_s;
        QTest::newRow("ru 3") << "ru" << QVariant(3) << u"few"_s;
        QTest::newRow("ru 5") << "ru" << QVariant(5) << u"many"_s;
        // Together with 1 and 21 this shows that the last digit alone does not decide: 21 takes
        // "one", but 11 takes "many".
        QTest::newRow("ru 11") << "ru" << QVariant(11) << u"many"_s;
        QTest::newRow("ru 21") << "ru" << QVariant(21) << u"one"_s;
        QTest::newRow("ar 0") << "ar" << QVariant(0) << u"zero"_s;
        QTest::newRow("ar 2") << "ar" << QVariant(2) << u"two"_s;
        QTest::newRow("ar 3") << "ar" << QVariant(3) << u"few"_s;
        QTest::newRow("ar 11") << "ar" << QVariant(11) << u"many"_s;
        QTest::newRow("ar 100") << "ar" << QVariant(100) << u"other"_s;
        QTest::newRow("fr 0 is singular") << "fr" << QVariant(0) << u"one"_s;
        QTest::newRow("ja has one form") << "ja" << QVariant(1) << u"other"_s;
        // An invalid value makes the test leave out "n" altogether, and the form must then be
        // "other".
        QTest::newRow("count missing") << "ru" << QVariant() << u"other"_s;
        // A count given as text is still read as a number when the form is picked: "2" gives
        // "few".
        QTest::newRow("count as text") << "ru" << QVariant(u"2"_s) << u"few"_s;
    }
    void pluralForms()
    {
        QFETCH(QString, language);
        QFETCH(QVariant, count);
        QFETCH(QString, expected);
        Translator tr;
        // Each language gets the same table with all six forms, and each form begins with its own
        // name. For ru and 3 the text is "few:3", and the part before the colon tells which form
        // was picked.
        tr.setTableLoader([](const QString &) {
            QJsonObject forms{{"@count", "n"}};
            for (const char *c : {"zero", "one", "two", "few", "many", "other"})
                forms.insert(QLatin1String(c), QLatin1String(c) + u":{n}"_s);
            return QJsonObject{{"a", QJsonObject{{"items", forms}}}};
        });
        tr.start(nullptr, language);
        // An unrelated argument that must not be taken for the count. With "n" missing, Russian
        // would pick "many" for this 0 instead of the expected "other".
        QVariantMap args{{u"x"_s, 0}};
        if (count.isValid())
            args.insert(u"n"_s, count);
        QCOMPARE(tr.t(u"a.items"_s, args).section(u':', 0, 0), expected);
    }

    // A count text missing from the language's table comes from Turkish with Turkish forms and
    // the language's digits; the selector member is never a text of its own.
    void pluralFallbackAndShape()
    {
        Translator tr;
        tr.setTableLoader([](const QString &language) {
            // The exclamation mark is there to tell the "other" form from "one" in the results
            // below.
            if (language == QLatin1String("tr"))
                return QJsonObject{{"a", QJsonObject{{"tables", QJsonObject{{"@count", "n"}, {"one", "{n} masa"}, {"other", "{n} masa!"}}}}}};
            return QJsonObject{{"a", QJsonObject{{"x", "y"}}}};
        });
        tr.start(nullptr, u"ar"_s);
        QCOMPARE(tr.t(u"a.tables"_s, {{u"n"_s, 1}}), u"1 masa"_s);
        // The comma shows that the number follows Arabic, the chosen language, although the text
        // is Turkish; Turkish grouping would give "1.200".
        QCOMPARE(tr.t(u"a.tables"_s, {{u"n"_s, 1200}}), u"1,200 masa!"_s);
        // Asking for the selector gives the key back, just as for a key that does not exist.
        QCOMPARE(tr.t(u"a.tables.@count"_s), u"a.tables.@count"_s);
        // Without "@count" the members "one" and "other" are ordinary texts in a group.
        QVERIFY(!Translator::isPluralText(QJsonObject{{"one", "a"}, {"other", "b"}}));
        // A member that is no plural category, here "title", makes the object an ordinary group
        // even though it has "@count".
        QVERIFY(!Translator::isPluralText(QJsonObject{{"@count", "n"}, {"other", "b"}, {"title", "c"}}));
    }

    void startLanguage_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        QTest::newRow("saved wins") << "de" << "fr_FR.UTF-8" << "de";
        QTest::newRow("device when nothing saved") << "" << "fr_FR.UTF-8" << "fr";
        QTest::newRow("unsupported device") << "" << "sv_SE.UTF-8" << "tr";
        QTest::newRow("C locale") << "" << "C.UTF-8" << "tr";
        // An unsupported saved code is passed over and the device is asked next, so the result is
        // "en" and not the Turkish default.
        QTest::newRow("unsupported saved") << "xx" << "en_GB" << "en";
    }
    void startLanguage()
    {
        QFETCH(QString, saved);
        QFETCH(QString, device);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QSettings prefs(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        // For an empty value the key is not written at all, so the row tests a missing setting and
        // not an empty one.
        if (!saved.isEmpty())
            prefs.setValue(QLatin1String(Translator::kLocaleKey), saved);
        Translator tr;
        tr.start(&prefs, device);
        QCOMPARE(tr.language(), expected);
    }

    void lookupFallsBackToTurkishThenKey()
    {
        Translator tr;
        // Turkish has both keys and each other language only "both". That one must come from the
        // chosen language, and "only_tr" can only come from the fallback.
        tr.setTableLoader([](const QString &language) {
            if (language == QLatin1String("tr"))
                return QJsonObject{{"a", QJsonObject{{"only_tr", "yalnız"}, {"both", "ikisi"}}}};
            return QJsonObject{{"a", QJsonObject{{"both", "both"}}}};
        });
        tr.start(nullptr, QStringLiteral("en_US"));
        QCOMPARE(tr.t(QStringLiteral("a.both")), QStringLiteral("both"));
        QCOMPARE(tr.t(QStringLiteral("a.only_tr")), QStringLiteral("yalnız"));
        // A key found in neither table is returned unchanged.
        QCOMPARE(tr.t(QStringLiteral("a.none")), QStringLiteral("a.none"));
        QCOMPARE(tr.t(QStringLiteral("a")), QStringLiteral("a")); // an object is not a text
    }

    void switchSavesAndRaisesRevision()
    {
        QTemporaryDir dir;
        QSettings prefs(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        Translator tr;
        tr.start(&prefs, QStringLiteral("tr_TR"));
        const int before = tr.revision();
        tr.setLanguage(QStringLiteral("ja"));
        QCOMPARE(tr.language(), QStringLiteral("ja"));
        // Only a rise is required, so the test does not depend on how many steps a switch adds.
        QVERIFY(tr.revision() > before);
        QCOMPARE(prefs.value(QLatin1String(Translator::kLocaleKey)).toString(), QStringLiteral("ja"));
        // An unsupported code is ignored, and the language chosen before stays in force.
        tr.setLanguage(QStringLiteral("klingon"));
        QCOMPARE(tr.language(), QStringLiteral("ja"));
    }

    void shippedTablesLoad()
    {
        Translator tr;
        tr.start(nullptr, QStringLiteral("ar_EG"));
        QVERIFY(tr.rightToLeft());
        // t() returns the key when it finds no text, so a different result means that a shipped
        // table was read.
        QVERIFY(tr.t(QStringLiteral("common.retry")) != QStringLiteral("common.retry"));
    }
};

QTEST_GUILESS_MAIN(TestTranslator)
#include "tst_translator.moc"
