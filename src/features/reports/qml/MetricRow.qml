pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Metric tiles side by side, equal widths, as tall as the tallest.
Row {
    id: row
    property var tiles: []
    property string namePrefix: "reportTile"
    spacing: 12
    readonly property real tallest: {
        let h = 0
        for (let i = 0; i < repeater.count; ++i)
            if (repeater.itemAt(i))
                h = Math.max(h, repeater.itemAt(i).implicitHeight)
        return h
    }
    Repeater {
        id: repeater
        model: row.tiles
        MetricTile {
            id: metric
            required property var modelData
            required property int index
            objectName: row.namePrefix + "_" + metric.index
            width: (row.width - row.spacing * (row.tiles.length - 1)) / Math.max(1, row.tiles.length)
            height: row.tallest
            tileData: metric.modelData
        }
    }
}
