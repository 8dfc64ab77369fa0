/*
 * Turns the list of tables into a drawn floor and decides which page a tap opens. layOutFloor()
 * works in two passes: it filters and groups the tables by area, then walks the areas downwards
 * with a running y, placing a heading and its grid of tiles. The result depends on the arguments
 * alone, the current time included.
 */
#include "floorlayout.h"

#include "layout/windowclass.h"

#include <QHash>

#include <cmath>

namespace pelvo {

FloorFilter floorFilterFrom(QStringView text)
{
    if (text == u"busy")
        return FloorFilter::busy;
    if (text == u"free")
        return FloorFilter::free;
    // Unknown or empty text means no filter.
    return FloorFilter::all;
}

qreal floorTileAspect(qreal windowWidth)
{
    return WindowClass::of(windowWidth) == WindowClass::Compact ? 1.35 : 1.08;
}

FloorLayout layOutFloor(const QList<TableInfo> &tables, FloorFilter filter, const QDateTime &now,
                        std::chrono::microseconds threshold, const FloorGeometry &geometry, const QString &defaultArea)
{
    FloorLayout out;
    // The last argument grows with the text size: 116 at scale 1, 158 at 1.5.
    const TileGrid grid = WindowClass::responsiveGrid(geometry.width, floorTileAspect(geometry.windowWidth),
                                                      84 * geometry.textScale + 32);
    out.columns = grid.columns;
    out.tileWidth = grid.tileWidth;
    out.tileHeight = grid.tileHeight;

    // Grouped first, in the order each area first appears.
    QList<QString> order;
    // Points into `tables`, which outlives this call; the tiles copy what they need.
    QHash<QString, QList<const TableInfo *>> groups;
    for (const TableInfo &table : tables) {
        if (!table.isActive())
            continue;
        const bool busy = table.bill().has_value();
        if ((filter == FloorFilter::busy && !busy) || (filter == FloorFilter::free && busy))
            continue;
        // A table without an area joins those whose area is really named like defaultArea.
        const QString area = table.area().isEmpty() ? defaultArea : table.area();
        auto it = groups.find(area);
        if (it == groups.end()) {
            order.append(area);
            it = groups.insert(area, {});
        }
        it->append(&table);
    }

    // An upper bound, as inactive and filtered tables get no tile.
    out.tiles.reserve(tables.size());
    qreal y = 0;
    for (const QString &area : std::as_const(order)) {
        const QList<const TableInfo *> &members = groups[area];
        // The gap stands only between areas, so the first heading is at 0.
        if (!out.areas.isEmpty())
            y += geometry.areaGap;
        out.areas.append({area, int(members.size()), y});
        const qreal top = y + geometry.headingHeight;
        for (qsizetype i = 0; i < members.size(); ++i) {
            const TableInfo &t = *members[i];
            FloorTile tile;
            tile.id = t.id();
            tile.name = t.name();
            tile.area = area;
            tile.status = tableStatusOf(tableStateOf(t, now, threshold));
            if (t.bill()) {
                tile.hasBill = true;
                tile.total = t.bill()->total();
                tile.itemCount = t.bill()->itemCount();
                // An age from a clock ahead of ours shows as just opened.
                tile.minutes = std::max<qint64>(0, minutesOpen(billElapsed(*t.bill(), now)));
            }
            tile.capacity = t.capacity().value_or(-1);
            // Fills row by row: with 3 columns, the fifth table (i = 4) lands in column 1, row 1.
            // The column count must be at least 1, as it divides here.
            const int column = int(i % out.columns);
            const int row = int(i / out.columns);
            tile.x = column * (out.tileWidth + kTileGap);
            tile.y = top + row * (out.tileHeight + kTileGap);
            out.tiles.append(std::move(tile));
        }
        // Rounds up: 7 tables in 3 columns take 3 rows. With tiles 100 high that adds 3 * 100 + 2
        // * 12 = 324, as no gap follows the last row.
        const int rows = int((members.size() + out.columns - 1) / out.columns);
        y = top + rows * out.tileHeight + std::max(0, rows - 1) * kTileGap;
    }
    out.height = y;
    return out;
}

QVariantMap floorRouteFor(const TableInfo &table, const QString &branchId, bool openBillEnabled)
{
    // A table with a bill still leads to the order page when bills may not be opened. Only that
    // route carries the branch id.
    if (!table.bill() || !openBillEnabled)
        return {{QStringLiteral("route"), QStringLiteral("OrderRoute")},
                {QStringLiteral("args"), QVariantMap{{QStringLiteral("tableId"), table.id()},
                                                     {QStringLiteral("tableName"), table.name()},
                                                     {QStringLiteral("branchId"), branchId}}}};
    return {{QStringLiteral("route"), QStringLiteral("BillRoute")},
            {QStringLiteral("args"), QVariantMap{{QStringLiteral("tableId"), table.id()}, {QStringLiteral("tableName"), table.name()}}}};
}

} // namespace pelvo
