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
    required property ReportsViewModel vm
    width: parent ? parent.width : 300
    readonly property real columnWidth: vm.heatColumns.length > 0 ? (width - 36) / vm.heatColumns.length : 0

    KitText {
        objectName: "heatHeadline"
        width: parent.width
        text: heat.vm.heatHeadline
        step: 9
        font.weight: Font.DemiBold
    }
    Item { width: 1; height: 4 }
    KitText {
        width: parent.width
        text: heat.vm.hours.hint || ""
        step: 12
        color: Theme.palette.textSecondary
    }
    Item { width: 1; height: 12 }
    Item {
        id: gridArea
        objectName: "heatGrid"
        width: parent.width
        height: 24 * heat.vm.heatRows.length
        activeFocusOnTab: heat.vm.heatRows.length > 0 && heat.vm.heatColumns.length > 0
        Accessible.role: Accessible.Chart
        Accessible.name: heat.vm.heatBusiest
        Accessible.description: heat.vm.heatHeadline
        Keys.onLeftPressed: heat.vm.stepHeat(0, LayoutMirroring.enabled ? 1 : -1)
        Keys.onRightPressed: heat.vm.stepHeat(0, LayoutMirroring.enabled ? -1 : 1)
        Keys.onUpPressed: heat.vm.stepHeat(-1, 0)
        Keys.onDownPressed: heat.vm.stepHeat(1, 0)

        HeatMapPainter {
            objectName: "heatPainter"
            anchors.fill: parent
            rowKeys: heat.vm.heatRows
            columnKeys: heat.vm.heatColumns
            counts: heat.vm.heatCounts
            rowLabels: heat.vm.heatRowLabels
            labelFont.family: Theme.fontFamily
            labelFont.pixelSize: 12
            labelColor: Theme.palette.textSecondary
            baseColor: Theme.palette.divider
            highColor: Theme.palette.accentFilled
            outlineColor: Theme.palette.text
            selectedCell: heat.vm.heatSelectedKey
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
            function at(x, y) { heat.vm.selectHeatAt(LayoutMirroring.enabled ? gridArea.width - x : x, y, gridArea.width) }
            onPressed: mouse => at(mouse.x, mouse.y)
            onPositionChanged: mouse => at(mouse.x, mouse.y)
        }
    }
    Item { width: 1; height: 4 }
    Item {
        width: parent.width
        height: 16
        Repeater {
            model: heat.vm.heatHourLabels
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
