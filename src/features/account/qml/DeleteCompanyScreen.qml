import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Account

// The owner schedules the company's deletion, or cancels a scheduled one.
Item {
    id: screen
    objectName: "deleteCompanyScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("company_delete.title")

    DeleteCompanyViewModel { id: vm }
    Connections {
        target: vm
        function onToastRequested(text, isError) { Kit.showToast(screen, text, isError) }
    }
    readonly property var status: vm.status
    readonly property bool ready: vm.pending || (status !== null && status.hasData)

    function askSchedule() {
        if (!vm.canSubmit)
            return
        Kit.confirmDestructive(screen, Tr.t("company_delete.submit"), Tr.t("company_delete.confirm_title"),
                               Tr.t("company_delete.confirm_body")).then(ok => {
            if (ok === true)
                vm.scheduleCompanyDeletion()
        })
    }

    PageScaffold {
        anchors.fill: parent
        visible: vm.signedIn
        title: Tr.t("company_delete.title")
        leading: BackButton { objectName: "deleteCompanyBack"; action: () => Navigator.pop() }

        Item {
            visible: !screen.ready && screen.status !== null && screen.status.loading
            width: parent.width
            height: visible ? 160 : 0
            BusyIndicator { anchors.centerIn: parent; running: parent.visible; Accessible.name: Tr.t("common.loading") }
        }
        StateMessage {
            objectName: "deleteCompanyStatusError"
            visible: !screen.ready && screen.status !== null && screen.status.status === HolderStatus.error
            width: parent.width
            height: visible ? implicitHeight : 0
            icon: "cloud_off"
            title: screen.status && screen.status.errorMessage !== "" ? screen.status.errorMessage : Tr.t("errors.generic")
            actionLabel: Tr.t("common.retry")
            action: () => vm.retryStatus()
        }

        // Not scheduled: the consequences and the form.
        NarrowPageBody {
            objectName: "deleteCompanyForm"
            visible: screen.ready && !vm.pending
            ConsequenceGroup {
                ConsequenceRow { icon: "event"; tone: Theme.errorOnSurfaces; body: Tr.t("company_delete.when", { date: Tr.longDate(vm.dateIfScheduledNow) }) }
                ConsequenceRow { icon: "logout"; tone: "#F2A93B"; body: Tr.t("company_delete.staff") }
                ConsequenceRow { icon: "receipt_long"; tone: "#3E7BFA"; body: Tr.t("company_delete.records") }
                ConsequenceRow { icon: "person_remove"; tone: Theme.errorOnSurfaces; body: Tr.t("company_delete.account") }
            }
            Item { width: 1; height: 24 }
            KitText {
                width: parent.width
                text: Tr.t("company_delete.slug_label", { slug: vm.companySlug })
                textFormat: Text.PlainText
                color: Theme.palette.textSecondary
            }
            Item { width: 1; height: 8 }
            GlassTextField {
                id: slug
                objectName: "deleteCompanySlug"
                width: parent.width
                label: Tr.t("company_delete.slug_hint")
                icon: "storefront"
                readOnly: vm.busy
                onEdited: t => vm.slugText = t
                Connections { target: vm; function onSlugTextChanged() { if (slug.text !== vm.slugText) slug.text = vm.slugText } }
            }
            Item { width: 1; height: 12 }
            DeletionFields { form: vm }
            Item { width: 1; height: 24 }
            GlassButton {
                objectName: "deleteCompanySubmit"
                variant: GlassButton.Danger
                icon: "delete_forever"
                text: Tr.t("company_delete.submit")
                busy: vm.busy
                enabled: vm.canSubmit
                action: () => screen.askSchedule()
            }
            Item { width: 1; height: 24 }
        }

        // Scheduled: the due date and the restore.
        NarrowPageBody {
            objectName: "deleteCompanyPending"
            visible: vm.pending
            ConsequenceGroup {
                ConsequenceRow {
                    icon: "event_busy"; tone: Theme.errorOnSurfaces
                    title: Tr.t("company_delete.pending_title")
                    body: Tr.t("company_delete.pending_body", { date: Tr.longDate(vm.dueAt) })
                }
            }
            Item { width: 1; height: 16; visible: pendingError.visible }
            FormErrorBox {
                id: pendingError
                objectName: "deleteCompanyPendingError"
                visible: vm.errorText !== ""
                text: vm.errorText
            }
            Item { width: 1; height: 24 }
            GlassButton {
                objectName: "deleteCompanyRestore"
                icon: "restore"
                text: Tr.t("company_delete.cancel")
                busy: vm.busy
                enabled: !vm.busy
                action: () => vm.cancelScheduledDeletion()
            }
            Item { width: 1; height: 24 }
        }
    }
}
