/*
 * Checks how receivables are read from JSON, how a typed amount becomes the minor units to
 * collect, and which texts a receivable's card shows. The table-driven tests come in pairs: a
 * `_data` method fills rows, and Qt Test runs the method of the same name once per row. Reading
 * rows compare the whole `toString()`, so a change to one printed field shows up in them. An empty
 * expected text, or -1 for an amount, marks input that must be refused.
 */
#include "receivablesviewmodel.h"
#include "records/jsonreader.h"
#include "records/receivable.h"

#include <QJsonDocument>
#include <QTest>

using namespace pelvo;

namespace {
// Text that does not parse gives an empty object and no message, so a row that expects a refusal
// must hold well-formed JSON to test the key it names.
QJsonObject obj(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
} // namespace

class TestReceivables : public QObject
{
    Q_OBJECT

private slots:
    // The text form prints no collections, so a row with a valid collection proves just that the
    // read succeeds and leaves the other fields alone.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text"); // empty: the read fails
        QTest::newRow("only an id is an open one with nothing in it") << QByteArray(R"({"id":"rc_1"})")
            << "Receivable(id: rc_1, customerName: , customerPhone: , note: , tableName: , amount: 0, outstanding: 0, "
               "settled: false, createdAt: null, settledAt: null)";
        // 1250.7 is cut to 1250, not rounded to 1251, and 10:00 at +02:00 prints as 08:00 UTC.
        QTest::newRow("settled, fraction dropped, dates read")
            << QByteArray(R"({"id":"rc_1","customer_name":"Ada","status":"settled","amount":1250.7,"outstanding":0,
                              "created_at":"2026-03-01T10:00:00+02:00","settled_at":"2026-03-02T09:30:00Z",
                              "collections":[{"method":"cash","amount":1250}]})")
            << "Receivable(id: rc_1, customerName: Ada, customerPhone: , note: , tableName: , amount: 1250, outstanding: 0, "
               "settled: true, createdAt: 2026-03-01T08:00:00.000Z, settledAt: 2026-03-02T09:30:00.000Z)";
        // The status match is case-sensitive. A date text that can't be parsed reads as none here,
        // while a date of another JSON type fails the read, as a row below shows.
        QTest::newRow("any other status is open, bad date texts are none")
            << QByteArray(R"({"id":"rc_1","status":"SETTLED","created_at":"","settled_at":"yesterday"})")
            << "Receivable(id: rc_1, customerName: , customerPhone: , note: , tableName: , amount: 0, outstanding: 0, "
               "settled: false, createdAt: null, settledAt: null)";
        QTest::newRow("a status of another type is open") << QByteArray(R"({"id":"rc_1","status":1})")
            << "Receivable(id: rc_1, customerName: , customerPhone: , note: , tableName: , amount: 0, outstanding: 0, "
               "settled: false, createdAt: null, settledAt: null)";
        QTest::newRow("no id") << QByteArray(R"({"customer_name":"Ada"})") << QString();
        QTest::newRow("a name that is a number") << QByteArray(R"({"id":"rc_1","customer_name":5})") << QString();
        QTest::newRow("an amount that is a text") << QByteArray(R"({"id":"rc_1","amount":"12"})") << QString();
        QTest::newRow("a date that is a number") << QByteArray(R"({"id":"rc_1","created_at":5})") << QString();
        // The date is valid, so the absent method alone must fail the collection, and with it the
        // whole receivable.
        QTest::newRow("a collection without method")
            << QByteArray(R"({"id":"rc_1","collections":[{"amount":100,"created_at":"2026-03-01T10:00:00Z"}]})") << QString();
        QTest::newRow("a collection with a text amount")
            << QByteArray(R"({"id":"rc_1","collections":[{"method":"card","amount":"100"}]})") << QString();
        QTest::newRow("a collection that is not an object") << QByteArray(R"({"id":"rc_1","collections":[3]})") << QString();
        // The collected 100 is not added up into the receivable: amount and outstanding stay 0
        // because their own keys are absent.
        QTest::newRow("a collection without a date is fine")
            << QByteArray(R"({"id":"rc_1","collections":[{"method":"card","amount":100}]})")
            << "Receivable(id: rc_1, customerName: , customerPhone: , note: , tableName: , amount: 0, outstanding: 0, "
               "settled: false, createdAt: null, settledAt: null)";
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        const auto read = Receivable::fromJson(obj(json));
        QCOMPARE(read.ok(), !text.isEmpty());
        // A refused read has no value to print, so the text is compared after success alone.
        if (read.ok())
            QCOMPARE(read->toString(), text);
    }

    void oneBadReceivableFailsTheList()
    {
        // An object without "items" is a successful read, not an error.
        QVERIFY(readReceivableList(obj(R"({})")).ok());
        QCOMPARE(readReceivableList(obj(R"({"items":[{"id":"a"},{"id":"b"}]})"))->size(), 2);
        // The second entry's collection lacks its method. That fails "b", and the good "a" is not
        // returned without it.
        QVERIFY(!readReceivableList(obj(R"({"items":[{"id":"a"},{"id":"b","collections":[{"amount":1}]}]})")).ok());
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // empty: none
        QTest::newRow("empty") << "" << "";
        QTest::newRow("words") << "soon" << "";
        QTest::newRow("out of range") << "2026-13-40T10:00:00Z" << "";
        QTest::newRow("offset") << "2026-03-01T10:00:00+02:00" << "2026-03-01T08:00:00.000Z";
        QTest::newRow("milliseconds") << "2026-03-01T10:00:00.250Z" << "2026-03-01T10:00:00.250Z";
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const std::optional<QDateTime> read = tryParseDateTime(text);
        QCOMPARE(read.has_value(), !utc.isEmpty());
        // Compared in UTC, so the offset a text was written with doesn't matter, just the instant.
        if (read)
            QCOMPARE(read->toUTC().toString(Qt::ISODateWithMs), utc);
    }

    // `outstanding` and `minor` are in minor units: 5000 is 50.00, and "12,50" becomes 1250.
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("outstanding");
        QTest::addColumn<qint64>("minor"); // -1: not collectable
        QTest::newRow("comma") << "12,50" << qint64(5000) << qint64(1250);
        QTest::newRow("one decimal") << "12,5" << qint64(5000) << qint64(1250);
        QTest::newRow("point, blanks around") << " 12.05 " << qint64(5000) << qint64(1205);
        QTest::newRow("exactly what is owed") << "50.00" << qint64(5000) << qint64(5000);
        QTest::newRow("one cent") << "0.01" << qint64(5000) << qint64(1);
        // 0.29 * 100 in doubles is 28.999999999999996, which would be cut to 28.
        QTest::newRow("cents that a double gets wrong") << "0.29" << qint64(5000) << qint64(29);
        QTest::newRow("more than owed") << "50.01" << qint64(5000) << qint64(-1);
        QTest::newRow("zero") << "0" << qint64(5000) << qint64(-1);
        // 1e3 would be 100000 minor units, well under the 500000 owed, so the notation is what
        // gets it refused, not its size.
        QTest::newRow("exponent") << "1e3" << qint64(500000) << qint64(-1);
        QTest::newRow("nan") << "nan" << qint64(5000) << qint64(-1);
        QTest::newRow("inf") << "inf" << qint64(5000) << qint64(-1);
        QTest::newRow("negative") << "-5" << qint64(5000) << qint64(-1);
        QTest::newRow("three decimals") << "1.005" << qint64(5000) << qint64(-1);
        QTest::newRow("two separators") << "1,000.50" << qint64(500000) << qint64(-1);
        QTest::newRow("empty") << "" << qint64(5000) << qint64(-1);
        QTest::newRow("arabic digits") << QString::fromUtf8("١٢") << qint64(5000) << qint64(-1);
        // With the largest qint64 owed, the 9999999999999900 minor units fit under the debt, so a
        // limit other than the debt must refuse them.
        QTest::newRow("beyond any amount") << "99999999999999" << std::numeric_limits<qint64>::max() << qint64(-1);
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, outstanding);
        QFETCH(qint64, minor);
        QCOMPARE(collectableAmount(text, outstanding).value_or(-1), minor);
    }

    void fieldStartsAtWhatIsOwed()
    {
        QCOMPARE(collectAmountText(12345, "en"), QString("123.45"));
        QCOMPARE(collectAmountText(5, "en"), QString("0.05"));
        QCOMPARE(collectAmountText(100, "en"), QString("1.00"));
        // Beside "₺840,00" the prefilled amount reads "840,00", and still reads back.
        QCOMPARE(collectAmountText(84000, "tr"), QString("840,00"));
        // Formatting and parsing must agree on the decimal separator: 84000 becomes "840,00" and
        // has to come back as 84000.
        QCOMPARE(collectableAmount(collectAmountText(84000, "tr"), 84000).value_or(-1), qint64(84000));
        // What the field starts with is collectable as it stands.
        QCOMPARE(collectableAmount(collectAmountText(12345), 12345).value_or(-1), qint64(12345));
    }

    void cardTexts()
    {
        // 5000 was owed and 3000 still is. Noon UTC keeps the date on 1 March in any zone less
        // than twelve hours away.
        const Receivable partly(QStringLiteral("rc_1"), QStringLiteral("Ada"), QString(), QStringLiteral("pays Friday"),
                                QStringLiteral("S4"), 5000, 3000, false, QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC),
                                std::nullopt);
        ReceivableRow row = receivableRowOf(partly, QStringLiteral("en"), QStringLiteral("Originally"), QStringLiteral("50.00"));
        QCOMPARE(row.shownAmount, qint64(3000));
        QCOMPARE(row.originalText, QString("Originally 50.00"));
        // The empty phone leaves no stray separator; table, note and date are joined in that
        // order.
        QCOMPARE(row.details, QString("S4 · pays Friday · Mar 1, 2026"));

        // Settled: what was owed, dated by its settlement, nothing about an original.
        const Receivable settled(QStringLiteral("rc_2"), QStringLiteral("Ada"), QStringLiteral("555"), QString(), QString(), 5000,
                                 0, true, QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC),
                                 QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC));
        row = receivableRowOf(settled, QStringLiteral("en"), QStringLiteral("Originally"), QStringLiteral("50.00"));
        // Nothing is outstanding any more, so the card falls back to the full amount instead of
        // showing 0.
        QCOMPARE(row.shownAmount, qint64(5000));
        QCOMPARE(row.originalText, QString());
        QCOMPARE(row.details, QString("555 · Mar 5, 2026"));
    }
};

// Runs without a GUI. As the Q_OBJECT class lives in a .cpp file, the .moc include below has to
// supply its meta-object code.
QTEST_GUILESS_MAIN(TestReceivables)
#include "tst_receivables.moc"
