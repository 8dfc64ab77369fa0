import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The small lines under an update button: where the update opens, and that opening failed.
Column {
    id: hint
    objectName: "updateRouteHint"
    property bool browserRoute: false
    property bool failed: false
    property int alignment: Text.AlignLeft
    spacing: 0

    KitText {
        objectName: "updateBrowserHint"
        visible: hint.browserRoute
        width: hint.width
        topPadding: 8
        step: 11
        color: Theme.palette.textSecondary
        horizontalAlignment: hint.alignment
        text: Tr.t("remote.update_browser_hint")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    KitText {
        objectName: "updateFailedHint"
        visible: hint.failed
        width: hint.width
        topPadding: 8
        step: 11
        font.weight: 600
        color: Theme.errorOnSurfaces
        horizontalAlignment: hint.alignment
        text: Tr.t("remote.update_failed")
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
