pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Bill

// The body of the adjustment sheet: with a value, percent or amount and its field; the reason
// chips; the note; the button, which closes the sheet with {reason, note, kind, value}.
Column {
    id: dialog
    property var sheet: null
    property var reasons: []
    property bool withValue: false
    property string buttonLabel
    objectName: "adjustmentDialog"
    width: parent ? parent.width : 320
    spacing: 12
    Accessible.role: Accessible.Dialog
    Accessible.name: dialog.buttonLabel

    AdjustmentForm {
        id: form
        withValue: dialog.withValue
    }
    // A whole percent; an amount with cents at most.
    RegularExpressionValidator { id: percentValidator; regularExpression: /[0-9]{0,3}/ }
    RegularExpressionValidator { id: amountValidator; regularExpression: /[0-9]{0,13}([.,][0-9]{0,2})?/ }
    Component.onCompleted: { if (dialog.withValue) valueField.input.forceActiveFocus() }
    function submitForm() {
        if (form.canSubmit && dialog.sheet)
            dialog.sheet.done({ reason: form.reason, note: form.trimmedNote(), kind: form.kind, value: form.value })
    }

    Row {
        width: dialog.width
        visible: dialog.withValue
        spacing: 8
        ChoiceChip {
            objectName: "adjustKindPercent"
            text: "%"
            selected: form.kind === "percent"
            action: () => form.kind = "percent"
            Accessible.role: Accessible.RadioButton
            Accessible.name: Tr.t("bill.discount_percent")
        }
        ChoiceChip {
            objectName: "adjustKindAmount"
            text: Tr.t("bill.amount")
            selected: form.kind === "amount"
            action: () => form.kind = "amount"
            Accessible.role: Accessible.RadioButton
            Accessible.name: Tr.t("bill.amount")
        }
    }
    GlassTextField {
        id: valueField
        objectName: "adjustValue"
        visible: dialog.withValue
        width: dialog.width
        label: form.kind === "percent" ? Tr.t("bill.discount_percent") : Tr.t("bill.amount")
        icon: "percent"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        validator: form.kind === "percent" ? percentValidator : amountValidator
        text: form.valueText
        onEdited: t => form.valueText = t
        onSubmitted: dialog.submitForm()
        Accessible.role: Accessible.EditableText
        Accessible.name: label
    }
    Flow {
        objectName: "adjustReasons"
        width: dialog.width
        spacing: 8
        Repeater {
            model: dialog.reasons
            ChoiceChip {
                id: reasonChip
                required property var modelData
                required property int index
                objectName: "adjustReason-" + reasonChip.index
                text: reasonChip.modelData
                selected: form.reason === reasonChip.modelData
                action: () => form.reason = reasonChip.modelData
                Accessible.role: Accessible.RadioButton
                Accessible.name: reasonChip.modelData
            }
        }
    }
    GlassTextField {
        objectName: "adjustNote"
        width: dialog.width
        label: Tr.t("bill.note")
        icon: "edit_note"
        text: form.note
        onEdited: t => form.note = t
        Accessible.role: Accessible.EditableText
        Accessible.name: Tr.t("bill.note")
    }
    GlassButton {
        id: submit
        objectName: "adjustSubmit"
        width: dialog.width
        expand: true
        large: true
        text: dialog.buttonLabel
        enabled: form.canSubmit
        action: () => dialog.submitForm()
        Accessible.role: Accessible.Button
        Accessible.name: dialog.buttonLabel
    }
}
