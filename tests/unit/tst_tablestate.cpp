/*
 * Checks how a table's open bill turns into a floor state, how long a bill has been open, what the
 * summary figures add up to and which attention threshold a JSON section yields. The builders at
 * the top place bills relative to the fixed instant kNow, which is also passed to the functions
 * under test, so results do not depend on the clock. Ages and thresholds are compared in
 * microseconds, held as qint64 in the data columns. Many rows sit at an edge: an age right at the
 * limit, a negative age, an invalid time, a sum beyond 64 bits.
 */
#include "records/tablestate.h"

#include <QJsonValue>
#include <QTest>

#include <limits>

using namespace pelvo;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// A fixed UTC instant, so neither the clock nor the local time zone can shift a result.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-14T20:00:00Z"), Qt::ISODate);

// Whether a table is free depends on the bill alone, and nullopt or {} means none. The active flag
// is set independently of it.
TableInfo table(const QString &id, bool active, std::optional<OpenBillSummary> bill)
{
    return TableInfo(id, "b1", id, QString(), active, QString(), std::nullopt, std::move(bill));
}

// Takes the time as given, even an invalid one, which plays a bill whose opening time is unknown.
OpenBillSummary billOpenedAt(const QDateTime &openedAt, qint64 total = 1000)
{
    return OpenBillSummary("s-" + openedAt.toString(Qt::ISODate), total, 2, openedAt);
}

// A negative age puts the opening time after kNow: -10min means opened at 20:10.
OpenBillSummary billOpenFor(milliseconds age, qint64 total = 1000)
{
    return billOpenedAt(kNow.addMSecs(-age.count()), total);
}

} // namespace

class TestTableState : public QObject
{
    Q_OBJECT

private slots:
    void stateOfTable_data()
    {
        QTest::addColumn<TableInfo>("table");
        QTest::addColumn<qint64>("thresholdUs");
        QTest::addColumn<QString>("state");
        const qint64 t45 = microseconds(45min).count();
        QTest::newRow("no bill") << table("t", true, std::nullopt) << t45 << "free";
        QTest::newRow("just opened") << table("t", true, billOpenFor(0ms)) << t45 << "occupied";
        QTest::newRow("one second short") << table("t", true, billOpenFor(45min - 1s)) << t45 << "occupied";
        // With the next row this sets the limit to the millisecond: at 44:59.999 the table is
        // still occupied, at 45:00.000 it needs attention.
        QTest::newRow("one millisecond short") << table("t", true, billOpenFor(45min - 1ms)) << t45 << "occupied";
        QTest::newRow("exactly the threshold") << table("t", true, billOpenFor(45min)) << t45 << "attention";
        QTest::newRow("well past") << table("t", true, billOpenFor(3h)) << t45 << "attention";
        QTest::newRow("opened in the future") << table("t", true, billOpenFor(-10min)) << t45 << "occupied";
        // The age is -1 s and so below even a zero threshold, which keeps a bill from the future
        // at occupied.
        QTest::newRow("future, zero threshold") << table("t", true, billOpenFor(-1s)) << qint64(0) << "occupied";
        // 50 minutes is past the limit, and being inactive does not hide that from the state. Only
        // the attention count of floorFigures() leaves such a table out.
        QTest::newRow("inactive keeps its state") << table("t", false, billOpenFor(50min)) << t45 << "attention";
        // msecs × 1000 would wrap to a negative age and call this table occupied.
        const QDateTime ancient = QDateTime::fromMSecsSinceEpoch(-std::numeric_limits<qint64>::max() / 2, Qt::UTC);
        // An invalid time would quietly turn the next row into the unknown-age case, whose result
        // is occupied.
        QVERIFY(ancient.isValid());
        QTest::newRow("opened ages ago") << table("t", true, billOpenedAt(ancient)) << t45 << "attention";
        // A bill is open even when its age is unknown; it is never late without one.
        QTest::newRow("no opening time") << table("t", true, billOpenedAt(QDateTime())) << t45 << "occupied";
    }
    void stateOfTable()
    {
        QFETCH(TableInfo, table);
        QFETCH(qint64, thresholdUs);
        QFETCH(QString, state);
        const TableState s = tableStateOf(table, kNow, microseconds(thresholdUs));
        QCOMPARE(enumName(s), state);
        // The two enums share their names for these states, so a mapping that mixed up two of them
        // would fail here.
        QCOMPARE(enumName(tableStatusOf(s)), state);
    }

    void minutes_data()
    {
        QTest::addColumn<qint64>("elapsedUs");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("zero") << qint64(0) << qint64(0);
        QTest::newRow("a microsecond short of one") << qint64(59'999'999) << qint64(0);
        QTest::newRow("one") << qint64(60'000'000) << qint64(1);
        QTest::newRow("45:59") << qint64(microseconds(45min + 59s).count()) << qint64(45);
        // Integer division in C++ cuts toward zero, so -59 s gives 0. Rounding down would give -1.
        QTest::newRow("-59 s toward zero") << qint64(microseconds(-59s).count()) << qint64(0);
        QTest::newRow("-61 s toward zero") << qint64(microseconds(-61s).count()) << qint64(-1);
        // The largest input leaves no room for scaling up before the division; it would overflow.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() / 60'000'000;
    }
    void minutes()
    {
        QFETCH(qint64, elapsedUs);
        QFETCH(qint64, minutes);
        QCOMPARE(minutesOpen(microseconds(elapsedUs)), minutes);
    }

    void minutesOfBill()
    {
        QCOMPARE(minutesOpen(billElapsed(billOpenFor(12min + 30s), kNow)), qint64(12));
        // An opening time in the future gives a negative age, which is passed on and not clamped
        // to zero.
        QCOMPARE(billElapsed(billOpenFor(-5s), kNow).count(), microseconds(-5s).count());
        // An invalid time on either side, the bill's or the current one, gives zero elapsed time.
        QCOMPARE(billElapsed(billOpenedAt(QDateTime()), kNow).count(), 0);
        QCOMPARE(billElapsed(billOpenFor(5s), QDateTime()).count(), 0);
    }

    // In the mixed floor row 2550 + 4000 + 1200 + 50 + 300 = 8100, from five bills at seven
    // tables. Only "late" is both active and old enough to count as attention.
    void figures_data()
    {
        QTest::addColumn<QList<TableInfo>>("tables");
        QTest::addColumn<qsizetype>("busy");
        QTest::addColumn<qsizetype>("all");
        QTest::addColumn<qint64>("openTotal");
        QTest::addColumn<qsizetype>("attention");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();

        // QTest checks the type of a cell against its column at run time, so the figures are
        // spelled out as qsizetype and qint64; a bare 0 would be an int.
        QTest::newRow("no tables") << QList<TableInfo>{} << qsizetype(0) << qsizetype(0) << qint64(0) << qsizetype(0);
        QTest::newRow("all free") << QList<TableInfo>{table("a", true, {}), table("b", false, {})}
                                  << qsizetype(0) << qsizetype(2) << qint64(0) << qsizetype(0);
        // Inactive tables count in the first three figures but never raise attention.
        QTest::newRow("mixed floor") << QList<TableInfo>{
            table("free", true, {}),
            table("busy", true, billOpenFor(10min, 2550)),
            table("late", true, billOpenFor(45min, 4000)),
            table("late, inactive", false, billOpenFor(2h, 1200)),
            table("free, inactive", false, {}),
            table("future", true, billOpenFor(-1min, 50)),
            table("no opening time", true, billOpenedAt(QDateTime(), 300)),
        } << qsizetype(5) << qsizetype(7) << qint64(8100) << qsizetype(1);
        QTest::newRow("only inactive, late") << QList<TableInfo>{table("a", false, billOpenFor(3h, 900)), table("b", false, billOpenFor(50min, 100))}
                                             << qsizetype(2) << qsizetype(2) << qint64(1000) << qsizetype(0);
        // max + 1 does not fit into qint64, so the total stops at max and must not wrap to a
        // negative sum.
        QTest::newRow("total above the range") << QList<TableInfo>{table("a", true, billOpenFor(1min, max)), table("b", true, billOpenFor(1min, 1))}
                                               << qsizetype(2) << qsizetype(2) << max << qsizetype(0);
        QTest::newRow("total below the range") << QList<TableInfo>{table("a", true, billOpenFor(1min, min)), table("b", true, billOpenFor(1min, -1))}
                                               << qsizetype(2) << qsizetype(2) << min << qsizetype(0);
        // An intermediate step outside the range is no reason to clamp a total that fits.
        QTest::newRow("back into range") << QList<TableInfo>{table("a", true, billOpenFor(1min, max)), table("b", true, billOpenFor(1min, max)), table("c", true, billOpenFor(1min, min))}
                                         << qsizetype(3) << qsizetype(3) << max - 1 << qsizetype(0);
    }
    void figures()
    {
        QFETCH(QList<TableInfo>, tables);
        QFETCH(qsizetype, busy);
        QFETCH(qsizetype, all);
        QFETCH(qint64, openTotal);
        QFETCH(qsizetype, attention);
        // Clamping has to wait for the whole sum. In "back into range" max + max + min is max - 1,
        // but clamping after the second bill would give max + min = -1.
        const FloorFigures f = floorFigures(tables, kNow, 45min);
        QCOMPARE(f.busy, busy);
        QCOMPARE(f.all, all);
        QCOMPARE(f.openTotal, openTotal);
        QCOMPARE(f.attention, attention);
    }

    void threshold_data()
    {
        QTest::addColumn<QJsonObject>("section");
        QTest::addColumn<qint64>("minutes");
        // Builds a section with just this one key, so the rows differ only in its value.
        const auto with = [](const QJsonValue &v) { return QJsonObject{{"attention_minutes", v}}; };
        QTest::newRow("30") << with(30) << qint64(30);
        // Only a JSON number counts; the text "30" falls back to the default of 45.
        QTest::newRow("30 as text") << with("30") << qint64(45);
        QTest::newRow("2") << with(2) << qint64(45);
        QTest::newRow("1000") << with(1000) << qint64(45);
        QTest::newRow("lowest, 5") << with(5) << qint64(5);
        QTest::newRow("highest, 600") << with(600) << qint64(600);
        // Fractions are cut, not rounded, so 5.9 becomes 5 and still lies in the range from 5 to
        // 600.
        QTest::newRow("5.9 truncated") << with(5.9) << qint64(5);
        QTest::newRow("4.9 is below") << with(4.9) << qint64(45);
        // The range check has to come before the cut: truncated first, 600.5 would become 600 and
        // pass.
        QTest::newRow("600.5 is above") << with(600.5) << qint64(45);
        QTest::newRow("negative") << with(-30) << qint64(45);
        // Converting NaN or infinity to an integer is undefined in C++, so both have to be refused
        // while they are still doubles.
        QTest::newRow("NaN") << with(qQNaN()) << qint64(45);
        QTest::newRow("infinity") << with(qInf()) << qint64(45);
        QTest::newRow("true") << with(true) << qint64(45);
        QTest::newRow("null") << with(QJsonValue::Null) << qint64(45);
        QTest::newRow("absent") << QJsonObject{{"other", 30}} << qint64(45);
        QTest::newRow("empty section") << QJsonObject{} << qint64(45);
    }
    void threshold()
    {
        QFETCH(QJsonObject, section);
        QFETCH(qint64, minutes);
        // std::chrono::minutes is written out in full because the fetched variable minutes hides
        // the short name.
        QCOMPARE(attentionThreshold(section).count(), microseconds(std::chrono::minutes(minutes)).count());
    }
};

QTEST_GUILESS_MAIN(TestTableState)
#include "tst_tablestate.moc"
