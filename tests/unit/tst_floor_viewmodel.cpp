/*
 * Checks how a list of tables becomes the floor on screen: which tables a filter lets through, how
 * they group by area, where each tile lies, what state it shows and which route a table opens.
 * Tables are written as short strings, turned into the model type and laid out against a fixed
 * time, so ages do not depend on the day of the run. The last test gives such lists to the
 * view-model and watches the signals of its tile model, to see that a small change stays small.
 */
#include "floorlayout.h"
#include "floorviewmodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelvo;
using namespace std::chrono_literals;

namespace {

const QDateTime kNow(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC);

// "name:area" free, "name:area:minutes" busy for that long; a leading "-" is an inactive table.
QList<TableInfo> floor(const QStringList &tables)
{
    QList<TableInfo> out;
    // Ids follow the position, inactive tables included, so the first entry is tb_1. Two lists in
    // the same order thus share their ids, which the in-place update test relies on.
    int n = 0;
    // A copy, because the leading "-" is cut off the string.
    for (QString table : tables) {
        const bool inactive = table.startsWith(QLatin1Char('-'));
        if (inactive)
            table.remove(0, 1);
        const QStringList parts = table.split(QLatin1Char(':'));
        std::optional<OpenBillSummary> bill;
        // Each bill has a total of 1000 and two items and was opened the given minutes before
        // kNow: "A2:Hall:10" means 19:50. The counter is raised only below, so tb_1 carries se_0.
        if (parts.size() > 2)
            bill = OpenBillSummary(QStringLiteral("se_%1").arg(n), 1000, 2, kNow.addSecs(-60 * parts[2].toLongLong()));
        // split returns at least one part, so parts[0] exists; value(1) gives an empty string
        // where no area was written.
        out.append(TableInfo(QStringLiteral("tb_%1").arg(++n), QStringLiteral("br_1"), parts[0], parts.value(1), !inactive,
                             QString(), std::nullopt, bill));
    }
    return out;
}

QStringList names(const QList<FloorTile> &tiles)
{
    QStringList out;
    for (const FloorTile &t : tiles)
        out.append(t.name);
    return out;
}

QStringList areaNames(const QList<FloorArea> &areas)
{
    QStringList out;
    for (const FloorArea &a : areas)
        out.append(QStringLiteral("%1=%2").arg(a.name).arg(a.count));
    return out;
}

// Sets the two widths only. The other measures keep FloorGeometry's defaults, and the tests read
// heading height and area gap back from there.
FloorGeometry wide(qreal width = 900)
{
    FloorGeometry g;
    g.width = width;
    g.windowWidth = 1280;
    return g;
}

} // namespace

class TestFloorViewModel : public QObject
{
    Q_OBJECT

private slots:
    // What is shown under each filter and how it groups.
    void shownTables_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("areas");

        // A3 is listed last yet belongs to Hall, B1 has an empty area, and X is both inactive and
        // busy.
        const QStringList mixed{"A1:Hall", "A2:Hall:10", "T1:Terrace", "-X:Hall:60", "B1:", "A3:Hall"};
        // A3 moves up behind A2 because tiles are grouped by area, and B1 falls under the default
        // name handed to the layout, Main.
        QTest::newRow("all, areas in first-seen order, inactive left out")
            << mixed << "all" << QStringList{"A1", "A2", "A3", "T1", "B1"} << QStringList{"Hall=3", "Terrace=1", "Main=1"};
        // X has a bill too, but stays out because it is inactive.
        QTest::newRow("busy keeps tables with a bill") << mixed << "busy" << QStringList{"A2"} << QStringList{"Hall=1"};
        QTest::newRow("free keeps tables without one")
            << mixed << "free" << QStringList{"A1", "A3", "T1", "B1"} << QStringList{"Hall=2", "Terrace=1", "Main=1"};
        // With no tile left there is no area either: an empty group gets no heading.
        QTest::newRow("free on a floor where every table is busy")
            << QStringList{"A:Hall:1", "B:Hall:2"} << "free" << QStringList{} << QStringList{};
        QTest::newRow("an unknown filter is all") << QStringList{"A:Hall:1", "B:Hall"} << "late" << QStringList{"A", "B"}
                                                  << QStringList{"Hall=2"};
        QTest::newRow("tables without an area share the default area")
            << QStringList{"A:", "B:"} << "all" << QStringList{"A", "B"} << QStringList{"Main=2"};
    }
    void shownTables()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, areas);
        const FloorLayout layout = layOutFloor(floor(tables), floorFilterFrom(filter), kNow, 45min, wide(), QStringLiteral("Main"));
        QCOMPARE(names(layout.tiles), shown);
        QCOMPARE(areaNames(layout.areas), areas);
    }

    // Grid maths by width and window class; 84 + 32 is the least tile height at text scale 1.
    void grid_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("windowWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("tileWidth");
        QTest::addColumn<qreal>("tileHeight");
        // In these rows the columns equal width / 222 rounded up, with at least one. The tiles
        // share what the gaps of 12 leave over: a width of 888 gives four columns of (888 - 3 *
        // 12) / 4 = 213.
        QTest::newRow("one column below 222") << 200.0 << 420.0 << 1 << 200.0 << 200.0 / 1.35;
        QTest::newRow("exactly 222: still one") << 222.0 << 420.0 << 1 << 222.0 << 222.0 / 1.35;
        QTest::newRow("compact: flatter tiles") << 388.0 << 420.0 << 2 << 188.0 << 188.0 / 1.35;
        // The ratio goes with the window: 1.35 at 420, 1.08 at 600. A tile 213 wide is therefore
        // about 197 high instead of 158.
        QTest::newRow("medium from 600") << 888.0 << 600.0 << 4 << 213.0 << 213.0 / 1.08;
        // 100 / 1.35 would be about 74, which is below the least height of 116.
        QTest::newRow("the least height wins for narrow tiles") << 100.0 << 420.0 << 1 << 100.0 << 116.0;
        QTest::newRow("no width yet") << 0.0 << 0.0 << 1 << 0.0 << 116.0;
    }
    void grid()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, windowWidth);
        QFETCH(int, columns);
        QFETCH(qreal, tileWidth);
        QFETCH(qreal, tileHeight);
        FloorGeometry g;
        g.width = width;
        g.windowWidth = windowWidth;
        // A single table is enough, since the columns come from the width and not from the number
        // of tiles.
        const FloorLayout layout = layOutFloor(floor({"A:Hall"}), FloorFilter::all, kNow, 45min, g, QString());
        QCOMPARE(layout.columns, columns);
        // QCOMPARE allows a small tolerance for qreal, so the quotients in the rows need not match
        // to the last bit.
        QCOMPARE(layout.tileWidth, tileWidth);
        QCOMPARE(layout.tileHeight, tileHeight);
    }

    // Places: tiles wrap by columns under their area's heading; the next area follows.
    void placesFollowTheAreas()
    {
        FloorGeometry g = wide(444); // two columns of 216
        const FloorLayout layout = layOutFloor(floor({"A1:Hall", "A2:Hall", "A3:Hall", "T1:Terrace"}), FloorFilter::all, kNow,
                                               45min, g, QString());
        QCOMPARE(layout.columns, 2);
        // Taken from the result; the number itself is checked in grid.
        const qreal h = layout.tileHeight;
        QCOMPARE(layout.areas[0].y, 0.0);
        QCOMPARE(QPointF(layout.tiles[1].x, layout.tiles[1].y), QPointF(216 + 12, g.headingHeight));
        // A3 opens Hall's second row, one tile height and one gap of 12 further down.
        QCOMPARE(QPointF(layout.tiles[2].x, layout.tiles[2].y), QPointF(0, g.headingHeight + h + 12));
        // Hall takes its heading, two rows and the gap between them, then the area gap follows. T1
        // does not move into the free place beside A3.
        const qreal terrace = g.headingHeight + 2 * h + 12 + g.areaGap;
        QCOMPARE(layout.areas[1].y, terrace);
        QCOMPARE(layout.tiles[3].y, terrace + g.headingHeight);
        // The height ends with the last row; no gap is added below it.
        QCOMPARE(layout.height, terrace + g.headingHeight + h);
    }

    // Tile states and ages against the clock.
    void tileStates()
    {
        // 44 and 45 lie on either side of the threshold: an age equal to it already counts as
        // attention.
        const FloorLayout layout = layOutFloor(floor({"F:Hall", "O:Hall:44", "L:Hall:45"}), FloorFilter::all, kNow, 45min,
                                               wide(), QString());
        QCOMPARE(layout.tiles[0].status, TableStatus::free);
        QCOMPARE(layout.tiles[0].minutes, -1);
        QCOMPARE(layout.tiles[1].status, TableStatus::occupied);
        QCOMPARE(layout.tiles[1].minutes, 44);
        QCOMPARE(layout.tiles[2].status, TableStatus::attention);
        QCOMPARE(layout.tiles[2].total, 1000);
        QCOMPARE(layout.tiles[2].itemCount, 2);
    }

    void routes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("openBill");
        QTest::addColumn<QString>("route");
        // The order route is the fallback: the bill route takes both a bill on the table and the
        // flag.
        QTest::newRow("free table: order") << "A:Hall" << true << "OrderRoute";
        QTest::newRow("busy table: bill") << "A:Hall:5" << true << "BillRoute";
        QTest::newRow("busy table, flag off: order") << "A:Hall:5" << false << "OrderRoute";
    }
    void routes()
    {
        QFETCH(QString, table);
        QFETCH(bool, openBill);
        QFETCH(QString, route);
        const QVariantMap target = floorRouteFor(floor({table}).first(), QStringLiteral("br_1"), openBill);
        QCOMPARE(target.value("route").toString(), route);
        const QVariantMap args = target.value("args").toMap();
        QCOMPARE(args.value("tableId").toString(), QStringLiteral("tb_1"));
        QCOMPARE(args.value("tableName").toString(), QStringLiteral("A"));
        // Only the order route carries the branch; the bill route goes without it.
        QCOMPARE(args.contains("branchId"), route == QLatin1String("OrderRoute"));
    }

    // The view-model applies a new list by id: a table that changed redraws its own row only,
    // and the figures count inactive tables.
    void viewModelUpdatesRowsInPlace()
    {
        // Both pointers are null, so the lists, the time and the widths come from the setters
        // below.
        FloorViewModel vm(nullptr, nullptr);
        vm.setNow(kNow);
        vm.setThreshold(45min);
        vm.setAvailableWidth(900);
        vm.setWindowWidth(1280);
        vm.setTableList(floor({"A1:Hall", "A2:Hall:50", "-X:Hall:5", "T1:Terrace"}));
        // The rows leave X out while the figures keep it: four tables, two bills, 2 * 1000 open.
        // Attention is 1 because A2 has 50 minutes and X only 5.
        QCOMPARE(vm.tiles()->rowCount(), 3);
        QCOMPARE(vm.busyCount(), 2);
        QCOMPARE(vm.allCount(), 4);
        QCOMPARE(vm.openTotal(), 2000);
        QCOMPARE(vm.attentionCount(), 1);
        QCOMPARE(vm.areaCount(), 2);
        QCOMPARE(vm.bodyState(), FloorViewModel::BodyState::Tables);

        // Attached after the first fill, whose own model changes would otherwise be counted.
        QSignalSpy reset(vm.tiles(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(vm.tiles(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(vm.tiles(), &QAbstractItemModel::dataChanged);
        // Only A1 differs, free before and now busy for 3 minutes. Ids, order and places stay the
        // same, so one dataChanged for row 0 is all that may come.
        vm.setTableList(floor({"A1:Hall:3", "A2:Hall:50", "-X:Hall:5", "T1:Terrace"}));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);

        vm.setFilter(QStringLiteral("busy"));
        QCOMPARE(vm.tiles()->rowCount(), 2);
        // No Terrace table is busy, so under this filter the area is not laid out and has no place
        // to scroll to.
        QCOMPARE(vm.anchorOf(QStringLiteral("Terrace")), -1.0);
        vm.setTableList({});
        QCOMPARE(vm.bodyState(), FloorViewModel::BodyState::Empty);
    }
};

QTEST_GUILESS_MAIN(TestFloorViewModel)
#include "tst_floor_viewmodel.moc"
