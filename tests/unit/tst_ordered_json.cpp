/*
 * Checks a JSON reader that keeps object keys in document order and number digits as sent, and the
 * audit log reply built on it. The parse rows go through OrderedJson::parse and back through
 * toJsonText, so one comparison covers reading, order and writing; faulty input must give an error
 * text instead. The reply rows hand whole bodies to ActivityRepository::readAuditLogs and look at
 * the first entry, where the key order of before and after has to survive.
 */
#include "records/orderedjson.h"
#include "repositories/activity/activityrepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace pelvo;

// The order-keeping JSON reader and the audit log reply read with it.
class TestOrderedJson : public QObject
{
    Q_OBJECT

    static QStringList keysOf(const OrderedJson &object)
    {
        QStringList out;
        // Keys are taken as members() yields them and never sorted, since their order is the thing
        // under test.
        for (const auto &m : object.members())
            out.append(m.first);
        return out;
    }

private slots:
    void parse_data();
    void parse();
    void indented();
    void wholeNumbersBeyondADouble();
    void auditReply_data();
    void auditReply();
};

// Text in, the same value written back on one line (document order), or the fault expected.
void TestOrderedJson::parse_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("ok");
    // z, a, m is not alphabetical, so a reader that went through QJsonObject, which sorts its
    // keys, would fail here.
    QTest::newRow("keys keep their order") << QByteArray(R"({"z":1,"a":2,"m":3})") << R"({"z":1,"a":2,"m":3})" << true;
    QTest::newRow("nested objects keep theirs")
        << QByteArray(R"( { "b" : { "y" : [ 1 , { "q" : null , "p" : true } ] , "x" : "" } , "a" : [ ] } )")
        << R"({"b":{"y":[1,{"q":null,"p":true}],"x":""},"a":[]})" << true;
    // An escaped slash comes back plain, and the unicode escapes come back as the characters
    // themselves, the surrogate pair joined into one. Quote, backslash, newline and tab are
    // escaped again on writing.
    QTest::newRow("escapes") << QByteArray(R"(["a\"b\\c\/d\n\t\u00e9\ud83d\ude00"])") << "[\"a\\\"b\\\\c/d\\n\\t\u00e9\U0001F600\"]" << true;
    // Counting braces without regard to quotes would end this object too early.
    QTest::newRow("braces inside texts are text") << QByteArray(R"({"k}":"{[\"]}"})") << R"({"k}":"{[\"]}"})" << true;
    QTest::newRow("a repeated key keeps its place, last value") << QByteArray(R"({"a":1,"b":2,"a":3})") << R"({"a":3,"b":2})" << true;
    // Numbers are written in plain form: -0 becomes 0, 1e3 becomes 1000 and -2E-2 becomes -0.02.
    QTest::newRow("numbers") << QByteArray("[0,-0,12.5,1e3,-2E-2,1250]") << "[0,0,12.5,1000,-0.02,1250]" << true;
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; it would turn
    // into 9007199254740992. The entry of 30 digits is too long for a 64-bit integer as well, so
    // its digits must be kept some other way.
    QTest::newRow("whole numbers beyond 2^53 keep their digits")
        << QByteArray("[9007199254740993,-9007199254740993,9223372036854775807,123456789012345678901234567890,9007199254740992]")
        << "[9007199254740993,-9007199254740993,9223372036854775807,123456789012345678901234567890,9007199254740992]" << true;
    QTest::newRow("UTF-8 in texts") << QByteArray("[\"\xc5\x9f\xe4\xb8\xad\"]") << QString::fromUtf8("[\"\xc5\x9f\xe4\xb8\xad\"]") << true;

    // From here to the depth rows the input has to be refused; the out column stays empty because
    // parse() returns before reading it.
    QTest::newRow("empty") << QByteArray("") << "" << false;
    QTest::newRow("cut off in an object") << QByteArray(R"({"a":{"b":1)") << "" << false;
    QTest::newRow("cut off in a text") << QByteArray(R"({"a":"abc)") << "" << false;
    // The bytes are a bracket, a quote and one backslash, so the input ends where the escaped
    // character should follow.
    QTest::newRow("cut off after a backslash") << QByteArray("[\"\\") << "" << false;
    QTest::newRow("short unicode escape") << QByteArray(R"(["\u12"])") << "" << false;
    QTest::newRow("unknown escape") << QByteArray(R"(["\x41"])") << "" << false;
    QTest::newRow("raw control character") << QByteArray("[\"a\nb\"]") << "" << false;
    // The byte c3 opens a sequence of two bytes, but 28 is no continuation byte.
    QTest::newRow("invalid UTF-8") << QByteArray("[\"\xc3\x28\"]") << "" << false;
    QTest::newRow("trailing text") << QByteArray(R"({"a":1} x)") << "" << false;
    QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})") << "" << false;
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << "" << false;
    QTest::newRow("key not a text") << QByteArray(R"({a:1})") << "" << false;
    QTest::newRow("leading zero") << QByteArray("[01]") << "" << false;
    QTest::newRow("bare point") << QByteArray("[1.]") << "" << false;
    QTest::newRow("bare minus") << QByteArray("[-]") << "" << false;
    // As doubles, 1e999 would become infinity and 1e-999 zero; both count as faults, so a value is
    // never changed that much in silence.
    QTest::newRow("number beyond a double") << QByteArray("[1e999]") << "" << false;
    QTest::newRow("number too small for a double") << QByteArray("[1e-999]") << "" << false;
    QTest::newRow("misspelt literal") << QByteArray("[tru]") << "" << false;
    // One level above kMaxDepth fails and exactly kMaxDepth passes, so the limit itself is still
    // allowed.
    QTest::newRow("nested too deeply") << QByteArray(OrderedJson::kMaxDepth + 1, '[') + QByteArray(OrderedJson::kMaxDepth + 1, ']')
                                       << "" << false;
    QTest::newRow("as deep as allowed") << QByteArray(OrderedJson::kMaxDepth, '[') + QByteArray(OrderedJson::kMaxDepth, ']')
                                        << QString(OrderedJson::kMaxDepth, '[') + QString(OrderedJson::kMaxDepth, ']') << true;
}

void TestOrderedJson::parse()
{
    QFETCH(QByteArray, in);
    QFETCH(QString, out);
    QFETCH(bool, ok);
    const ReadResult<OrderedJson> r = OrderedJson::parse(in);
    QCOMPARE(r.ok(), ok);
    if (!ok) {
        // A refusal has to carry a reason, and r holds no value to look at after it.
        QVERIFY(!r.error().isEmpty());
        return;
    }
    // The check against Qt that follows takes inputs under 100 bytes only. That leaves out the
    // list of long numbers, 104 bytes, whose 30 digits no QJsonValue number holds exactly.
    QCOMPARE(r->toJsonText(), out);
    // Apart from the order, Qt's reader agrees.
    if (in.size() < 100)
        QCOMPARE(r->toJsonValue(), QJsonDocument::fromJson("[" + in + "]").array().at(0));
}

void TestOrderedJson::wholeNumbersBeyondADouble()
{
    // A bare number is a complete document for this reader, with no array or object around it.
    const auto parsed = OrderedJson::parse("9007199254740993");
    QVERIFY(parsed.ok());
    QCOMPARE(parsed->toNumberText(), "9007199254740993");
    // Compared as doubles the two would be equal, so the comparison has to see the exact whole
    // numbers.
    QVERIFY(*parsed != OrderedJson::parse("9007199254740992").value());
    // Through Qt's reader (the activity page's fallback) the digits survive too.
    const OrderedJson viaQt = OrderedJson::fromJsonValue(QJsonDocument::fromJson("[-9007199254740993]").array().at(0));
    QCOMPARE(viaQt.toNumberText(), "-9007199254740993");
    QCOMPARE(viaQt.toJsonValue().toInteger(), Q_INT64_C(-9007199254740993));
    QCOMPARE(OrderedJson::number(12.5).toNumberText(), "12.5");
}

void TestOrderedJson::indented()
{
    const auto r = OrderedJson::parse(R"({"name":"Teras 1","seats":4,"tags":["a"],"pos":{"y":2,"x":1},"e":{},"l":[]})");
    QVERIFY(r.ok());
    // Each level adds two spaces, empty objects and lists stay on one line, and no line break
    // follows the last brace.
    QCOMPARE(r->toJsonText(2), QStringLiteral("{\n"
                                              "  \"name\": \"Teras 1\",\n"
                                              "  \"seats\": 4,\n"
                                              "  \"tags\": [\n"
                                              "    \"a\"\n"
                                              "  ],\n"
                                              "  \"pos\": {\n"
                                              "    \"y\": 2,\n"
                                              "    \"x\": 1\n"
                                              "  },\n"
                                              "  \"e\": {},\n"
                                              "  \"l\": []\n"
                                              "}"));
}

    // A whole reply: entries keep "before" and "after" in the service's order, and one bad entry

    // fails the page.

void TestOrderedJson::auditReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("beforeKeys");
    QTest::addColumn<QStringList>("afterKeys");
    // Has no closing brace, so each row can add its own fields before it closes the entry.
    const QByteArray e = R"({"id":"al_1","action":"table.updated","created_at":"2026-03-01T10:00:00.120Z")";
    QTest::newRow("order kept")
        << QByteArray(R"({"items":[)" + e + R"(,"before":{"name":"Masa 1","seats":4,"area":"Bahçe"},"after":{"name":"Teras 1","seats":6,"area":"Teras"}}]})")
        << true << 1 << QStringList{"name", "seats", "area"} << QStringList{"name", "seats", "area"};
    // keysOf sees the outer keys only: the row shows that an object and a list as values do not
    // disturb the order around them.
    QTest::newRow("nested values inside")
        << QByteArray(R"({"items":[)" + e + R"(,"after":{"zone":{"b":1,"a":2},"ids":["x"],"is_active":false}}]})")
        << true << 1 << QStringList() << QStringList{"zone", "ids", "is_active"};
    QTest::newRow("before and after absent or null")
        << QByteArray(R"({"items":[)" + e + R"(,"before":null}]})") << true << 1 << QStringList() << QStringList();
    QTest::newRow("no items") << QByteArray(R"({"summary":{}})") << true << 0 << QStringList() << QStringList();
    // A body that is not JSON gives ok with no entries, so ok() alone does not tell that the
    // service sent a JSON reply.
    QTest::newRow("not JSON counts as {}") << QByteArray("<html>") << true << 0 << QStringList() << QStringList();
    QTest::newRow("before not an object") << QByteArray(R"({"items":[)" + e + R"(,"before":[1]}]})") << false << 0 << QStringList() << QStringList();
    QTest::newRow("entity_id a number") << QByteArray(R"({"items":[)" + e + R"(,"entity_id":7}]})") << false << 0 << QStringList() << QStringList();
    // Null is not the same as absent for each field: before may be null, entity may not.
    QTest::newRow("entity null") << QByteArray(R"({"items":[)" + e + R"(,"entity":null}]})") << false << 0 << QStringList() << QStringList();
    QTest::newRow("no created_at")
        << QByteArray(R"({"items":[{"id":"al_2","action":"auth.login"}]})") << false << 0 << QStringList() << QStringList();
    // The first entry is complete; the 3 after it is enough to fail the whole reply.
    QTest::newRow("an item not an object") << QByteArray(R"({"items":[)" + e + R"(},3]})") << false << 0 << QStringList() << QStringList();
    QTest::newRow("items not a list") << QByteArray(R"({"items":{}})") << false << 0 << QStringList() << QStringList();
}

void TestOrderedJson::auditReply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(int, count);
    QFETCH(QStringList, beforeKeys);
    QFETCH(QStringList, afterKeys);
    const auto r = ActivityRepository::readAuditLogs(body);
    QCOMPARE(r.ok(), ok);
    if (!ok)
        return;
    QCOMPARE(r->size(), count);
    // first() needs a list that is not empty, so rows without entries end here.
    if (count == 0)
        return;
    const ActivityEntry &entry = r->first();
    QCOMPARE(keysOf(entry.before()), beforeKeys);
    QCOMPARE(keysOf(entry.after()), afterKeys);
    // No row sends an empty object, so an empty key list can stand for a value that is null.
    QCOMPARE(entry.before().isNull(), beforeKeys.isEmpty());
    QCOMPARE(entry.createdAt(), QDateTime::fromString("2026-03-01T10:00:00.120Z", Qt::ISODateWithMs));
    // The time ends in .120, whole milliseconds, which leaves no microseconds over for the cursor.
    QCOMPARE(entry.cursor().extraMicros, 0);
}

QTEST_GUILESS_MAIN(TestOrderedJson)
#include "tst_ordered_json.moc"
