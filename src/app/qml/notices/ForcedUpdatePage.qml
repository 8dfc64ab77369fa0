import QtQuick
import Pelvo.Core
import Pelvo.App
import Pelvo.Ui

// Replaces the whole app while the service requires an update; there is no way past it.
FullPageNotice {
    id: page
    objectName: "forcedUpdatePage"
    property NoticeCenter center: null
    readonly property var update: center ? center.update : ({})

    icon: "system_update"
    title: Tr.t("remote.update_title")
    body: page.update.message ? page.update.message : Tr.t("remote.update_body")
    Accessible.role: Accessible.Pane
    Accessible.name: title

    UpdateAction { id: action }

    Column {
        width: parent.width
        spacing: 0
        GlassButton {
            objectName: "forcedUpdateButton"
            anchors.horizontalCenter: parent.horizontalCenter
            variant: GlassButton.Primary
            text: Tr.t("remote.update_action")
            icon: "open_in_new"
            action: page.center && page.center.updateLinkAvailable && !action.busy
                    ? () => action.run(page.center) : null
        }
        UpdateRouteHint {
            width: parent.width
            alignment: Text.AlignHCenter
            browserRoute: page.center ? page.center.updateLinkAvailable : false
            failed: action.failed
        }
    }
}
