import QtQuick
import Pelvo.Ui

// The base of every tappable control: pressed and hover scale, focus ring, disabled look,
// Enter/Space, pointing-hand cursor. Without an action the surface is disabled.
PressableItem {
    id: surface
    property var action: null
    property var longPressAction: null
    property string label
    property real radius: 0
    property real pressedScale: 0.96
    property bool checkable: false
    property bool checked: false
    readonly property bool interactive: typeof action === "function" && enabled
    readonly property bool pressed: mouse.pressed && mouse.containsMouse && interactive
    readonly property bool hovered: mouse.containsMouse && interactive
    signal activated()

    // A surface without an action stays enabled as an item: rows such as a kitchen item carry
    // their own buttons and long-press areas, which a disabled parent would switch off too.
    activeFocusOnTab: interactive
    // Assistive tools hear a surface without an action disabled.
    actionable: interactive
    opacity: interactive ? 1 : 0.45
    Behavior on opacity { NumberAnimation { duration: 220 } }

    scale: !interactive || !Theme.animationsEnabled ? 1
           : pressed ? pressedScale : hovered ? 1.015 : 1
    Behavior on scale {
        NumberAnimation {
            duration: surface.pressed ? 120 : 220
            easing.type: Easing.BezierSpline
            easing.bezierCurve: surface.pressed ? Theme.pressCurve : Theme.springCurve
        }
    }

    function trigger() {
        if (!interactive)
            return
        // Desktop platforms ignore haptic requests; there is nothing to ask for here.
        activated()
        action()
    }

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.focusable: interactive
    Accessible.onPressAction: trigger()

    // Only the bare key activates: Ctrl+Enter and the like belong to the page's shortcuts.
    function activateKey(event) {
        if (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier | Qt.AltModifier)) {
            event.accepted = false
            return
        }
        trigger()
        event.accepted = true
    }
    Keys.onReturnPressed: event => activateKey(event)
    Keys.onEnterPressed: event => activateKey(event)
    Keys.onSpacePressed: event => activateKey(event)

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: surface.interactive
        hoverEnabled: true
        cursorShape: surface.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: surface.trigger()
        onPressAndHold: mouseEvent => {
            if (typeof surface.longPressAction === "function")
                surface.longPressAction()
            else
                mouseEvent.accepted = false
        }
    }

    Rectangle {
        z: 100
        anchors.fill: parent
        radius: Math.min(surface.radius, height / 2)
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.accent
        visible: surface.activeFocus
    }
}
