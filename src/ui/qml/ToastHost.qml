import QtQuick
import Pelvo.Ui

// The window's toast: floats above the bottom (or above a screen's bottom bar).
Item {
    id: host
    objectName: "toastHost"
    anchors.fill: parent
    z: 1000

    GlassPanel {
        id: toast
        objectName: "toast"
        visible: opacity > 0
        opacity: Toasts.shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.fadeDuration } }
        readonly property bool lifted: Toasts.bottomBarHeight > 0
        readonly property real preferredWidth: lifted ? host.width - 32 : Math.min(560, host.width - 32)
        readonly property real bottomMargin: lifted ? Toasts.bottomBarHeight + 12 : 24
        // Clear of what the page keeps free (pinned actions, a payment column): placed again when
        // a toast shows, the window resizes or such an area moves, on the next turn so that the
        // text's new wrapping never feeds back into the same pass.
        property rect place: Qt.rect((host.width - preferredWidth) / 2, host.height - bottomMargin - height, preferredWidth, height)
        function relayout() {
            place = Toasts.placement(host, preferredWidth, height, bottomMargin)
        }
        readonly property var relayoutKey: [Toasts.serial, Toasts.avoidRevision, host.width, host.height, preferredWidth, bottomMargin, row.implicitHeight]
        onRelayoutKeyChanged: relayoutLater.restart()
        Timer { id: relayoutLater; interval: 0; onTriggered: toast.relayout() }
        width: place.width
        x: place.x
        y: place.y
        height: row.implicitHeight + 24
        radius: 18
        padding: 0
        blurRadius: 24
        blur: true
        strong: true
        raised: true
        backdrop: Backdrops.content
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Toasts.message

        Row {
            id: row
            x: 16; y: 12
            width: toast.width - 32
            spacing: 12
            Icon {
                objectName: "toastMark"
                name: Toasts.isError ? "error_outline" : "check_circle_outline"
                color: Toasts.isError ? Theme.errorOnSurfaces : Theme.successOnSurfaces
                anchors.verticalCenter: parent.verticalCenter
            }
            KitText {
                objectName: "toastMessage"
                width: parent.width - 34
                text: Toasts.message
                step: 10
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
