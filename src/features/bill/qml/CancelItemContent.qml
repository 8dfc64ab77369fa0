pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Bill

// The body of the cancel sheet: how many of a longer line, a reason chip or typed reason, and
// the confirm button, which closes the sheet with {reason, quantity}.
Column {
    id: dialog
    property var sheet: null
    property int itemQuantity: 1
    objectName: "cancelItemDialog"
    width: parent ? parent.width : 320
    spacing: 12
    Accessible.role: Accessible.Dialog
    Accessible.name: Tr.t("bill.cancel_confirm")

    CancelItemForm {
        id: form
        itemQuantity: dialog.itemQuantity
    }
    Component.onCompleted: {
        reasonField.input.forceActiveFocus()
        quantityStepper.onChange = function(v) { form.quantity = v }
    }
    function confirmForm() {
        if (form.canConfirm && dialog.sheet)
            dialog.sheet.done({ reason: form.reasonText, quantity: form.quantity })
    }

    KitText {
        width: dialog.width
        step: 11
        color: Theme.palette.textSecondary
        text: Tr.t("bill.cancel_body")
    }
    Column {
        visible: dialog.itemQuantity > 1
        width: dialog.width
        spacing: 8
        KitText {
            width: parent.width
            step: 12
            text: Tr.t("bill.cancel_quantity")
        }
        Row {
            width: parent.width
            spacing: 12
            NumberStepper {
                id: quantityStepper
                objectName: "cancelQuantity"
                value: form.quantity
                minimum: 1
                maximum: dialog.itemQuantity
                Accessible.role: Accessible.SpinBox
                Accessible.name: Tr.t("bill.cancel_quantity")
            }
            ChoiceChip {
                objectName: "cancelAll"
                text: Tr.t("bill.cancel_all", { n: dialog.itemQuantity })
                selected: form.allChosen
                action: () => form.chooseAll()
                Accessible.role: Accessible.Button
                Accessible.name: text
            }
        }
    }
    Flow {
        width: dialog.width
        spacing: 8
        Repeater {
            model: form.reasonChips
            ChoiceChip {
                id: cancelChip
                required property var modelData
                objectName: "cancelReason-" + cancelChip.modelData.key
                text: cancelChip.modelData.label
                selected: cancelChip.modelData.selected
                action: () => form.chooseReason(cancelChip.modelData.key)
                Accessible.role: Accessible.RadioButton
                Accessible.name: cancelChip.modelData.label
            }
        }
    }
    GlassTextField {
        id: reasonField
        objectName: "cancelReasonField"
        width: dialog.width
        label: Tr.t("bill.cancel_reason")
        icon: "edit_note"
        text: form.reasonText
        onEdited: t => form.reasonText = t
        onSubmitted: dialog.confirmForm()
        Accessible.role: Accessible.EditableText
        Accessible.name: Tr.t("bill.cancel_reason")
    }
    GlassButton {
        id: confirm
        objectName: "cancelConfirm"
        width: dialog.width
        expand: true
        variant: GlassButton.Danger
        text: Tr.t("bill.cancel_confirm")
        enabled: form.canConfirm
        action: () => dialog.confirmForm()
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("bill.cancel_confirm")
    }
}
