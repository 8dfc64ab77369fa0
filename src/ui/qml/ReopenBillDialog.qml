import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The inline reopen control: a button that opens a reason field. `submitted(reason)` asks the
// owner to reopen, who answers with `form.finish(ok)`; `done()` follows a success.
Column {
    id: control
    property alias form: reopenForm
    signal submitted(string reason)
    signal done()
    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.t("bill.reopen")

    ReopenForm {
        id: reopenForm
        onSubmitRequested: reason => control.submitted(reason)
        onDone: control.done()
    }

    GlassButton {
        objectName: "billReopenOpen"
        visible: !reopenForm.expanded
        width: control.width
        expand: true
        variant: GlassButton.Glass
        icon: "restart_alt"
        text: Tr.t("bill.reopen")
        enabled: !reopenForm.busy
        action: () => {
            reopenForm.expand()
            reasonField.input.forceActiveFocus()
        }
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("bill.reopen")
    }
    GlassTextField {
        id: reasonField
        objectName: "billReopenReason"
        visible: reopenForm.expanded
        width: control.width
        label: Tr.t("bill.reopen_reason")
        icon: "edit_note"
        text: reopenForm.reasonText
        onEdited: t => reopenForm.reasonText = t
        onSubmitted: reopenForm.submit()
        Keys.onEscapePressed: event => event.accepted = false
        Accessible.role: Accessible.EditableText
        Accessible.name: Tr.t("bill.reopen_reason")
    }
    KitText {
        visible: reopenForm.expanded
        width: control.width
        step: 12
        color: Theme.palette.textSecondary
        text: Tr.t("bill.reopen_hint")
    }
    GlassButton {
        objectName: "billReopenSubmit"
        visible: reopenForm.expanded
        width: control.width
        expand: true
        variant: GlassButton.Danger
        icon: "restart_alt"
        text: Tr.t("bill.reopen")
        busy: reopenForm.busy
        enabled: reopenForm.canSubmit
        action: () => reopenForm.submit()
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("bill.reopen")
    }
}
