import QtQuick
import QtQuick.Controls
import Pelvo.Ui

// The kit's text button: primary, glass, ghost or danger; a pill on a pressable surface.
PressableSurface {
    id: button
    enum Variant { Primary, Glass, Ghost, Danger }
    property string text
    property string icon
    property int variant: GlassButton.Primary
    property bool expand: false
    property bool large: false
    // A step runs: a spinner in place of the icon; the caller also takes the action away.
    property bool busy: false
    readonly property bool onGlass: KitScope.onGlass
    readonly property color dangerBase: Theme.ensureContrast(Theme.errorRed, "#ffffff", 4.6)
    readonly property color baseColor: variant === GlassButton.Danger ? dangerBase : Theme.palette.accentFilled
    readonly property color contentColor: variant === GlassButton.Primary ? Theme.palette.onAccent
                                          : variant === GlassButton.Glass ? (onGlass ? Theme.palette.accentText : Theme.palette.text)
                                          : variant === GlassButton.Ghost ? Theme.palette.accentText : "#ffffff"

    label: text
    radius: 999
    pressedScale: 0.96
    implicitHeight: large ? 56 : 48
    readonly property real pad: large ? 24 : 18
    readonly property real iconRoom: icon !== "" || busy ? 28 : 0
    implicitWidth: labelText.implicitWidth + iconRoom + 2 * pad

    // Filled variants: the gradient pill with its coloured shadow.
    Rectangle {
        visible: button.variant === GlassButton.Primary || button.variant === GlassButton.Danger
        // A soft coloured shadow under the pill, kept inside the spread.
        x: 6; y: 5; width: parent.width - 12; height: parent.height - 2
        radius: height / 2
        color: Theme.alpha(button.variant === GlassButton.Danger ? Theme.errorRed : Theme.palette.accent, 0.35)
        opacity: 0.45
    }
    Rectangle {
        anchors.fill: parent
        visible: button.variant === GlassButton.Primary || button.variant === GlassButton.Danger
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.mix(button.baseColor, "#ffffff", 0.06) }
            GradientStop { position: 1; color: button.baseColor }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: button.variant === GlassButton.Glass && button.onGlass
        radius: height / 2
        color: Theme.glassTint
    }
    // The panel and the spinner are made only where they show: every other button would carry
    // them too, and a board or a floor holds many buttons.
    Loader {
        anchors.fill: parent
        active: button.variant === GlassButton.Glass && !button.onGlass
        sourceComponent: GlassPanel {
            radius: 999
            blurRadius: 12
            raised: true
        }
    }
    // Once made, the spinner stays (hidden) for the next step.
    property bool spun: false
    onBusyChanged: if (busy) spun = true

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Icon {
            visible: button.icon !== "" && !button.busy
            name: button.icon
            size: 20
            color: button.contentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Loader {
            active: button.busy || button.spun
            visible: button.busy
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: BusyIndicator {
                objectName: button.objectName !== "" ? button.objectName + "Spinner" : "glassButtonSpinner"
                running: button.busy
                width: 20
                height: 20
                padding: 0
                palette.dark: button.contentColor
                Accessible.name: button.text
            }
        }
        KitText {
            id: labelText
            text: button.text
            step: 12
            font.pixelSize: button.large ? 16 : 15
            color: button.contentColor
            maximumLineCount: 2
            horizontalAlignment: Text.AlignHCenter
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, button.width - 2 * button.pad - button.iconRoom))
        }
    }
}
