import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A row with its share of a total: label, sublabel, value and percent over a thin bar.
Item {
    id: bar
    // {label, sublabel, value, percent, fill, colour}
    property var row: ({})
    width: parent ? parent.width : 200
    implicitHeight: top.height + 4 + 5 + 8
    Accessible.role: Accessible.StaticText
    Accessible.name: row.label + " " + row.value + " " + Tr.t("reports.percent", { n: row.percent })

    Item {
        id: top
        y: 4
        width: parent.width
        height: Math.max(labels.implicitHeight, valueText.implicitHeight)
        KitText {
            id: labels
            anchors.left: parent.left
            anchors.right: valueText.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: bar.row.sublabel ? bar.row.label + "  " + bar.row.sublabel : bar.row.label
            maximumLineCount: 2
            step: 10
        }
        KitText {
            id: valueText
            anchors.right: percentText.left
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.NoWrap
            text: bar.row.value
            step: 9
            font.weight: Font.DemiBold
        }
        KitText {
            id: percentText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.NoWrap
            text: Tr.t("reports.percent", { n: bar.row.percent })
            step: 12
            color: Theme.palette.textSecondary
        }
    }
    Rectangle {
        y: top.y + top.height + 4
        width: parent.width
        height: 5
        radius: 3
        color: Theme.palette.divider
        Rectangle {
            x: LayoutMirroring.enabled ? parent.width - width : 0
            width: parent.width * (bar.row.fill || 0)
            height: parent.height
            radius: 3
            color: bar.row.colour ? bar.row.colour : Theme.palette.accentFilled
        }
    }
}
