import QtQuick
import QtQuick.Controls
import Pelvo.Ui

// One switch with a title and a hint; the row is the control and the switch mirrors it.
PressableSurface {
    id: row
    property string key
    property string icon
    property string title
    property string subtitle
    property bool value: false
    property var change: null

    objectName: "settingsRow_" + key
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(56, texts.implicitHeight + 16)
    radius: 16
    pressedScale: 0.99
    label: title
    checkable: true
    checked: value
    opacity: enabled ? 1 : 0.5
    action: typeof change === "function" ? () => row.change(!row.value) : null
    Accessible.role: Accessible.CheckBox
    Accessible.description: subtitle

    Item {
        id: lead
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        visible: row.icon !== ""
        width: visible ? 24 : 0
        height: 24
        Icon {
            anchors.centerIn: parent
            name: row.icon
            size: 22
            color: Theme.palette.accentText
        }
    }
    Column {
        id: texts
        anchors.left: lead.right
        anchors.leftMargin: lead.visible ? 12 : 4
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        topPadding: 8
        bottomPadding: 8
        KitText { width: parent.width; text: row.title; font.weight: 600 }
        KitText { width: parent.width; text: row.subtitle; step: 12; color: Theme.palette.textSecondary }
    }
    Switch {
        id: toggle
        objectName: row.key
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: row.value
        enabled: row.enabled
        focusPolicy: Qt.NoFocus
        Accessible.name: row.title
        onToggled: {
            checked = Qt.binding(() => row.value)
            row.trigger()
        }
    }
}
