/*
 * Checks how the remote configuration is read from JSON: which accent colours parse, which
 * documents are refused as a whole, which defaults fill the gaps and what the cached form carries
 * over. JSON text goes through one helper into readRemoteConfig, which gives an empty optional for
 * a document it refuses. A slot ending in _data fills the table for the slot of the same name, and
 * Qt Test runs that one once per row. The tests share no state.
 */
#include "config/remoteconfig.h"

#include <QJsonDocument>
#include <QTest>

using namespace pelvo;

namespace {
// Text that does not parse, or is no object, turns into an empty object here, and that reads as
// the default configuration. A typo in a test's JSON therefore shows up as missing members, not as
// a refused document.
std::optional<RemoteConfig> read(const QByteArray &json)
{
    return readRemoteConfig(QJsonDocument::fromJson(json).object());
}
} // namespace

class TestRemoteConfig : public QObject
{
    Q_OBJECT

private slots:
    void accentColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("hash and six digits") << "#1A2b3C" << true << 0xFF1A2B3Cu;
        QTest::newRow("no hash") << "1A2B3C" << false << 0u;
        QTest::newRow("five digits") << "#1A2B3" << false << 0u;
        QTest::newRow("eight digits") << "#FF1A2B3C" << false << 0u;
        // A sign or a space still leaves six characters after the hash, so a length check alone
        // would let this row and the next through.
        QTest::newRow("sign inside") << "#+1A2B3" << false << 0u;
        QTest::newRow("space inside") << "# 1A2B3" << false << 0u;
        QTest::newRow("not hex") << "#GGGGGG" << false << 0u;
        QTest::newRow("fullwidth digits") << (QStringLiteral("#") + QString(6, QChar(0xFF11))) << false << 0u;
    }
    void accentColor()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, argb);
        const auto colour = parseAccentColor(text);
        QCOMPARE(colour.has_value(), valid);
        if (valid)
            QCOMPARE(*colour, argb);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty object is the default") << QByteArray("{}") << true;
        QTest::newRow("text where a text belongs") << QByteArray(R"({"update":{"message":"x"}})") << true;
        QTest::newRow("number where a text belongs") << QByteArray(R"({"update":{"message":3}})") << false;
        QTest::newRow("announcement not an object") << QByteArray(R"({"announcements":["x"]})") << false;
        QTest::newRow("announcements not a list") << QByteArray(R"({"announcements":{}})") << false;
        QTest::newRow("branding not an object") << QByteArray(R"({"branding":"x"})") << false;
        QTest::newRow("version as text") << QByteArray(R"({"version":"3"})") << false;
        // This is 2 to the power of 32: cut down to 32 bits it would become 0 and pass for a real
        // version.
        QTest::newRow("version beyond an int") << QByteArray(R"({"version":4294967296})") << false;
        QTest::newRow("version 1e300") << QByteArray(R"({"translations_version":1e300})") << false;
        QTest::newRow("null members take defaults") << QByteArray(R"({"update":null,"flags":null,"branding":null})") << true;
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const auto c = read(json);
        QCOMPARE(c.has_value(), readable);
        if (json == "{}")
            QCOMPARE(*c, RemoteConfig{});
    }

    void membersAndDefaults()
    {
        const auto c = read("{\"version\": 7.9, \"translations_version\": 3, \"flags\": {\"reviews\": true, \"kitchen.tab\": \"true\", \"menu.manage\": false}, \"settings\": {\"display\": {\"glass_quality\": \"low\"}, \"floor\": [1, 2]}, \"announcements\": [{\"id\": \"a1\", \"level\": \"urgent\"}, {\"id\": \"a2\", \"level\": \"critical\", \"dismissible\": false}], \"branding\": {\"accent_color\": \"#112233\", \"currency\": \"EUR\"}}");
        QVERIFY(c);
        // The fraction is dropped, not rounded: 7.9 reads as 7.
        QCOMPARE(c->version, 7);
        QCOMPARE(c->translationsVersion, 3);
        QVERIFY(c->featureEnabled(Feature::reviews));
        QVERIFY(!c->featureEnabled(Feature::kitchenTab)); // the text "true" is not true
        QVERIFY(!c->featureEnabled(Feature::menuManagement));
        QVERIFY(c->featureEnabled(Feature::splitPayment)); // not named: enabled
        QCOMPARE(c->settingsSection(QStringLiteral("display")).value(QStringLiteral("glass_quality")).toString(), QStringLiteral("low"));
        // A settings section that is a list is left out while the rest of the document still
        // reads, unlike a wrongly typed branding, which fails it.
        QVERIFY(!c->settings.contains(QStringLiteral("floor")));
        QCOMPARE(c->announcements.size(), 2);
        // "urgent" is no known level and falls back to info; the missing dismissible falls back to
        // true.
        QCOMPARE(c->announcements[0].level, AnnouncementLevel::info);
        QVERIFY(c->announcements[0].dismissible);
        QCOMPARE(c->announcements[1].level, AnnouncementLevel::critical);
        QVERIFY(!c->announcements[1].dismissible);
        QCOMPARE(c->accentOrDefault(), 0xFF112233u);
        QCOMPARE(c->currency, QStringLiteral("EUR"));
        QVERIFY(!c->update.required && !c->update.recommended);
    }

    void cacheKeepsOnlyWhatSurvivesARestart()
    {
        const auto c = read("{\"version\": 2, \"translations_version\": 5, \"flags\": {\"reviews\": false}, \"update\": {\"required\": true}, \"maintenance\": {\"active\": true, \"message\": \"m\"}, \"announcements\": [{\"id\": \"x\"}], \"branding\": {\"accent_color\": \"#000000\", \"currency\": \"USD\"}}");
        QVERIFY(c);
        const QJsonObject cache = c->cacheObject();
        // QJsonObject returns its keys sorted, so the order of insertion does not matter. The
        // settings key is there although the source document had none.
        QCOMPARE(cache.keys(), (QStringList{"flags", "settings", "translations_version", "version"}));
        const auto restored = readRemoteConfig(cache);
        QVERIFY(restored);
        QCOMPARE(restored->version, 2);
        QVERIFY(!restored->featureEnabled(Feature::reviews));
        QVERIFY(restored->announcements.isEmpty());
        QVERIFY(!restored->update.required);
        QVERIFY(!restored->maintenance.active);
        QCOMPARE(restored->accentOrDefault(), RemoteConfig::kDefaultAccent);
        QCOMPARE(restored->currency, QStringLiteral("TRY"));
    }
};

// Needs no display, as it runs on a QCoreApplication. The moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRemoteConfig)
#include "tst_remoteconfig.moc"
