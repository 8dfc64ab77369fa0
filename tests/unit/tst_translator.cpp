#include "i18n/dates.h"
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
    void initTestCase()
    {
        // Istanbul has no daylight saving: the late-evening row below stays one zone away.
        qputenv("TZ", "Europe/Istanbul");
        tzset();
    }

    void longDates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        const QDateTime noon(QDate(2027, 3, 2), QTime(12, 0));
        QTest::newRow("tr: weekday at the end") << "tr" << noon << u"2 Mart 2027"_s;
        QTest::newRow("en: weekday and comma first") << "en" << noon << u"March 2, 2027"_s;
        QTest::newRow("es") << "es" << noon << u"2 de marzo de 2027"_s;
        QTest::newRow("ar: Arabic comma") << "ar" << noon << u"٢ مارس ٢٠٢٧"_s;
        QTest::newRow("pt") << "pt" << noon << u"2 de março de 2027"_s;
        QTest::newRow("ru") << "ru" << noon << u"2 марта 2027 г."_s;
        QTest::newRow("fr: weekday and space first") << "fr" << noon << u"2 mars 2027"_s;
        QTest::newRow("de") << "de" << noon << u"2. März 2027"_s;
        QTest::newRow("zh: weekday glued at the end") << "zh" << noon << u"2027年3月2日"_s;
        QTest::newRow("ja") << "ja" << noon << u"2027年3月2日"_s;
        // A due date sent in UTC late on the 1st is already the 2nd in Istanbul.
        QTest::newRow("UTC evening is the next local day")
            << "en" << QDateTime(QDate(2027, 3, 1), QTime(22, 30), Qt::UTC) << u"March 2, 2027"_s;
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
        QTest::newRow("missing stays") << "{a} {b}" << QVariantMap{{"a", "x"}} << "x {b}";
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

    void startLanguage_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        QTest::newRow("saved wins") << "de" << "fr_FR.UTF-8" << "de";
        QTest::newRow("device when nothing saved") << "" << "fr_FR.UTF-8" << "fr";
        QTest::newRow("unsupported device") << "" << "sv_SE.UTF-8" << "tr";
        QTest::newRow("C locale") << "" << "C.UTF-8" << "tr";
        QTest::newRow("unsupported saved") << "xx" << "en_GB" << "en";
    }
    void startLanguage()
    {
        QFETCH(QString, saved);
        QFETCH(QString, device);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QSettings prefs(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        if (!saved.isEmpty())
            prefs.setValue(QLatin1String(Translator::kLocaleKey), saved);
        Translator tr;
        tr.start(&prefs, device);
        QCOMPARE(tr.language(), expected);
    }

    void lookupFallsBackToTurkishThenKey()
    {
        Translator tr;
        tr.setTableLoader([](const QString &language) {
            if (language == QLatin1String("tr"))
                return QJsonObject{{"a", QJsonObject{{"only_tr", "yalnız"}, {"both", "ikisi"}}}};
            return QJsonObject{{"a", QJsonObject{{"both", "both"}}}};
        });
        tr.start(nullptr, QStringLiteral("en_US"));
        QCOMPARE(tr.t(QStringLiteral("a.both")), QStringLiteral("both"));
        QCOMPARE(tr.t(QStringLiteral("a.only_tr")), QStringLiteral("yalnız"));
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
        QVERIFY(tr.revision() > before);
        QCOMPARE(prefs.value(QLatin1String(Translator::kLocaleKey)).toString(), QStringLiteral("ja"));
        tr.setLanguage(QStringLiteral("klingon"));
        QCOMPARE(tr.language(), QStringLiteral("ja"));
    }

    void shippedTablesLoad()
    {
        Translator tr;
        tr.start(nullptr, QStringLiteral("ar_EG"));
        QVERIFY(tr.rightToLeft());
        QVERIFY(tr.t(QStringLiteral("common.retry")) != QStringLiteral("common.retry"));
    }
};

QTEST_GUILESS_MAIN(TestTranslator)
#include "tst_translator.moc"
