import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Above the signed-in content while the company's deletion is scheduled, for the owner only:
// the due date and a way to cancel it. It takes no space otherwise.
Item {
    id: banner
    objectName: "companyDeletionBanner"
    readonly property var model: AppContainer.companyDeletionBanner
    readonly property bool shown: model ? model.shown : false
    readonly property color red: Theme.errorOnSurfaces

    implicitHeight: shown ? column.implicitHeight + 16 : 0
    Behavior on implicitHeight { NumberAnimation { duration: Theme.fadeDuration; easing.type: Easing.OutCubic } }
    height: implicitHeight
    clip: true
    visible: height > 0
    Accessible.role: Accessible.AlertMessage
    Accessible.name: shown ? message.text : ""
    Accessible.ignored: !shown

    Connections {
        target: banner.model
        function onToastRequested(text, isError) { Kit.showToast(banner, text, isError) }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.alpha(Theme.errorRed, 0.14)
    }
    Column {
        id: column
        x: 16
        y: 8
        width: banner.width - 32
        spacing: 4
        Row {
            width: parent.width
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "event_busy"
                size: 20
                color: banner.red
            }
            KitText {
                id: message
                objectName: "companyDeletionBannerText"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 28
                step: 11
                color: Theme.palette.text
                text: banner.shown ? Tr.t("company_delete.banner", { date: Tr.longDate(banner.model.dueAt) }) : ""
            }
        }
        GlassButton {
            objectName: "companyDeletionCancel"
            anchors.right: parent.right
            variant: GlassButton.Glass
            text: Tr.t("company_delete.cancel")
            enabled: banner.model && !banner.model.busy
            action: () => banner.model.onRestoreCompanyPressed()
        }
    }
}
