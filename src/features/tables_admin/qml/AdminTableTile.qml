import QtQuick
import Pelvo.Core
import Pelvo.Ui

// One table of the administration list: status square, name, status and seats, QR and delete.
PressableSurface {
    id: tile
    property string tableId
    property string name
    property string statusKind
    property string statusText
    property string seatsText
    property bool qrShown: true
    property var qrAction: null
    property var deleteAction: null
    readonly property color statusColor: statusKind === "inactive" ? Theme.palette.textSecondary
                                         : statusKind === "free" ? Theme.successOnSurfaces : Theme.palette.accentText
    readonly property color fillColor: statusKind === "inactive" ? Theme.palette.textSecondary
                                       : statusKind === "free" ? Theme.successGreen : Theme.palette.accent

    height: Math.max(60, column.implicitHeight + 20)
    radius: 24
    pressedScale: 0.99
    Accessible.role: Accessible.Button

    Rectangle {
        id: square
        objectName: "tableStatusSquare"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 30; height: 30; radius: 8
        color: Theme.alpha(tile.fillColor, 0.16)
        Icon { anchors.centerIn: parent; name: "table_restaurant"; size: 18; color: tile.statusColor }
    }
    Column {
        id: column
        anchors.left: square.right
        anchors.leftMargin: 14
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        KitText {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: tile.name
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
        Row {
            anchors.left: parent.left
            spacing: 10
            Row {
                objectName: "statusLegend"
                spacing: 6
                Rectangle { width: 8; height: 8; radius: 4; color: tile.statusColor; anchors.verticalCenter: parent.verticalCenter }
                KitText { text: tile.statusText; step: 12; color: tile.statusColor; font.weight: Font.DemiBold }
            }
            KitText { visible: tile.seatsText !== ""; text: tile.seatsText; step: 12; color: Theme.palette.textSecondary }
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        IconSquareButton {
            objectName: "tableQr_" + tile.tableId
            visible: tile.qrShown
            icon: "qr_code_2"
            size: 48
            tooltip: Tr.t("tables_admin.qr", { name: tile.name })
            Accessible.name: Tr.t("tables_admin.qr", { name: tile.name })
            Accessible.role: Accessible.Button
            action: tile.qrAction
        }
        IconSquareButton {
            objectName: "tableDelete_" + tile.tableId
            icon: "delete"
            size: 48
            tooltip: Tr.t("tables_admin.delete_named", { name: tile.name })
            Accessible.name: Tr.t("tables_admin.delete_named", { name: tile.name })
            Accessible.role: Accessible.Button
            action: tile.deleteAction
        }
    }
}
