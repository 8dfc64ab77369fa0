pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Reports

// Weekdays by hours, shaded by revenue; pointing at a cell or stepping with the arrow keys
// names its time, revenue and bills, the busiest cell is named otherwise.
Column {
    id: heat
    objectName: "hourHeatMap"
    required property ReportHeatViewModel grid
    property string hint: ""
    width: parent ? parent.width : 300
    readonly property real columnWidth: grid.columns.length > 0 ? (width - 36) / grid.columns.length : 0

    KitText {
        objectName: "heatHeadline"
        width: parent.width
        text: heat.grid.headline
        step: 9
        font.weight: Font.DemiBold
    }
    Item { width: 1; height: 4 }
    KitText {
        width: parent.width
        text: heat.hint
        step: 12
        color: Theme.palette.textSecondary
    }
    Item { width: 1; height: 12 }
    Item {
        id: gridArea
        objectName: "heatGrid"
        width: parent.width
        height: 24 * heat.grid.rows.length
        activeFocusOnTab: heat.grid.rows.length > 0 && heat.grid.columns.length > 0
        Accessible.role: Accessible.Chart
        Accessible.name: heat.grid.busiest
        Accessible.description: heat.grid.headline
        Keys.onLeftPressed: heat.grid.step(0, LayoutMirroring.enabled ? 1 : -1)
        Keys.onRightPressed: heat.grid.step(0, LayoutMirroring.enabled ? -1 : 1)
        Keys.onUpPressed: heat.grid.step(-1, 0)
        Keys.onDownPressed: heat.grid.step(1, 0)

        HeatMapPainter {
            objectName: "heatPainter"
            anchors.fill: parent
            rowKeys: heat.grid.rows
            columnKeys: heat.grid.columns
            counts: heat.grid.counts
            rowLabels: heat.grid.rowLabels
            labelFont.family: Theme.fontFamily
            labelFont.pixelSize: 12
            labelColor: Theme.palette.textSecondary
            baseColor: Theme.palette.divider
            highColor: Theme.palette.accentFilled
            outlineColor: Theme.palette.text
            selectedCell: heat.grid.selectedKey
            rightToLeft: LayoutMirroring.enabled
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: 8
            color: "transparent"
            border.width: gridArea.activeFocus ? 2 : 0
            border.color: Theme.palette.text
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            function at(x, y) { heat.grid.selectAt(LayoutMirroring.enabled ? gridArea.width - x : x, y, gridArea.width) }
            onPressed: mouse => at(mouse.x, mouse.y)
            onPositionChanged: mouse => at(mouse.x, mouse.y)
        }
    }
    Item { width: 1; height: 4 }
    Item {
        width: parent.width
        height: 16
        Repeater {
            model: heat.grid.hourLabels
            KitText {
                id: hourLabel
                required property var modelData
                readonly property real lead: 36 + hourLabel.modelData.column * heat.columnWidth
                x: LayoutMirroring.enabled ? heat.width - lead - width : lead
                text: hourLabel.modelData.text
                step: 12
                wrapMode: Text.NoWrap
                color: Theme.palette.textSecondary
            }
        }
    }
}
