import QtQuick
import Pelvo.Ui

// A settings-style row: icon tile, title, optional value, trailing control or chevron.
PressableSurface {
    id: row
    property string icon
    property string title
    property string value
    property color tileColor: "transparent"
    property bool chevron: true
    property bool danger: false
    property Item trailing: null

    label: value !== "" ? title + ", " + value : title
    radius: 24
    pressedScale: 0.99
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(56, titleText.implicitHeight + 16)
    implicitWidth: 320

    Rectangle {
        id: tile
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 30; height: 30; radius: 8
        color: row.danger ? Theme.errorRed : (row.tileColor.a > 0 ? row.tileColor : Theme.palette.accentFilled)
        Icon { anchors.centerIn: parent; name: row.icon; size: 18; color: "#ffffff" }
    }
    KitText {
        id: titleText
        objectName: "listRowTitle"
        anchors.left: tile.right
        anchors.leftMargin: 14
        anchors.right: valueText.visible ? valueText.left : end.left
        anchors.rightMargin: valueText.visible ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        font.weight: 500
        color: row.danger ? Theme.errorOnSurfaces : Theme.palette.text
    }
    KitText {
        id: valueText
        visible: row.value !== ""
        anchors.right: end.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, 160)
        text: row.value
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        horizontalAlignment: Text.AlignRight
        color: Theme.palette.textSecondary
    }
    Item {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool showChevron: row.trailing === null && row.chevron && typeof row.action === "function" && !row.danger
        width: row.trailing ? row.trailing.implicitWidth + 8 : showChevron ? 26 : 0
        height: 22
        Icon {
            objectName: "rowChevron"
            visible: end.showChevron
            anchors.right: parent.right
            name: row.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
            size: 22
            color: Theme.palette.textSecondary
            opacity: 0.6
        }
        Component.onCompleted: if (row.trailing) { row.trailing.parent = end; row.trailing.anchors.right = end.right; row.trailing.anchors.verticalCenter = end.verticalCenter }
    }
}
