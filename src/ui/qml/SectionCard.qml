pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Ui

// A titled glass card of rows with inset dividers and an optional footnote.
Column {
    id: card
    property string heading
    property string footnote
    default property alias rows: rowsColumn.data
    spacing: 0

    KitText {
        visible: card.heading !== ""
        // Paddings do not mirror: the inset goes to the side the text starts from.
        leftPadding: LayoutMirroring.enabled ? 0 : 16
        rightPadding: LayoutMirroring.enabled ? 16 : 0
        bottomPadding: 8
        width: parent.width
        text: card.heading.toUpperCase()
        step: 13
        font.weight: 600
        color: Theme.palette.textSecondary
        Accessible.role: Accessible.Heading
        Accessible.name: card.heading
    }
    GlassPanel {
        width: parent.width
        height: rowsColumn.implicitHeight
        radius: 24
        raised: true
        Column {
            id: rowsColumn
            width: parent.width
        }
        // Dividers between rows, after the icon tiles.
        Repeater {
            model: Math.max(0, rowsColumn.visibleChildren.length - 1)
            Rectangle {
                required property int index
                anchors.left: parent.left
                anchors.leftMargin: 60
                anchors.right: parent.right
                y: rowsColumn.visibleChildren[index + 1] ? rowsColumn.visibleChildren[index + 1].y : 0
                height: 1
                color: Theme.palette.divider
            }
        }
    }
    KitText {
        visible: card.footnote !== ""
        width: parent.width
        leftPadding: 16; rightPadding: 16; topPadding: 8
        text: card.footnote
        step: 11
        color: Theme.palette.textSecondary
    }
}
