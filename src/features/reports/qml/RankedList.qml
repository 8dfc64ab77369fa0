pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Rows of name, detail, quantity and amount with rules between them; only the empty text when
// there are none.
GlassPanel {
    id: list
    property var rows: []
    property string emptyText
    property string namePrefix: "rankedRow"
    radius: 24
    tintOpacity: 0.14
    raised: true
    implicitHeight: rows.length > 0 ? column.implicitHeight + 16 : empty.implicitHeight + 24
    Accessible.role: Accessible.List

    KitText {
        id: empty
        objectName: list.namePrefix + "_empty"
        visible: list.rows.length === 0
        x: 12
        y: 12
        width: list.width - 24
        text: list.emptyText
        step: 10
        color: Theme.palette.textSecondary
    }
    Column {
        id: column
        x: 16
        y: 8
        width: list.width - 32
        visible: list.rows.length > 0
        Repeater {
            model: list.rows
            Column {
                id: entry
                required property var modelData
                required property int index
                width: column.width
                Rectangle {
                    visible: entry.index > 0
                    width: parent.width
                    height: 1
                    color: Theme.palette.divider
                }
                Item {
                    objectName: list.namePrefix + "_" + entry.index
                    width: parent.width
                    height: Math.max(names.implicitHeight, amountText.implicitHeight) + 24
                    Accessible.role: Accessible.ListItem
                    Accessible.name: entry.modelData.name + " " + entry.modelData.quantity + " " + entry.modelData.amount
                    Column {
                        id: names
                        anchors.left: parent.left
                        anchors.right: quantityText.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        KitText {
                            width: parent.width
                            text: entry.modelData.name
                            maximumLineCount: 2
                            step: 9
                            font.weight: Font.DemiBold
                        }
                        KitText {
                            visible: !!entry.modelData.detail
                            width: parent.width
                            text: entry.modelData.detail || ""
                            step: 12
                            color: Theme.palette.textSecondary
                        }
                    }
                    KitText {
                        id: quantityText
                        anchors.right: amountText.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.NoWrap
                        text: entry.modelData.quantity
                        step: 12
                    }
                    KitText {
                        id: amountText
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(84, implicitWidth)
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.NoWrap
                        text: entry.modelData.amount
                        step: 9
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
