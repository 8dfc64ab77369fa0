pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Receivables

// The collect sheet's body: what is owed, the method, the amount and the button. It closes the
// sheet itself once the collection is booked or its outcome is unknown.
Column {
    id: dialog
    property var sheet: null
    property Item view: null
    property string receivableId
    property real outstanding
    objectName: "collectDialog"
    width: parent ? parent.width : 320
    spacing: 12
    Accessible.role: Accessible.Dialog
    Accessible.name: Tr.t("receivables.collect")

    CollectForm {
        id: form
        receivableId: dialog.receivableId
        outstanding: dialog.outstanding
        onCloseRequested: { if (dialog.sheet) dialog.sheet.done(true) }
    }
    // Digits with one decimal comma or point and cents at most.
    RegularExpressionValidator { id: amountValidator; regularExpression: /[0-9]{0,13}([.,][0-9]{0,2})?/ }
    Component.onCompleted: { amountField.input.forceActiveFocus(); amountField.input.selectAll() }
    function submitForm() {
        if (form.valid && !form.busy)
            form.submit(dialog.view)
    }

    KitText {
        objectName: "collectOwed"
        width: dialog.width
        color: Theme.palette.textSecondary
        text: (Money.revision, Tr.t("receivables.owed", { amount: Money.format(dialog.outstanding) }))
    }
    SegmentedControl {
        id: methods
        objectName: "collectMethods"
        width: dialog.width
        options: [{ value: "cash", label: Tr.t("bill.cash") }, { value: "card", label: Tr.t("bill.card") },
                  { value: "meal_voucher", label: Tr.t("bill.meal_voucher") }]
        selected: form.method
        Component.onCompleted: methods.onChange = value => form.method = value
        Accessible.role: Accessible.PageTabList
        Accessible.name: Tr.t("bill.method")
    }
    GlassTextField {
        id: amountField
        objectName: "collectAmount"
        width: dialog.width
        label: Tr.t("receivables.amount_collected")
        icon: "payments"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        validator: amountValidator
        text: form.amountText
        onEdited: t => form.amountText = t
        onSubmitted: dialog.submitForm()
        Accessible.role: Accessible.EditableText
        Accessible.name: label
    }
    KitText {
        objectName: "collectAmountRule"
        visible: !form.valid
        width: dialog.width
        color: Theme.errorOnSurfaces
        text: Tr.t("receivables.amount_rule")
    }
    GlassButton {
        objectName: "collectSubmit"
        width: dialog.width
        expand: true
        large: true
        variant: GlassButton.Primary
        text: Tr.t("receivables.collect")
        enabled: form.valid && !form.busy
        busy: form.busy
        Accessible.role: Accessible.Button
        Accessible.name: text
        action: () => dialog.submitForm()
    }
}
