/*
 * Checks text overrides, pairs of dotted key and text laid over the shipped translation tables,
 * from the server's JSON reply to the merged table. The merge, the parsing of a reply and the
 * language code aliases are tested on plain values. Storage is tested against a QSettings ini file
 * in a temporary directory, which each of those tests creates afresh. The download test drives the
 * coroutine with a fake getter and then reads the settings back to see whether the old or the new
 * set is there.
 */
#include "i18n/textoverrides.h"
#include "i18n/translator.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;
using namespace pelvo::textoverrides;

namespace {
// Parsed anew on each call, so a test can change its copy and still compare it with an untouched
// one.
QJsonObject shippedTable()
{
    return QJsonDocument::fromJson(R"({"bill": {"close": "Hesabı kapat", "lines": {"@count": "n", "one": "{n} kalem", "other": "{n} kalem"}, "void_hint": "İptal"}, "title": "Pelvo"})").object();
}
} // namespace

class TestTextOverrides : public QObject
{
    Q_OBJECT

private slots:
    void merge_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("replaces a text") << "bill.close" << "Kapat" << QByteArray(R"({"bill":{"close":"Kapat","lines":{"@count":"n","one":"{n} kalem","other":"{n} kalem"},"void_hint":"İptal"},"title":"Pelvo"})");
        QTest::newRow("top-level key") << "title" << "Pelvo POS" << QByteArray(R"({"bill":{"close":"Hesabı kapat","lines":{"@count":"n","one":"{n} kalem","other":"{n} kalem"},"void_hint":"İptal"},"title":"Pelvo POS"})");
        // An empty expected value stands for "the table must not change"; merge() then compares
        // with a fresh shippedTable().
        QTest::newRow("empty text keeps the shipped one") << "bill.close" << "" << QByteArray();
        QTest::newRow("key past a text") << "bill.close.more" << "x" << QByteArray();
        // An ordinary group of texts cannot be replaced by a string, unlike the count text
        // "bill.lines" below, which may give way to one plain text.
        QTest::newRow("key naming an object") << "bill" << "x" << QByteArray();
        QTest::newRow("unknown key adds nothing") << "bill.open" << "x" << QByteArray();
        QTest::newRow("unknown area adds nothing") << "menu.title" << "x" << QByteArray();
        QTest::newRow("one form of a count text") << "bill.lines.one" << "1 satır"
            << QByteArray(R"({"bill":{"close":"Hesabı kapat","lines":{"@count":"n","one":"1 satır","other":"{n} kalem"},"void_hint":"İptal"},"title":"Pelvo"})");
        QTest::newRow("a count text as a whole") << "bill.lines" << "Kalemler: {n}"
            << QByteArray(R"({"bill":{"close":"Hesabı kapat","lines":"Kalemler: {n}","void_hint":"İptal"},"title":"Pelvo"})");
        // "@count" names the argument that picks the form, here "n", so an override must leave it
        // alone.
        QTest::newRow("the count argument is no text") << "bill.lines.@count" << "m" << QByteArray();
    }
    void merge()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QJsonObject table = shippedTable();
        applyTextOverrides(table, {{key, text}});
        // Both sides are compared as parsed objects, so spacing and member order in the expected
        // JSON do not matter.
        const QJsonObject want = expected.isEmpty() ? shippedTable() : QJsonDocument::fromJson(expected).object();
        QCOMPARE(table, want);
    }

    void replyValues_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("texts");
        // Numbers are kept as their text: 12 becomes "12".
        QTest::newRow("text and number") << QByteArray(R"({"a.b":"x","c.d":12})") << QStringList{"a.b", "c.d"} << QStringList{"x", "12"};
        QTest::newRow("null, bool, object, list skipped")
            << QByteArray(R"({"a":null,"b":true,"c":{"x":"y"},"d":["x"],"e":"ok"})") << QStringList{"e"} << QStringList{"ok"};
    }
    void replyValues()
    {
        QFETCH(QByteArray, items);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, texts);
        const OverrideSet set = overrideSetFromJson(QJsonDocument::fromJson(items).object());
        // The loop below only looks up the listed keys; the size check is what catches a skipped
        // value, such as null or true, that slipped into the set.
        QCOMPARE(set.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(set.value(keys[i]), texts[i]);
    }

    void canonicalCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("iw") << "iw" << "he";
        QTest::newRow("in") << "in" << "id";
        QTest::newRow("yuu, the last entry") << "yuu" << "yug";
        QTest::newRow("tr stays") << "tr" << "tr";
    }
    void canonicalCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, canonical);
        QCOMPARE(canonicalLanguageCode(code), canonical);
    }

    void storedSetsAndVersion()
    {
        // Declared before prefs, so prefs is destroyed first and can still write its file before
        // the directory is removed.
        QTemporaryDir dir;
        QSettings prefs(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        // Settings that never held overrides report -1, which differs from the versions saved in
        // these tests.
        QCOMPARE(storedOverridesVersion(&prefs), -1);
        saveTextOverrides(&prefs, 4, {{QStringLiteral("en"), {{QStringLiteral("common.retry"), QStringLiteral("Again!")}}}});
        QCOMPARE(storedOverridesVersion(&prefs), 4);
        QCOMPARE(storedOverrides(&prefs, QStringLiteral("en")).value(QStringLiteral("common.retry")), QStringLiteral("Again!"));
        QVERIFY(storedOverrides(&prefs, QStringLiteral("de")).isEmpty());

        // The shipped English table with the stored set merged in.
        const QJsonObject en = loadTranslations(QStringLiteral(":/assets/translations"), &prefs, QStringLiteral("en_GB"));
        // The set was saved under "en" and the table was asked for as "en_GB", so the region must
        // be dropped before the stored set is looked up.
        QCOMPARE(en.value(QStringLiteral("common")).toObject().value(QStringLiteral("retry")).toString(), QStringLiteral("Again!"));

        // Invalid stored JSON: that language loads unmerged, the others keep theirs.
        prefs.setValue(QStringLiteral("pelvo.text_overrides.de"), QStringLiteral("{nope"));
        // This is valid JSON but no object. It replaces the good set saved above, so the English
        // table must now equal the shipped one in full.
        prefs.setValue(QStringLiteral("pelvo.text_overrides.en"), QStringLiteral("[1,2]"));
        QVERIFY(storedOverrides(&prefs, QStringLiteral("de")).isEmpty());
        const QJsonObject plainEn = loadTranslations(QStringLiteral(":/assets/translations"), &prefs, QStringLiteral("en"));
        QCOMPARE(plainEn, Translator::readShippedTable(QStringLiteral(":/assets/translations"), QStringLiteral("en")));
    }

    void downloadIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("failing"); // the language whose download fails, or ""
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("stored");
        QTest::newRow("all ten succeed") << "" << QByteArray(R"({"items":{"common.retry":"Again"}})") << true;
        // This reply clears what was stored: the version moves from 1 to 2 and the old
        // "common.retry" is gone.
        QTest::newRow("reply without items is an empty set") << "" << QByteArray("{}") << true;
        // Eight replies have already arrived when "zh" fails, and none of them may reach the
        // settings.
        QTest::newRow("ninth download fails") << "zh" << QByteArray(R"({"items":{"common.retry":"Again"}})") << false;
        // Here each request itself succeeds; the wrong type of "items" alone must make the sync
        // fail.
        QTest::newRow("items not an object") << "" << QByteArray(R"({"items":["x"]})") << false;
    }
    void downloadIsAllOrNothing()
    {
        QFETCH(QString, failing);
        QFETCH(QByteArray, reply);
        QFETCH(bool, stored);
        QTemporaryDir dir;
        QSettings prefs(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        // A known earlier state: after a failed sync, version 1 and "Old" must both still be
        // there.
        saveTextOverrides(&prefs, 1, {{QStringLiteral("en"), {{QStringLiteral("common.retry"), QStringLiteral("Old")}}}});
        QStringList asked;
        // Stands in for the network and relies on the path ending in the language code. The
        // isEmpty() check is needed because every string ends with the empty string, which would
        // make each request fail.
        auto get = [&](QString path, QUrlQuery) -> QCoro::Task<std::optional<QJsonObject>> {
            asked << path;
            if (!failing.isEmpty() && path.endsWith(failing))
                co_return std::nullopt;
            co_return QJsonDocument::fromJson(reply).object();
        };
        int raised = 0;
        bool done = false, result = false;
        // The captures live in the lambda object and not in the coroutine's frame, so the lambda
        // has to be a named local that outlives the run.
        auto run = [&]() -> QCoro::Task<> {
            result = co_await syncTextOverrides(get, &prefs, 2, [&] { ++raised; });
            done = true;
        };
        // The task starts at once and its result is not awaited here; QTRY_VERIFY keeps the event
        // loop turning until done is set.
        run();
        QTRY_VERIFY(done);
        QCOMPARE(result, stored);
        // The callback must run once after a stored sync and not at all after a failed one.
        QCOMPARE(raised, stored ? 1 : 0);
        QCOMPARE(storedOverridesVersion(&prefs), stored ? 2 : 1);
        const QString en = storedOverrides(&prefs, QStringLiteral("en")).value(QStringLiteral("common.retry"));
        // Three outcomes: "{}" leaves no text, a reply with items leaves "Again", and a failed
        // sync leaves "Old".
        QCOMPARE(en, stored ? (reply == "{}" ? QString() : QStringLiteral("Again")) : QStringLiteral("Old"));
        if (failing.isEmpty() && stored)
            QCOMPARE(asked.size(), 10);
        if (failing == "zh")
            QCOMPARE(asked.size(), 9); // stops at the failure, one request at a time
    }

    void iwReadsHebrewOverrides()
    {
        QTemporaryDir dir;
        QSettings prefs(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        // Stored under "he" only, so the lookup for "iw" succeeds just because the code is made
        // canonical first.
        prefs.setValue(QStringLiteral("pelvo.text_overrides.he"), QStringLiteral(R"({"x":"y"})"));
        QCOMPARE(storedOverrides(&prefs, canonicalLanguageCode(QStringLiteral("iw"))).value(QStringLiteral("x")), QStringLiteral("y"));
    }
};

// Runs on a QCoreApplication, which gives the coroutine test its event loop without needing a
// display. The moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTextOverrides)
#include "tst_textoverrides.moc"
