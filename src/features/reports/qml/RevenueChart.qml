import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Reports

// One bar per day of the period; pointing at a day or stepping with the arrow keys shows its
// revenue in the header, and the best day is highlighted otherwise.
GlassPanel {
    id: chart
    objectName: "revenueChart"
    required property ReportChartViewModel chartModel
    radius: 24
    tintOpacity: 0.14
    raised: true
    implicitHeight: column.implicitHeight + 32

    Column {
        id: column
        x: 16
        y: 16
        width: chart.width - 32
        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, header.implicitHeight)
            KitText {
                id: title
                anchors.left: parent.left
                anchors.right: header.left
                anchors.rightMargin: 8
                text: Tr.t("reports.daily_revenue")
                step: 9
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KitText {
                id: header
                objectName: "revenueChartHeader"
                anchors.right: parent.right
                wrapMode: Text.NoWrap
                text: chart.chartModel.header
                step: 11
                color: Theme.palette.textSecondary
            }
        }
        Item { width: 1; height: 12 }
        Item {
            id: area
            objectName: "revenueChartArea"
            width: parent.width
            height: 132
            activeFocusOnTab: chart.chartModel.hasSales
            Accessible.role: Accessible.Chart
            Accessible.name: chart.chartModel.summary
            Accessible.description: chart.chartModel.header
            Keys.onLeftPressed: chart.chartModel.step(LayoutMirroring.enabled ? 1 : -1)
            Keys.onRightPressed: chart.chartModel.step(LayoutMirroring.enabled ? -1 : 1)
            Keys.onEscapePressed: chart.chartModel.clearSelection()
            onActiveFocusChanged: if (!activeFocus) chart.chartModel.clearSelection()

            BarChartPainter {
                objectName: "revenueChartBars"
                anchors.fill: parent
                visible: chart.chartModel.hasSales
                values: chart.chartModel.values
                selectedIndex: chart.chartModel.selectedIndex
                defaultIndex: chart.chartModel.bestIndex
                highlightColor: Theme.palette.accentFilled
                barColor: Theme.alpha(Theme.palette.accentFilled, 0.45)
                lineColor: Theme.palette.divider
                rightToLeft: LayoutMirroring.enabled
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                radius: 8
                color: "transparent"
                border.width: area.activeFocus ? 2 : 0
                border.color: Theme.palette.text
            }
            KitText {
                objectName: "revenueChartNoSales"
                anchors.centerIn: parent
                visible: !chart.chartModel.hasSales
                text: Tr.t("reports.no_sales")
                step: 10
                color: Theme.palette.textSecondary
            }
            MouseArea {
                anchors.fill: parent
                enabled: chart.chartModel.hasSales
                hoverEnabled: true
                function at(x) { chart.chartModel.selectAt(LayoutMirroring.enabled ? area.width - x : x, area.width) }
                onPressed: mouse => at(mouse.x)
                onPositionChanged: mouse => at(mouse.x)
                onReleased: chart.chartModel.clearSelection()
                onExited: chart.chartModel.clearSelection()
                onCanceled: chart.chartModel.clearSelection()
            }
        }
        Item { width: 1; height: 8 }
        Item {
            width: parent.width
            height: startText.implicitHeight
            KitText {
                id: startText
                anchors.left: parent.left
                text: chart.chartModel.start
                step: 12
                wrapMode: Text.NoWrap
                color: Theme.palette.textTertiary
            }
            KitText {
                anchors.right: parent.right
                text: chart.chartModel.end
                step: 12
                wrapMode: Text.NoWrap
                color: Theme.palette.textTertiary
            }
        }
    }
}
