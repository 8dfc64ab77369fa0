pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Today's figures of the branch: revenue, open bills, closed bills and the average bill, as four
// glass cells; two rows of two in a narrow window.
SectionCard {
    id: strip
    // The branch's FloorSummaryHolder.
    property var summary: null
    readonly property bool compact: WindowClass.of(Window.width) === WindowClass.Compact
    readonly property string currency: summary ? summary.currency : ""
    readonly property int rev: Money.revision

    objectName: "floorStats"
    heading: Tr.t("floor.today")
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.t("floor.today")

    Grid {
        id: cells
        width: parent ? parent.width : 0
        columns: strip.compact ? 2 : 4
        spacing: 8
        readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
        Repeater {
            model: [
                { key: "revenue", value: strip.rev >= 0 && strip.summary ? Money.format(strip.summary.revenue, strip.currency) : "",
                  caption: Tr.t("floor.revenue") },
                { key: "openBills", value: strip.summary ? String(strip.summary.openBills) : "",
                  caption: Tr.t("floor.open_bills", { amount: strip.rev >= 0 && strip.summary ? Money.format(strip.summary.openBillsTotal, strip.currency) : "" }) },
                { key: "closedBills", value: strip.summary ? String(strip.summary.closedBills) : "",
                  caption: Tr.t("floor.closed_bills") },
                { key: "average", value: strip.rev >= 0 && strip.summary ? Money.format(strip.summary.averageBill, strip.currency) : "",
                  caption: Tr.t("floor.average") }
            ]
            delegate: GlassPanel {
                id: cell
                required property var modelData
                objectName: "floorStat_" + modelData.key
                width: cells.cellWidth
                height: cellColumn.implicitHeight + 16
                radius: 18
                tintOpacity: 0.14
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.caption + ": " + modelData.value
                Column {
                    id: cellColumn
                    x: 12; y: 8
                    width: parent.width - 24
                    spacing: 2
                    KitText {
                        width: parent.width
                        text: cell.modelData.value
                        step: 5
                        font.weight: 700
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 11
                        wrapMode: Text.NoWrap
                        horizontalAlignment: Text.AlignLeft
                        Accessible.ignored: true
                    }
                    KitText {
                        width: parent.width
                        text: cell.modelData.caption
                        step: 12
                        maximumLineCount: 2
                        color: Theme.palette.textTertiary
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
