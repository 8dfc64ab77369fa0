pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Ui

// The pick-one list of showOptionSheet.
Item {
    id: list
    property var options: []
    property var current: undefined
    property var sheet: null
    // Rows are at least 52 high with 1-pixel dividers between them.
    implicitHeight: Math.max(column.implicitHeight, options.length * 53 - 1)
    width: parent ? parent.width : 300

    GlassPanel { anchors.fill: parent; radius: 24 }

    Column {
        id: column
        width: parent.width
        Repeater {
            model: list.options
            Column {
                id: option
                required property var modelData
                required property int index
                width: column.width
                Rectangle {
                    visible: option.index > 0
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: parent.right
                    height: 1
                    color: Theme.palette.divider
                }
                PressableSurface {
                    objectName: "option_" + option.index
                    width: parent.width
                    height: Math.max(52, optionLabel.implicitHeight + 16)
                    radius: 24
                    pressedScale: 0.99
                    label: option.modelData.label
                    checkable: true
                    checked: option.modelData.value === list.current
                    action: () => { if (list.sheet) list.sheet.done(option.modelData.value) }
                    KitText {
                        id: optionLabel
                        anchors.left: parent.left
                        anchors.right: check.visible ? check.left : parent.right
                        anchors.leftMargin: 16
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.label
                    }
                    Icon {
                        id: check
                        objectName: "optionCheck"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: option.modelData.value === list.current
                        name: "check"
                        size: 22
                        color: Theme.palette.accent
                    }
                }
            }
        }
    }
}
