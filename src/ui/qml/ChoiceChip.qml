import QtQuick
import Pelvo.Ui

// A selectable chip with an optional icon and count.
PressableSurface {
    id: chip
    property string text
    property bool selected: false
    property string icon
    property var count: undefined
    readonly property bool onGlass: KitScope.onGlass
    readonly property color textColor: selected ? Theme.palette.onAccent : Theme.palette.text

    label: text
    radius: 999
    checkable: true
    checked: selected
    implicitHeight: row.implicitHeight + 22
    implicitWidth: row.implicitWidth + 32

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.palette.accentFilled
        opacity: chip.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.alpha(Theme.palette.text, 0.07)
        opacity: !chip.selected && chip.onGlass ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
    }
    GlassPanel {
        anchors.fill: parent
        radius: 999
        blurRadius: 12
        opacity: !chip.selected && !chip.onGlass ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            visible: chip.icon !== ""
            name: chip.icon
            size: 18
            color: chip.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
        KitText {
            text: chip.text
            step: 12
            color: chip.textColor
            wrapMode: Text.NoWrap
            anchors.verticalCenter: parent.verticalCenter
        }
        KitText {
            objectName: "chipCount"
            visible: chip.count !== undefined && chip.count !== null
            text: visible ? String(chip.count) : ""
            step: 12
            wrapMode: Text.NoWrap
            color: chip.selected ? Theme.alpha(Theme.palette.onAccent, 0.75) : Theme.palette.textTertiary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
