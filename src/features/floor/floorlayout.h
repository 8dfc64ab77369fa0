#pragma once

#include "records/floor.h"
#include "records/tablestate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <chrono>

namespace pelvo {

// One tile of the floor as drawn: what the table shows and where it stands in the grid.
struct FloorTile
{
    QString id;
    QString name;
    QString area;
    TableStatus status = TableStatus::free;
    bool hasBill = false;
    qint64 total = 0;
    qint64 itemCount = 0;
    qint64 minutes = -1;  // -1: no bill
    qint64 capacity = -1; // -1: not known
    qreal x = 0;
    qreal y = 0;

    const QString &tileId() const { return id; }
    bool operator==(const FloorTile &) const = default;
};

// One area of the floor: its heading's place, which the area bar scrolls to.
struct FloorArea
{
    QString name;
    int count = 0;
    qreal y = 0;

    bool operator==(const FloorArea &) const = default;
};

// The floor's filter: every table, those with a bill, those without.
enum class FloorFilter { all, busy, free };
[[nodiscard]] FloorFilter floorFilterFrom(QStringView text);

struct FloorGeometry
{
    qreal width = 0;
    // The window's width decides the tiles' aspect (narrow windows get flatter tiles).
    qreal windowWidth = 0;
    // 1 at the default text size.
    qreal textScale = 1;
    qreal headingHeight = 44;
    qreal areaGap = 24;
};

struct FloorLayout
{
    QList<FloorTile> tiles;
    QList<FloorArea> areas;
    int columns = 1;
    qreal tileWidth = 0;
    qreal tileHeight = 0;
    qreal height = 0;
};

inline constexpr qreal kTileGap = 12;

// Aspect of a tile (width ÷ height) in a window of that width.
[[nodiscard]] qreal floorTileAspect(qreal windowWidth);

// The shown tables (active, passing the filter), grouped by area in the order each area first
// appears, with an empty area under `defaultArea`, and laid out in the grid.
[[nodiscard]] FloorLayout layOutFloor(const QList<TableInfo> &tables, FloorFilter filter, const QDateTime &now,
                                      std::chrono::microseconds threshold, const FloorGeometry &geometry,
                                      const QString &defaultArea);

// Where a tap on a table leads: the order page of a free table, or of any table while the
// floor may not open bills; else the table's bill. {route, args}.
[[nodiscard]] QVariantMap floorRouteFor(const TableInfo &table, const QString &branchId, bool openBillEnabled);

} // namespace pelvo
