import QtQuick
import QtQuick.Controls
import Pelvo.Ui

// A square icon button with a tooltip.
PressableSurface {
    id: button
    property string icon
    property string tooltip
    property real size: 48
    property color iconColor: onGlass ? Theme.palette.accentText : Theme.palette.text
    property color background: "transparent"
    readonly property bool onGlass: KitScope.onGlass

    label: tooltip
    radius: size
    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        visible: button.onGlass || button.background.a > 0
        radius: width / 2
        color: button.background.a > 0 ? button.background : Theme.glassTint
    }
    GlassPanel {
        anchors.fill: parent
        visible: !button.onGlass && button.background.a === 0
        radius: button.size
        blurRadius: 12
    }
    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: 22
        color: button.iconColor
    }
    // Labels can come from the server (a category name): the tip shows them as plain text. It
    // is made only while the pointer is over the button: screens have many of these.
    Loader {
        objectName: "tipLoader"
        anchors.fill: parent
        active: button.hovered && button.tooltip !== ""
        sourceComponent: ToolTip {
            objectName: "iconButtonTip"
            visible: true
            delay: 600
            contentItem: KitText { step: 12; text: button.tooltip; wrapMode: Text.NoWrap }
        }
    }
}
