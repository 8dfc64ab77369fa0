#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

namespace pelvo {

// Left, top, right and bottom padding of a page.
struct PagePadding
{
    Q_GADGET
    QML_VALUE_TYPE(pagePadding)
    Q_PROPERTY(qreal left MEMBER left)
    Q_PROPERTY(qreal top MEMBER top)
    Q_PROPERTY(qreal right MEMBER right)
    Q_PROPERTY(qreal bottom MEMBER bottom)
public:
    qreal left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PagePadding &) const = default;
};

// Columns and tile size of a grid of tiles.
struct TileGrid
{
    Q_GADGET
    QML_VALUE_TYPE(tileGrid)
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(qreal tileWidth MEMBER tileWidth)
    Q_PROPERTY(qreal tileHeight MEMBER tileHeight)
    Q_PROPERTY(qreal spacing MEMBER spacing)
public:
    int columns = 1;
    qreal tileWidth = 0;
    qreal tileHeight = 0;
    qreal spacing = 12;
};

// Width classes of the window and the layout maths that follow from them.
class WindowClass : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Value { Compact, Medium, Expanded };
    Q_ENUM(Value)

    using QObject::QObject;

    Q_INVOKABLE static pelvo::WindowClass::Value of(qreal width);
    // The class of the window that holds the item (compact without a window).
    Q_INVOKABLE static pelvo::WindowClass::Value ofItem(const QQuickItem *item);
    Q_INVOKABLE static qreal shellBottomPadding(qreal windowWidth);
    // Where a page's content starts and ends. The narrow side lies next to the navigation rail,
    // which a mirrored (right-to-left) page has on its right: `mirrored` gives the sides as they lie
    // then. Anchors mirror by themselves and take the unmirrored padding.
    Q_INVOKABLE static pelvo::PagePadding pagePadding(qreal windowWidth, bool mirrored = false);
    // ResponsiveGrid: columns of at most 222, gaps of 12, tiles never below the minimum height.
    Q_INVOKABLE static pelvo::TileGrid responsiveGrid(qreal width, qreal aspectRatio, qreal minTileHeight);
    // EmojiPicker: cells of about 50 with gaps of 6, 1 to 12 columns.
    Q_INVOKABLE static pelvo::TileGrid emojiGrid(qreal width);
    Q_INVOKABLE static qreal windowWidthOf(const QQuickItem *item);
    // The window's content item: where popups of the kit are parented.
    Q_INVOKABLE static QQuickItem *contentItemOf(const QQuickItem *item);
    Q_INVOKABLE static bool isOnGlass(const QQuickItem *item);
    // Where the item's top lies in `target`'s coordinates, or NaN without both. A number, not a
    // point: code that runs on every scroll step then makes nothing for the script engine to collect.
    Q_INVOKABLE static qreal topIn(const QQuickItem *item, const QQuickItem *target);
    Q_INVOKABLE static qreal bottomBarHeightOf(const QQuickItem *item);
    // Adaptive sheets are dialogs from the medium width on.
    Q_INVOKABLE static bool sheetIsDialog(qreal windowWidth) { return windowWidth >= 600; }
};

[[nodiscard]] inline WindowClass::Value windowClassOf(qreal width)
{
    return WindowClass::of(width);
}
[[nodiscard]] WindowClass::Value windowClassOf(const QQuickItem *view);
[[nodiscard]] qreal shellBottomPadding(const QQuickItem *view);
[[nodiscard]] PagePadding pagePaddingFor(const QQuickItem *view);

} // namespace pelvo
