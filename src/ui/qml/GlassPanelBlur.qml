import QtQuick
import Qt5Compat.GraphicalEffects
import Pelvo.Ui

// The blurred backdrop of a GlassPanel, in a file of its own: the effects module is loaded only
// by a panel that shows blur, not by every screen that uses the kit.
Item {
    id: effects
    required property Item panel

    BackdropTracker {
        id: tracker
        target: effects.panel
        backdrop: effects.panel.backdrop
    }
    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        sourceItem: effects.panel.backdrop
        sourceRect: tracker.rect
        visible: false
    }
    Item {
        id: blurred
        anchors.fill: parent
        visible: false
        FastBlur {
            anchors.fill: parent
            source: behind
            radius: effects.panel.appliedBlur * 2
        }
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: Math.min(effects.panel.radius, height / 2)
        visible: false
        antialiasing: true
    }
    OpacityMask {
        anchors.fill: parent
        source: blurred
        maskSource: mask
    }
}
