#include "i18n/translator.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

class TestTranslator : public QObject
{
    Q_OBJECT

private slots:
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
