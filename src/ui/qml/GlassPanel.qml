import QtQuick
import Pelvo.Ui

// A frosted panel: fill by glass quality, sheen, gradient border, optional backdrop blur and shadows.
Item {
    id: panel
    property real radius: 24
    property real padding: 0
    property real blurRadius: 24
    property bool blur: false
    property bool strong: false
    property color tint: "transparent"
    property real tintOpacity: 0.14
    property bool raised: false
    property Item backdrop: Backdrops.ambient
    // The backdrop is an AmbientBackground straight under the panel, with nothing between, and
    // nothing inside the panel reaches its border line: an unblurred panel then draws its fill and
    // border with its piece of that background in one opaque pass (the look is the same).
    property bool liesOnBackdrop: false
    readonly property int quality: Glass.panelQuality
    // Whether this panel can show its backdrop at all: glass on, something to show, a renderer
    // with shaders and a size.
    readonly property bool backdropUsable: quality !== Glass.Solid && backdrop !== null
                                           && GraphicsInfo.api !== GraphicsInfo.Software && width > 0 && height > 0
    readonly property bool blurring: blur && backdropUsable
    readonly property bool pieceDrawsPanel: liesOnBackdrop && !blur && backdropUsable
    readonly property real appliedBlur: quality === Glass.Reduced ? blurRadius / 2 : blurRadius
    readonly property color baseFill: quality === Glass.Solid ? Theme.palette.surface
                                      : (quality === Glass.Reduced || strong) ? Theme.palette.glassStrong
                                      : Theme.palette.glassFill
    readonly property color fill: tint.a > 0 ? Theme.over(Theme.alpha(tint, tintOpacity), baseFill) : baseFill
    readonly property color sheenTop: Theme.over(Theme.alpha(Theme.palette.glassBorder, Theme.dark ? 0.05 : 0.22), fill)
    readonly property real sheenEnd: 0.55
    default property alias content: inner.data

    implicitWidth: (inner.children.length > 0 ? inner.children[0].implicitWidth : 0) + 2 * padding
    implicitHeight: (inner.children.length > 0 ? inner.children[0].implicitHeight : 0) + 2 * padding

    // Large shadow (raised, blur on, not solid), then the small one.
    Loader {
        objectName: "glassPanelGlow"
        x: 6; y: 12
        width: parent.width - 12; height: parent.height - 12
        active: panel.visible && panel.raised && panel.blur && panel.quality !== Glass.Solid
                && GraphicsInfo.api !== GraphicsInfo.Software
        Component.onCompleted: setSource(Qt.resolvedUrl("GlassPanelGlow.qml"), { panel: panel })
    }
    Rectangle {
        visible: panel.raised
        y: 1
        width: parent.width; height: parent.height
        radius: Math.min(panel.radius, height / 2)
        color: Theme.alpha(Theme.palette.shadow, Theme.palette.shadow.a * 0.35)
    }

    Loader {
        objectName: "glassPanelBlur"
        anchors.fill: parent
        // A hidden panel (the toast between messages) holds no effects. A piece that draws the
        // panel is kept while hidden: tiles of a long floor hide and show as it scrolls.
        active: panel.pieceDrawsPanel || (panel.blurring && panel.visible)
        // Over the still ambient background a piece of its one blurred copy does; over moving
        // content (sheets, toasts, bars) the backdrop is captured and blurred live.
        readonly property bool overAmbient: panel.pieceDrawsPanel || panel.backdrop === Backdrops.ambient
        function pick() {
            setSource(Qt.resolvedUrl(overAmbient ? "GlassPanelAmbient.qml" : "GlassPanelBlur.qml"), { panel: panel })
        }
        onOverAmbientChanged: pick()
        Component.onCompleted: pick()
    }

    Rectangle {
        visible: !panel.pieceDrawsPanel
        anchors.fill: parent
        radius: Math.min(panel.radius, height / 2)
        antialiasing: true
        color: panel.fill
        gradient: panel.quality === Glass.Solid ? null : sheen
        Gradient {
            id: sheen
            GradientStop { position: 0; color: panel.sheenTop }
            GradientStop { position: panel.sheenEnd; color: panel.fill }
        }
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: panel.padding
    }

    GlassBorder {
        visible: !panel.pieceDrawsPanel
        anchors.fill: parent
        radius: Math.min(panel.radius, height / 2)
        topColor: Theme.palette.glassBorder
        bottomColor: Theme.palette.glassHighlight
    }
}
