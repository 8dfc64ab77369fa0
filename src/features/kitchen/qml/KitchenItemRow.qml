// Without "pragma ComponentBehavior: Bound": a loader cannot make a bound inline component in Qt 6.4.
import QtQuick
import QtQuick.Layouts
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Kitchen

// One item of a ticket: quantity, name, tags and notes; its status chip, undo and dismiss.
PressableSurface {
    id: row
    required property var item
    required property KitchenBoard board
    readonly property string statusLabel: Tr.t(item.statusKey)
    readonly property color statusTone: {
        Theme.palette
        return item.statusColor === "" ? Theme.palette.textSecondary : Theme.onSurfaces(item.statusColor)
    }
    readonly property color amberTone: { Theme.palette; return Theme.onSurfaces("#F2A93B") }
    readonly property color barTone: { Theme.palette; return Theme.onSurfaces("#3E7BFA") }

    objectName: "kitchenItem_" + item.id
    label: item.quantity + " " + item.name + ", " + statusLabel
    Accessible.role: Accessible.Button
    Accessible.name: label
    radius: 12
    pressedScale: 0.98
    action: item.canAdvance && !item.cancelled ? () => row.board.advance(row.item.id) : null
    longPressAction: item.canUndo ? () => row.board.undo(row.item.id) : null
    // A row without a tap still reads at full strength.
    opacity: 1
    implicitHeight: layout.implicitHeight + 8

    // A ready item takes no tap, but a long press still steps it back.
    MouseArea {
        objectName: "itemLongPress"
        anchors.fill: parent
        enabled: !row.interactive && row.item.canUndo
        onPressAndHold: row.board.undo(row.item.id)
    }

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        KitText {
            objectName: "itemQuantity"
            Layout.alignment: Qt.AlignTop
            text: row.item.quantity
            font.weight: Font.ExtraBold
            font.strikeout: row.item.cancelled
            wrapMode: Text.NoWrap
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            KitText {
                objectName: "itemName"
                width: parent.width
                text: row.item.name
                font.strikeout: row.item.cancelled
                color: row.item.cancelled ? Theme.palette.textSecondary : Theme.palette.text
            }
            // Made only for a bar item.
            Loader {
                active: row.item.barTag
                visible: active
                sourceComponent: Rectangle {
                    objectName: "itemBarTag"
                    width: barRow.implicitWidth + 14
                    height: 22
                    radius: 11
                    color: Theme.alpha("#3E7BFA", 0.16)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: Tr.t("kitchen.station_bar")
                    Row {
                        id: barRow
                        anchors.centerIn: parent
                        spacing: 3
                        Icon { name: "local_bar"; size: 14; color: row.barTone; anchors.verticalCenter: parent.verticalCenter }
                        KitText { step: 13; text: Tr.t("kitchen.station_bar"); color: row.barTone; wrapMode: Text.NoWrap }
                    }
                }
            }
            KitText {
                objectName: "itemNote"
                visible: row.item.note !== ""
                width: parent.width
                step: 12
                font.weight: Font.DemiBold
                color: row.amberTone
                text: row.item.note
            }
            KitText {
                objectName: "itemCancelReason"
                visible: row.item.cancelled && row.item.cancelReason !== ""
                width: parent.width
                step: 12
                color: Theme.errorOnSurfaces
                text: row.item.cancelReason
            }
        }
        // The undo and dismiss buttons are made only for the items that offer them.
        Loader {
            active: row.item.canUndo
            visible: active
            sourceComponent: IconSquareButton {
                objectName: "itemUndo"
                size: 36
                // The arrow turns back against the way the page reads.
                icon: LayoutMirroring.enabled ? "redo" : "undo"
                tooltip: Tr.t("kitchen.undo", {name: row.item.name})
                Accessible.role: Accessible.Button
                Accessible.name: tooltip
                action: () => row.board.undo(row.item.id)
            }
        }
        Loader {
            active: row.item.cancelled
            visible: active
            sourceComponent: GlassButton {
                objectName: "itemDismiss"
                variant: GlassButton.Ghost
                text: Tr.t("kitchen.dismiss")
                Accessible.role: Accessible.Button
                Accessible.name: text
                action: () => row.board.advance(row.item.id)
            }
        }
        Row {
            objectName: "itemStatus"
            visible: !row.item.cancelled
            Layout.maximumWidth: 120
            spacing: 4
            Accessible.role: Accessible.StaticText
            Accessible.name: row.statusLabel
            Icon { name: row.item.statusIcon; size: 18; color: row.statusTone; anchors.verticalCenter: parent.verticalCenter }
            KitText {
                width: Math.min(implicitWidth, 96)
                step: 12
                font.weight: Font.DemiBold
                text: row.statusLabel
                color: row.statusTone
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
            }
        }
    }
}
