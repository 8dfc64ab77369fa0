/*
 * Checks the texts and groupings derived from audit entries by comparing them with literal English
 * output. The helpers build entries from JSON fixtures and supply two known branches; the
 * data-driven slots feed these to the activity functions and compare the results. The time zone
 * and the translator are set up once in initTestCase, before the other slots, and the expected
 * labels and day headings depend on both.
 */
#include "activitytile.h"
#include "i18n/translator.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace pelvo;

// What an audit entry's tile says: tone, icon, labels, field changes, raw data, days.
class TestActivityTile : public QObject
{
    Q_OBJECT
    Translator m_tr;

private slots:
    void initTestCase();
    void tone_data();
    void tone();
    void labels_data();
    void labels();
    void fieldChanges_data();
    void fieldChanges();
    void details_data();
    void details();
    void subtitle_data();
    void subtitle();
    void days_data();
    void days();
};

namespace {

// Empty text gives a default-constructed value, which stands for an entry without that map. A
// fixture that does not parse aborts the run, so a typing slip cannot pass for a result of the
// code under test.
OrderedJson json(const char *text)
{
    if (!*text)
        return {};
    auto r = OrderedJson::parse(QByteArrayView(text));
    if (!r.ok())
        qFatal("bad fixture %s", text);
    return r.value();
}

// The defaults describe a system entry without actor, role, branch, address or field maps. The
// default time of 09:05 is what the subtitle rows expect to read, so changing it breaks them.
ActivityEntry entry(const QString &action, const char *before = "", const char *after = "", const QString &ip = {},
                    std::optional<QString> actor = std::nullopt, const QString &role = {},
                    std::optional<QString> branch = std::nullopt, QDateTime at = QDateTime(QDate(2026, 3, 1), QTime(9, 5)))
{
    return ActivityEntry(QStringLiteral("al_1"), action, at, std::move(actor), role, std::move(branch), ip, json(before), json(after));
}

QList<ManagedBranch> branches()
{
    // br_1 and br_2 are the known branches. Rows that use br_9 rely on it being missing from this
    // list.
    return {ManagedBranch::fromJson(QJsonObject{{"id", "br_1"}, {"name", "Moda"}, {"slug", "moda"}}).value(),
            ManagedBranch::fromJson(QJsonObject{{"id", "br_2"}, {"name", "Kadıköy"}, {"slug", "kadikoy"}}).value()};
}

} // namespace

void TestActivityTile::initTestCase()
{
    // Calendar days are local days; Berlin moves its clocks on 29 March 2026.
    qputenv("TZ", "Europe/Berlin");
    // The C library may have read the old zone already; tzset makes it take the new value before a
    // test converts a local time.
    tzset();
    // A regional name settles on its plain language, en_GB on en. The check after it stops the run
    // early if the English texts expected below would not be in use.
    m_tr.start(nullptr, QStringLiteral("en_GB"));
    QCOMPARE(m_tr.language(), QStringLiteral("en"));
}

void TestActivityTile::tone_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<ActivityTone>("tone");
    QTest::addColumn<QString>("icon");
    // The action holds both a cancel and a failure word, which taken alone point to different
    // tones, so this row fixes their precedence.
    QTest::newRow("failed and cancel: failure wins") << "order_item.cancel_failed" << ActivityTone::danger << "receipt_long";
    QTest::newRow("sign-in") << "auth.login" << ActivityTone::neutral << "login";
    QTest::newRow("locked sign-in") << "auth.locked" << ActivityTone::danger << "gpp_maybe";
    QTest::newRow("token reuse") << "auth.refresh_reuse" << ActivityTone::danger << "gpp_maybe";
    QTest::newRow("removed") << "staff.removed" << ActivityTone::warn << "badge";
    QTest::newRow("voided bill") << "session.voided" << ActivityTone::warn << "point_of_sale";
    QTest::newRow("plain change") << "table.updated" << ActivityTone::info << "table_restaurant";
    QTest::newRow("no dot: the whole action is the kind") << "product" << ActivityTone::info << "local_cafe";
    QTest::newRow("order item") << "order_item.comped" << ActivityTone::info << "receipt_long";
    // A kind without an icon of its own gets the history icon, and an ending without a special
    // tone stays info.
    QTest::newRow("unknown kind") << "receivable.collected" << ActivityTone::info << "history";
    // The word auth stands in the second segment here. Were it searched for in the whole action,
    // this branch change would take on the look of a sign-in entry.
    QTest::newRow("auth only as the first segment") << "branch.auth_updated" << ActivityTone::info << "storefront";
}

void TestActivityTile::tone()
{
    QFETCH(QString, action);
    QFETCH(ActivityTone, tone);
    QFETCH(QString, icon);
    QCOMPARE(activity::toneOfAction(action), tone);
    QCOMPARE(activity::entityIcon(action), icon);
}

void TestActivityTile::labels_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("title");
    // The name is trimmed before it is joined on: " Terrace 1 " gives "Terrace 1" after the
    // separator. The new map is asked first, so S1 does not appear.
    QTest::newRow("translated, with the new name") << "table.updated" << QByteArray(R"({"name":"S1"})") << QByteArray(R"({"name":" Terrace 1 "})")
                                                  << "Table updated · Terrace 1";
    // A name of spaces counts as missing, which is why the old map is asked next instead of the
    // title ending in an empty part.
    QTest::newRow("a blank new name falls back to the old") << "table.updated" << QByteArray(R"({"name":"S1"})")
                                                           << QByteArray(R"({"name":"  "})") << "Table updated · S1";
    QTest::newRow("a name that is not a text is no name") << "staff.created" << QByteArray() << QByteArray(R"({"name":5})") << "Staff member added";
    QTest::newRow("untranslated action shows as sent") << "robot.dance" << QByteArray() << QByteArray() << "robot.dance";
    QTest::newRow("dots of two segments") << "order_item.cancelled" << QByteArray() << QByteArray() << "Order item cancelled";
}

void TestActivityTile::labels()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, title);
    // The fixtures travel as bytes and are handed on as C strings; a default QByteArray yields "",
    // which json() turns into a missing map.
    QCOMPARE(activity::titleOf(entry(action, before.constData(), after.constData()), &m_tr), title);
}

void TestActivityTile::fieldChanges_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("lines");
    // Money arrives in hundredths, so 1250 reads 12.50, with two decimals kept even for whole
    // amounts such as 15.00.
    QTest::newRow("price as money") << QByteArray(R"({"price":1250})") << QByteArray(R"({"price":1500})")
                                    << QStringList{"Price: 12.50 → 15.00"};
    // An amount below one unit must keep its sign and leading zero: -5 is -0.05. Large amounts get
    // no grouping marks.
    QTest::newRow("negative and odd amounts") << QByteArray(R"({"amount":-5})") << QByteArray(R"({"amount":1234567})")
                                              << QStringList{"Amount: -0.05 → 12345.67"};
    QTest::newRow("yes and no") << QByteArray(R"({"is_active":true})") << QByteArray(R"({"is_active":false})")
                                << QStringList{"Active: Yes → No"};
    QTest::newRow("the same value still shows both sides") << QByteArray(R"({"area":"Bahçe"})") << QByteArray(R"({"area":"Bahçe"})")
                                                           << QStringList{"Area: Bahçe → Bahçe"};
    // Both id keys are dropped although they exist on one side alone; quantity is left as the
    // single line.
    QTest::newRow("ids are never listed") << QByteArray(R"({"product_id":"pr_1","branch_id":"br_1","quantity":2})")
                                          << QByteArray(R"({"quantity":3})") << QStringList{"Quantity: 2 → 3"};
    // Ids are looked up in the list from branches(): br_2 becomes Kadıköy, while the unlisted br_9
    // becomes a dash and keeps its place in the list.
    QTest::newRow("branch ids by name, unknown as a dash") << QByteArray(R"({"branch_ids":["br_1"]})")
                                                          << QByteArray(R"({"branch_ids":["br_2","br_9"]})")
                                                          << QStringList{"Branches: Moda → Kadıköy, —"};
    // before's order first, then what only after has, in its order; neither sorted.
    QTest::newRow("document order kept") << QByteArray(R"({"status":"active","name":"Ece"})")
                                         << QByteArray(R"({"zone":"B","name":"Ece K","area":"A"})")
                                         << QStringList{"Status: Active", "Name: Ece → Ece K", "zone: B", "Area: A"};
    // With one map missing there is no arrow, just the value of the side that exists. Values
    // without a translation fall back to the text that was sent.
    QTest::newRow("untranslated status and role as sent") << QByteArray(R"({"status":"paused","role":"chef"})") << QByteArray()
                                                         << QStringList{"Status: paused", "Role: chef"};
    QTest::newRow("translated role") << QByteArray() << QByteArray(R"({"role":"waiter"})") << QStringList{"Role: Waiter"};
    // The elements are objects, so their number stands in for them: three objects give 3. The key
    // items has no label text and shows as it is.
    QTest::newRow("a list of objects counts") << QByteArray() << QByteArray(R"({"items":[{"id":"a"},{"id":"b"},{"id":"c"}]})")
                                              << QStringList{"items: 3"};
    // Elements are written one by one: texts unchanged, null as a dash, 2.5 as a number.
    QTest::newRow("other lists joined") << QByteArray() << QByteArray(R"({"permissions":["floor","bills.close",null,2.5]})")
                                        << QStringList{"Permissions: floor, bills.close, —, 2.5"};
    // The first nested level is spelled out as key and value pairs, a level below that stays
    // compact JSON. The tag-like text must come through unescaped, since the result is plain text.
    QTest::newRow("nested object as plain text, its order kept")
        << QByteArray() << QByteArray(R"({"pos":{"y":2,"x":{"deep":true},"s":"<b>"}})") << QStringList{R"(pos: y: 2, x: {"deep":true}, s: <b>)"};
    // A key present with null differs from a missing key: null takes part in the change as a dash
    // after the arrow, whereas a missing side leaves no arrow.
    QTest::newRow("null is a dash") << QByteArray(R"({"capacity":4})") << QByteArray(R"({"capacity":null})") << QStringList{"Seats: 4 → —"};
    QTest::newRow("money key with a text stays text") << QByteArray(R"({"price":"free"})") << QByteArray() << QStringList{"Price: free"};
    QTest::newRow("numbers in shortest form") << QByteArray(R"({"capacity":4.5})") << QByteArray(R"({"capacity":1e21})")
                                              << QStringList{"Seats: 4.5 → 1e+21"};
    // This is 2^53 + 1, which a double cannot hold and would turn into 9007199254740992. The row
    // fails if whole numbers pass through floating point on the way.
    QTest::newRow("a whole number beyond 2^53 as sent") << QByteArray(R"({"capacity":9007199254740993})") << QByteArray()
                                                         << QStringList{"Seats: 9007199254740993"};
    QTest::newRow("no maps, no lines") << QByteArray() << QByteArray() << QStringList{};
}

void TestActivityTile::fieldChanges()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, lines);
    QStringList got;
    // Label and value are joined into one string per line, so the list comparison checks wording,
    // number of lines and their order together. The action has no influence on the expected lines.
    for (const auto &[label, value] : activity::describeFieldChanges(entry("x.updated", before.constData(), after.constData()), branches(), &m_tr))
        got.append(label + QStringLiteral(": ") + value);
    QCOMPARE(got, lines);
}

void TestActivityTile::details_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("hasDetails");
    QTest::addColumn<bool>("hasRaw");
    QTest::addColumn<QString>("rawBefore");
    QTest::addColumn<QString>("rawAfter");
    QTest::newRow("nothing: cannot open") << QByteArray() << QByteArray() << QString() << false << false << "—" << "—";
    // An empty map counts as no data, the same as a missing one, and its raw text is the dash
    // rather than a pair of braces.
    QTest::newRow("empty maps: cannot open") << QByteArray("{}") << QByteArray("{}") << QString() << false << false << "—" << "—";
    // Having details and having raw data are separate answers: an address is enough for the first
    // but not for the second.
    QTest::newRow("only an address: opens, no raw data") << QByteArray() << QByteArray() << "10.0.0.5" << true << false << "—" << "—";
    // The raw text indents by two spaces per level, puts list elements on their own lines and has
    // no line break at the end.
    QTest::newRow("after only") << QByteArray() << QByteArray(R"({"name":"A","tags":["x"]})") << QString() << true << true << "—"
                                << "{\n  \"name\": \"A\",\n  \"tags\": [\n    \"x\"\n  ]\n}";
    // Parsing turns the escapes into a real quote and a real line break, so writing must escape
    // them again for the raw text to be valid JSON.
    QTest::newRow("escapes written back") << QByteArray(R"({"note":"a \"b\"\n"})") << QByteArray() << QString() << true << true
                                          << "{\n  \"note\": \"a \\\"b\\\"\\n\"\n}" << "—";
}

void TestActivityTile::details()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, ip);
    QFETCH(bool, hasDetails);
    QFETCH(bool, hasRaw);
    QFETCH(QString, rawBefore);
    QFETCH(QString, rawAfter);
    const ActivityEntry e = entry("x.updated", before.constData(), after.constData(), ip);
    QCOMPARE(activity::hasDetails(e), hasDetails);
    QCOMPARE(activity::hasRawData(e), hasRaw);
    QCOMPARE(activity::rawText(e.before()), rawBefore);
    QCOMPARE(activity::rawText(e.after()), rawAfter);
}

void TestActivityTile::subtitle_data()
{
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("expected");
    // No actor means the system acted. Role and branch are missing, so their parts vanish together
    // with their separators.
    QTest::newRow("the system") << QString() << QString() << QString() << "System · 09:05";
    QTest::newRow("a known member in a known branch") << "us_2" << "manager" << "br_2" << "Ayla · Manager · 09:05 · Kadıköy";
    QTest::newRow("an actor the names lack") << "us_99" << "waiter" << QString() << "Unknown person · Waiter · 09:05";
    // An unknown role or branch is left out of the line, while an unknown actor still gets a
    // placeholder, as in the row before.
    QTest::newRow("a role without a text, a branch not listed") << "us_2" << "robot" << "br_9" << "Ayla · 09:05";
}

void TestActivityTile::subtitle()
{
    QFETCH(QString, actor);
    QFETCH(QString, role);
    QFETCH(QString, branch);
    QFETCH(QString, expected);
    // An empty cell stands for a missing actor or branch; it must become nullopt, because an empty
    // string would be an actor that is present but unnamed.
    const ActivityEntry e = entry("auth.login", "", "", {}, actor.isEmpty() ? std::nullopt : std::optional(actor), role,
                                  branch.isEmpty() ? std::nullopt : std::optional(branch));
    QCOMPARE(activity::subtitleOf(e, {{QStringLiteral("us_2"), QStringLiteral("Ayla")}}, branches(), &m_tr), expected);
}

// Entries at local times (newest first) against a local "now": the day headings in order.
void TestActivityTile::days_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<QDateTime>>("times");
    QTest::addColumn<QStringList>("headings");
    // The sizes run parallel to the headings: the first number is the count of entries under the
    // first heading.
    QTest::addColumn<QList<int>>("sizes");
    const auto local = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    // The two entries of 9 March share a group although one is minutes before midnight. 8 March
    // has no entry and so gets no heading.
    QTest::newRow("across midnight") << local(2026, 3, 10, 9, 0)
                                     << QList<QDateTime>{local(2026, 3, 10, 0, 5), local(2026, 3, 9, 23, 55), local(2026, 3, 9, 8, 0),
                                                         local(2026, 3, 7, 12, 0)}
                                     << QStringList{"Today", "Yesterday", "Saturday, March 7, 2026"} << QList<int>{1, 2, 1};
    // The day before the clocks moved is 23 hours long: yesterday is still the calendar day before.
    QTest::newRow("after the clocks went forward") << local(2026, 3, 30, 0, 30)
                                                   << QList<QDateTime>{local(2026, 3, 30, 0, 10), local(2026, 3, 29, 0, 30)}
                                                   << QStringList{"Today", "Yesterday"} << QList<int>{1, 1};
    // 25 October lasts 25 hours, so these two entries lie 24 hours and 20 minutes apart and still
    // belong to one day. Splitting by a fixed 24 hours would separate them.
    QTest::newRow("after the clocks went back") << local(2026, 10, 26, 12, 0)
                                                << QList<QDateTime>{local(2026, 10, 25, 23, 30), local(2026, 10, 25, 0, 10)}
                                                << QStringList{"Yesterday"} << QList<int>{2};
    // UTC times are placed by their local day: 22:30 UTC is already the next day in Berlin.
    QTest::newRow("UTC read as local") << local(2026, 7, 2, 9, 0)
                                       << QList<QDateTime>{QDateTime(QDate(2026, 7, 1), QTime(22, 30), QTimeZone::utc())}
                                       << QStringList{"Today"} << QList<int>{1};
}

void TestActivityTile::days()
{
    QFETCH(QDateTime, now);
    QFETCH(QList<QDateTime>, times);
    QFETCH(QStringList, headings);
    QFETCH(QList<int>, sizes);
    QList<ActivityEntry> entries;
    for (const QDateTime &t : times)
        entries.append(entry("auth.login", "", "", {}, std::nullopt, {}, std::nullopt, t));
    QStringList gotHeadings;
    QList<int> gotSizes;
    for (const auto &[day, list] : activity::groupByDay(entries)) {
        // The label is worked out from two calendar dates, not from elapsed time, which keeps it
        // right on days of 23 or 25 hours.
        gotHeadings.append(activity::dayLabel(day, now.date(), &m_tr));
        gotSizes.append(int(list.size()));
    }
    QCOMPARE(gotHeadings, headings);
    QCOMPARE(gotSizes, sizes);
}

QTEST_GUILESS_MAIN(TestActivityTile)
#include "tst_activity_tile.moc"
