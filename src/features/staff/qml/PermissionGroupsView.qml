pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Ui

// The sixteen permissions by group as switch rows. The view keeps nothing: `groups` comes from
// the view-model, and a tap reports the permission through `toggle`.
Column {
    id: view
    property var groups: []
    property var toggle: null
    spacing: 16

    Repeater {
        model: view.groups
        Column {
            id: group
            required property var modelData
            width: view.width
            spacing: 4
            KitText {
                width: parent.width
                text: group.modelData.heading
                step: 13
                font.weight: 600
                color: Theme.palette.textSecondary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: group.modelData.rows
                PressableSurface {
                    id: row
                    required property var modelData
                    objectName: "perm_" + modelData.key
                    width: group.width
                    implicitHeight: Math.max(56, texts.implicitHeight + 16)
                    radius: 16
                    pressedScale: 0.99
                    label: modelData.label
                    checkable: true
                    checked: modelData.on
                    // Inactive rows keep their full colour: an implied permission shows on.
                    opacity: 1
                    action: modelData.interactive && typeof view.toggle === "function"
                            ? () => view.toggle(row.modelData.permission) : null
                    Accessible.role: Accessible.CheckBox
                    Accessible.description: modelData.hint
                    Column {
                        id: texts
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.right: toggleSwitch.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        KitText { width: parent.width; text: row.modelData.label; font.weight: 500 }
                        KitText {
                            objectName: "permHint"
                            width: parent.width
                            text: row.modelData.hint
                            step: 12
                            color: Theme.palette.textSecondary
                        }
                    }
                    Switch {
                        id: toggleSwitch
                        objectName: "permSwitch_" + row.modelData.key
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        checked: row.modelData.on
                        enabled: row.modelData.interactive
                        focusPolicy: Qt.NoFocus
                        Accessible.name: row.modelData.label
                        // The row is the one control; the switch mirrors it and passes taps on.
                        onToggled: {
                            checked = Qt.binding(() => row.modelData.on)
                            row.trigger()
                        }
                    }
                }
            }
        }
    }
}
