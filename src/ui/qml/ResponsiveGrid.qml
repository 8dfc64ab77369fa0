import QtQuick
import Pelvo.Ui

// Tiles of at most 222 wide with gaps of 12, never below the minimum tile height.
Flow {
    id: grid
    property real aspectRatio: 1.4
    property real minTileHeight: 96
    readonly property var metrics: WindowClass.responsiveGrid(width, aspectRatio, minTileHeight)
    readonly property real tileWidth: metrics.tileWidth
    readonly property real tileHeight: metrics.tileHeight
    spacing: 12
    onTileWidthChanged: layoutTiles()
    onTileHeightChanged: layoutTiles()
    onChildrenChanged: layoutTiles()
    function layoutTiles() {
        for (let i = 0; i < children.length; ++i) {
            children[i].width = tileWidth
            children[i].height = tileHeight
        }
    }
}
