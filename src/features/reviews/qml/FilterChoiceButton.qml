import QtQuick
import Pelvo.Ui

// A pill naming one filter and its value; the whole pill opens the filter's picker.
PressableSurface {
    id: pill
    property string icon
    property string labelText
    property string valueText
    // Icons, gaps and insets around the two texts.
    readonly property real chrome: 16 + 18 + 6 + 6 + 18 + 16
    readonly property real room: Math.max(0, width - chrome)
    radius: height / 2
    pressedScale: 0.97
    implicitHeight: 48
    implicitWidth: Math.min(chrome + labelItem.implicitWidth + valueItem.implicitWidth, 360)
    label: labelText + ", " + valueText

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Theme.alpha(Theme.palette.text, 0.06)
        border.color: Theme.palette.divider
        border.width: 1
    }
    Icon {
        id: leadIcon
        name: pill.icon
        size: 18
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 16
    }
    KitText {
        id: labelItem
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: leadIcon.right
        anchors.leftMargin: 6
        step: 10
        text: pill.labelText + ": "
        color: Theme.palette.textSecondary
        wrapMode: Text.NoWrap
        width: Math.min(implicitWidth, Math.max(pill.room / 2, pill.room - valueItem.implicitWidth))
    }
    KitText {
        id: valueItem
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: labelItem.right
        step: 10
        text: pill.valueText
        font.weight: Font.DemiBold
        wrapMode: Text.NoWrap
        width: Math.min(implicitWidth, pill.room - labelItem.width)
    }
    Icon {
        name: "expand_more"
        size: 18
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: valueItem.right
        anchors.leftMargin: 6
    }
}
