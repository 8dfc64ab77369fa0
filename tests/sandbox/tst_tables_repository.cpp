/*
 * Checks the table list, table creation and the daily report query through the real repositories
 * against the in-process sandbox, signed in as the owner. Each test waits for its call with
 * settle() and then compares both the result and the request that the sandbox recorded.
 */
#include "netfixture.h"

#include "repositories/reports/reportsrepository.h"
#include "repositories/tables/tablesrepository.h"

#include <QTest>

using namespace pelvo;

// The table calls against the in-process sandbox.
class TestTablesRepository : public QObject
{
    Q_OBJECT

    NetFixture f;

    // Gives an empty object when nothing was sent to the path, so a comparison of keys fails
    // instead of reading past the end.
    QJsonObject lastBody(const QString &path)
    {
        const QJsonArray items = f.requests(path);
        return items.isEmpty() ? QJsonObject() : items.last().toObject().value("body").toObject();
    }

private slots:
    void init()
    {
        f.start();
        f.signInOwner();
    }
    void cleanup() { f.stop(); }

    void listReadsTablesWithTheirBills()
    {
        TablesRepository repository(f.api.get());
        const auto result = settle(repository.listTables(QStringLiteral("br_1")));
        QVERIFY2(result.isOk(), qPrintable(result.isErr() ? result.error().toString() : QString()));
        QCOMPARE(result.value().size(), 28);
        // These positions depend on the sandbox's demo data: S2 is second and has an open bill.
        // The twelfth table is inactive, so the list must not leave such tables out.
        const TableInfo &s2 = result.value().at(1);
        QCOMPARE(s2.name(), QStringLiteral("S2"));
        QVERIFY(s2.bill().has_value()); // the demo's open bill
        QVERIFY(s2.bill()->openedAt().isValid());
        QVERIFY(!result.value().at(11).isActive());
    }

    // Only the keys that were given, and the service's refusal as it came.
    void createSendsOnlyWhatIsGiven_data()
    {
        // A null area means that none is given, and the test turns it into nullopt. The empty name
        // is a value of its own: it is sent as it is, and the service refuses it.
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("code");
        QTest::newRow("name only") << QString() << "Window 1" << QStringList{"name"} << QString();
        QTest::newRow("name and area") << "Terrace" << "Window 2" << QStringList{"area", "name"} << QString();
        QTest::newRow("empty name is sent and refused") << QString() << "" << QStringList{"name"} << "invalid_name";
        QTest::newRow("a name the branch has") << QString() << "S1" << QStringList{"name"} << "name_taken";
    }
    void createSendsOnlyWhatIsGiven()
    {
        QFETCH(QString, area);
        QFETCH(QString, name);
        QFETCH(QStringList, keys);
        QFETCH(QString, code);
        TablesRepository repository(f.api.get());
        const auto result = settle(repository.createTable(QStringLiteral("br_1"), area.isNull() ? std::nullopt : std::optional<QString>(area), name));
        // QJsonObject returns its keys sorted, so "area" stands before "name" whatever the order
        // of insertion. Checked before the result, as refused calls must have sent the same keys.
        QCOMPARE(lastBody(QStringLiteral("/v1/branches/br_1/tables")).keys(), keys);
        if (code.isEmpty()) {
            QVERIFY2(result.isOk(), qPrintable(result.isErr() ? result.error().toString() : QString()));
            QCOMPARE(result.value().name(), name);
            QCOMPARE(result.value().area(), area.isNull() ? QString() : area);
            QVERIFY(!result.value().bill());
        } else {
            QVERIFY(result.isErr());
            QCOMPARE(result.error().code(), code);
        }
    }

    void floorSummaryAsksForTheBranch()
    {
        ReportsRepository repository(f.api.get());
        const auto result = settle(repository.loadFloorSummary(QStringLiteral("br_2")));
        QVERIFY2(result.isOk(), qPrintable(result.isErr() ? result.error().toString() : QString()));
        const QJsonArray items = f.requests(QStringLiteral("/v1/reports/daily"));
        QVERIFY(!items.isEmpty());
        // Compares the whole query object, so an extra parameter would fail as well as a wrong
        // branch.
        QCOMPARE(items.last().toObject().value("query").toObject(), (QJsonObject{{"branch_id", "br_2"}}));
    }
};

QTEST_GUILESS_MAIN(TestTablesRepository)
#include "tst_tables_repository.moc"
