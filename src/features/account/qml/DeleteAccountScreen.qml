import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Account

// Deleting one's own account: what goes and what stays, the password (and code), a confirmation.
Item {
    id: screen
    objectName: "deleteAccountScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("account_delete.title")

    DeleteAccountViewModel {
        id: vm
        onCompanyPageNeeded: {
            Navigator.pop()
            Navigator.push("DeleteCompanyRoute")
        }
    }
    readonly property var status: vm.status
    readonly property bool ready: !vm.statusNeeded || (status && status.hasData)

    function askDelete() {
        if (!vm.canSubmit)
            return
        Kit.confirmDestructive(screen, Tr.t("account_delete.submit"), Tr.t("account_delete.confirm_title"),
                               Tr.t("account_delete.confirm_body")).then(ok => {
            if (ok === true)
                vm.deleteAccount()
        })
    }

    PageScaffold {
        anchors.fill: parent
        title: Tr.t("account_delete.title")
        leading: BackButton { objectName: "deleteAccountBack"; action: () => Navigator.pop() }

        Item {
            visible: !screen.ready && screen.status !== null && screen.status.loading
            width: parent.width
            height: visible ? 160 : 0
            BusyIndicator { anchors.centerIn: parent; running: parent.visible; Accessible.name: Tr.t("common.loading") }
        }
        StateMessage {
            objectName: "deleteAccountStatusError"
            visible: !screen.ready && screen.status !== null && screen.status.status === HolderStatus.error
            width: parent.width
            height: visible ? implicitHeight : 0
            icon: "cloud_off"
            title: screen.status && screen.status.errorMessage !== "" ? screen.status.errorMessage : Tr.t("errors.generic")
            actionLabel: Tr.t("common.retry")
            action: () => vm.retryStatus()
        }
        NarrowPageBody {
            visible: screen.ready
            ConsequenceGroup {
                ConsequenceRow {
                    icon: "person_remove"; tone: Theme.errorOnSurfaces
                    title: Tr.t("account_delete.deleted_title"); body: Tr.t("account_delete.deleted_body")
                }
                ConsequenceRow {
                    icon: "receipt_long"; tone: "#3E7BFA"
                    title: Tr.t("account_delete.kept_title"); body: Tr.t("account_delete.kept_body")
                }
            }
            Item { width: 1; height: 24 }
            DeletionFields { form: vm }
            Item { width: 1; height: 24 }
            GlassButton {
                objectName: "deleteAccountSubmit"
                variant: GlassButton.Danger
                icon: "delete_forever"
                text: Tr.t("account_delete.submit")
                busy: vm.busy
                enabled: vm.canSubmit
                action: () => screen.askDelete()
            }
            Item { width: 1; height: 24 }
        }
    }
}
