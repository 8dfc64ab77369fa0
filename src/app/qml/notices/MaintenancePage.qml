import QtQuick
import Pelvo.Core
import Pelvo.App
import Pelvo.Ui

// Shown while the service is in maintenance; it leaves once a fetched configuration says so.
FullPageNotice {
    id: page
    objectName: "maintenancePage"
    property string message: ""

    icon: "construction"
    title: Tr.t("remote.maintenance_title")
    body: page.message !== "" ? page.message : Tr.t("remote.maintenance_body")
    Accessible.role: Accessible.Pane
    Accessible.name: title

    GlassButton {
        objectName: "maintenanceRetryButton"
        anchors.horizontalCenter: parent.horizontalCenter
        variant: GlassButton.Glass
        icon: "refresh"
        text: Tr.t("remote.retry")
        busy: AppNotices.retrying
        action: AppNotices.retrying ? null : () => AppNotices.refresh()
    }
}
