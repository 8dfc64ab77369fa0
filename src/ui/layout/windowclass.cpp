/*
 * Sorts a width into one of three classes and derives page padding from the class. Calls that take
 * an item read the width of its window first; without an item or window the width is 0, which
 * lands in Compact. The grids work from the width they are given and ignore the class.
 */
#include "layout/windowclass.h"

#include "layout/kitscope.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

namespace pelvo {

namespace {
qreal windowWidth(const QQuickItem *item)
{
    return item && item->window() ? item->window()->width() : 0;
}
} // namespace

WindowClass::Value WindowClass::of(qreal width)
{
    if (width >= 1024)
        return Expanded;
    if (width >= 600)
        return Medium;
    return Compact;
}

WindowClass::Value WindowClass::ofItem(const QQuickItem *item)
{
    return of(windowWidth(item));
}

qreal WindowClass::shellBottomPadding(qreal width)
{
    return of(width) == Compact ? 112 : 24;
}

PagePadding WindowClass::pagePadding(qreal width, bool mirrored)
{
    // Both sides are 16 here, so mirroring would change nothing.
    if (of(width) == Compact)
        return PagePadding{16, 16, 16, 0};
    return mirrored ? PagePadding{24, 16, 8, 0} : PagePadding{8, 16, 24, 0};
}

TileGrid WindowClass::responsiveGrid(qreal width, qreal aspectRatio, qreal minTileHeight)
{
    TileGrid g;
    const qreal w = std::max<qreal>(width, 0);
    // Rounding up keeps a tile from exceeding 222: width 700 gives 4 columns of (700 - 3 * 12) / 4
    // = 166. Width 0 still gives one column.
    g.columns = std::max(1, int(std::ceil(w / 222.0)));
    g.tileWidth = std::max<qreal>(0, (w - (g.columns - 1) * g.spacing) / g.columns);
    const qreal byAspect = aspectRatio > 0 ? g.tileWidth / aspectRatio : 0;
    g.tileHeight = std::max(byAspect, minTileHeight);
    return g;
}

TileGrid WindowClass::emojiGrid(qreal width)
{
    TileGrid g;
    g.spacing = 6;
    // The extra 6 stands for the gap the last column lacks: width 294 gives 300 / 50 = 6 columns
    // of (294 - 30) / 6 = 44.
    g.columns = std::clamp(int(std::floor((width + 6) / 50.0)), 1, 12);
    g.tileWidth = std::max<qreal>(0, (width - (g.columns - 1) * 6) / g.columns);
    g.tileHeight = g.tileWidth;
    return g;
}

qreal WindowClass::windowWidthOf(const QQuickItem *item)
{
    return windowWidth(item);
}

QQuickItem *WindowClass::contentItemOf(const QQuickItem *item)
{
    return item && item->window() ? item->window()->contentItem() : nullptr;
}

qreal WindowClass::topIn(const QQuickItem *item, const QQuickItem *target)
{
    if (!item || !target)
        return qQNaN();
    return item->mapToItem(target, QPointF(0, 0)).y();
}

bool WindowClass::isOnGlass(const QQuickItem *item)
{
    return pelvo::isOnGlass(item);
}

qreal WindowClass::bottomBarHeightOf(const QQuickItem *item)
{
    return readBottomBarHeight(item);
}

WindowClass::Value windowClassOf(const QQuickItem *view)
{
    return WindowClass::ofItem(view);
}

qreal shellBottomPadding(const QQuickItem *view)
{
    return WindowClass::shellBottomPadding(windowWidth(view));
}

PagePadding pagePaddingFor(const QQuickItem *view)
{
    return WindowClass::pagePadding(windowWidth(view));
}

} // namespace pelvo
