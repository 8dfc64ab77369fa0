import QtQuick
import Pelvo.Ui

// The pick-one list of showOptionSheet.
GlassPanel {
    id: list
    property var options: []
    property var current: undefined
    property var sheet: null
    radius: 24
    implicitHeight: column.implicitHeight
    width: parent ? parent.width : 300

    Column {
        id: column
        width: parent.width
        Repeater {
            model: list.options
            Column {
                required property var modelData
                required property int index
                width: column.width
                Rectangle {
                    visible: index > 0
                    x: 16
                    width: parent.width - 16
                    height: 1
                    color: Theme.palette.divider
                }
                PressableSurface {
                    objectName: "option_" + index
                    width: parent.width
                    height: Math.max(52, optionLabel.implicitHeight + 16)
                    radius: 24
                    pressedScale: 0.99
                    label: modelData.label
                    checkable: true
                    checked: modelData.value === list.current
                    action: () => { if (list.sheet) list.sheet.done(modelData.value) }
                    KitText {
                        id: optionLabel
                        anchors.left: parent.left
                        anchors.right: check.left
                        anchors.leftMargin: 16
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                    }
                    Icon {
                        id: check
                        objectName: "optionCheck"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: modelData.value === list.current
                        width: visible ? implicitWidth : 0
                        name: "check"
                        size: 22
                        color: Theme.palette.accent
                    }
                }
            }
        }
    }
}
