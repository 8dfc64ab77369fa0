pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Bill

// The open bill's totals, adjustments and payment entry. Every switch comes from the screen's
// model; the close button ends the card in the wide layout and is pinned by the screen otherwise.
GlassPanel {
    id: panel
    required property BillPaymentViewModel viewModel
    required property BillActionsViewModel actions
    property bool closeInside: true
    property var discountBill: null
    property var acceptShort: null
    readonly property BillPaymentViewModel vm: viewModel
    readonly property color greenTone: { Theme.palette; return Theme.onSurfaces("#2FB67C") }
    readonly property color redTone: { Theme.palette; return Theme.onSurfaces("#E5484D") }
    objectName: "paymentPanel"
    radius: 24
    implicitHeight: body.implicitHeight + 48
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("bill.to_pay")

    Column {
        id: body
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12

        KitText {
            width: parent.width
            step: 12
            color: Theme.palette.textSecondary
            text: Tr.t("bill.to_pay")
        }
        MoneyText {
            objectName: "billTotal"
            width: parent.width
            step: 2
            font.weight: Font.Bold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
            amount: panel.vm.total
        }
        KitText {
            objectName: "billCancelledSummary"
            visible: text !== ""
            width: parent.width
            step: 12
            color: Theme.palette.textSecondary
            text: panel.vm.cancelledSummary
        }
        Column {
            objectName: "billTotalsRows"
            visible: panel.vm.totalsRows.length > 0
            width: parent.width
            spacing: 4
            Repeater {
                model: panel.vm.totalsRows
                Item {
                    id: totalsRow
                    required property var modelData
                    objectName: "billTotalsRow-" + modelData.key
                    width: parent.width
                    height: Math.max(rowLabel.implicitHeight, toggle.visible ? toggle.height : 0) + 4
                    KitText {
                        id: rowLabel
                        objectName: "billTotalsLabel-" + totalsRow.modelData.key
                        anchors.left: parent.left
                        anchors.right: toggle.visible ? toggle.left : rowValue.left
                        anchors.bottom: parent.bottom
                        step: 11
                        text: totalsRow.modelData.label
                    }
                    GlassButton {
                        id: toggle
                        objectName: totalsRow.modelData.toggle === "remove" ? "billServiceRemove" : "billServiceRestore"
                        visible: totalsRow.modelData.toggle !== ""
                        anchors.right: rowValue.left
                        anchors.rightMargin: 8
                        anchors.bottom: parent.bottom
                        variant: GlassButton.Glass
                        enabled: !panel.vm.busy
                        text: totalsRow.modelData.toggle === "remove" ? Tr.t("bill.service_remove") : Tr.t("bill.service_restore")
                        action: () => panel.actions.toggleServiceWaiver()
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                    }
                    KitText {
                        id: rowValue
                        objectName: "billTotalsValue-" + totalsRow.modelData.key
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        step: 11
                        wrapMode: Text.NoWrap
                        text: totalsRow.modelData.value
                    }
                }
            }
        }
        Flow {
            objectName: "billAdjustments"
            visible: panel.vm.adjustmentChips.length > 0
            width: parent.width
            spacing: 4
            Repeater {
                model: panel.vm.adjustmentChips
                Rectangle {
                    id: chip
                    required property var modelData
                    objectName: "billAdjustment-" + modelData.id
                    height: 32
                    width: chipRow.implicitWidth + 20
                    radius: 16
                    color: Theme.alpha(Theme.palette.accent, 0.12)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.text
                    Row {
                        id: chipRow
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        KitText {
                            anchors.verticalCenter: parent.verticalCenter
                            step: 13
                            wrapMode: Text.NoWrap
                            textFormat: Text.PlainText
                            text: chip.modelData.text
                        }
                        IconSquareButton {
                            objectName: "remove-" + chip.modelData.id
                            visible: chip.modelData.removable
                            anchors.verticalCenter: parent.verticalCenter
                            size: 26
                            icon: "close"
                            tooltip: Tr.t("bill.remove_adjustment")
                            enabled: !panel.vm.busy
                            action: () => panel.actions.removeAdjustment(chip.modelData.id)
                            Accessible.role: Accessible.Button
                            Accessible.name: Tr.t("bill.remove_adjustment")
                        }
                    }
                }
            }
        }
        GlassButton {
            objectName: "billDiscountBill"
            // A column places by x, which does not mirror.
            x: LayoutMirroring.enabled ? parent.width - width : 0
            visible: panel.vm.showDiscountBill
            variant: GlassButton.Glass
            icon: "percent"
            text: Tr.t("bill.discount_bill")
            enabled: !panel.vm.busy
            action: () => { if (typeof panel.discountBill === "function") panel.discountBill() }
            Accessible.role: Accessible.Button
            Accessible.name: Tr.t("bill.discount_bill")
        }
        KitText {
            objectName: "billWaiterHint"
            visible: !panel.vm.mayClose
            width: parent.width
            step: 12
            color: Theme.palette.textSecondary
            text: Tr.t("bill.waiter_hint")
        }
        KitText {
            objectName: "billZeroHint"
            visible: text !== ""
            width: parent.width
            step: 12
            color: Theme.palette.textSecondary
            text: panel.vm.zeroHint
        }
        Flow {
            objectName: "billMethods"
            visible: panel.vm.methods.length > 0
            width: parent.width
            spacing: 8
            Accessible.role: Accessible.PageTabList
            Accessible.name: Tr.t("bill.method")
            Repeater {
                model: panel.vm.methods
                ChoiceChip {
                    id: methodChip
                    required property var modelData
                    objectName: "billMethod-" + methodChip.modelData.value
                    text: methodChip.modelData.label
                    selected: panel.vm.method === methodChip.modelData.value
                    action: () => panel.vm.setMethod(methodChip.modelData.value)
                    Accessible.role: Accessible.PageTab
                    Accessible.name: methodChip.modelData.label
                }
            }
        }
        Column {
            objectName: "billSplit"
            visible: panel.vm.showSplit
            width: parent.width
            spacing: 8
            Repeater {
                model: panel.vm.splitLines
                Item {
                    id: splitRow
                    required property string label
                    required property int index
                    objectName: "splitLine-" + index
                    width: parent.width
                    height: 40
                    KitText {
                        anchors.left: parent.left
                        anchors.right: removeLine.left
                        anchors.verticalCenter: parent.verticalCenter
                        step: 11
                        text: splitRow.label
                    }
                    IconSquareButton {
                        id: removeLine
                        objectName: "split-remove-" + splitRow.index
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        size: 36
                        icon: "close"
                        tooltip: Tr.t("bill.remove_payment")
                        action: () => panel.vm.removeSplitLine(splitRow.index)
                        Accessible.role: Accessible.Button
                        Accessible.name: Tr.t("bill.remove_payment")
                    }
                }
            }
            KitText {
                objectName: "billSplitState"
                width: parent.width
                step: 12
                font.weight: Font.DemiBold
                color: panel.vm.splitComplete ? panel.greenTone : panel.vm.splitOver ? Theme.errorOnSurfaces : Theme.palette.text
                text: panel.vm.splitComplete ? Tr.t("bill.split_complete") : panel.vm.splitRemaining
            }
            Flow {
                visible: panel.vm.showSplitEntry
                width: parent.width
                spacing: 8
                Repeater {
                    model: panel.vm.splitMethods
                    ChoiceChip {
                        id: splitChip
                        required property var modelData
                        objectName: "split-method-" + splitChip.modelData.value
                        text: splitChip.modelData.label
                        selected: splitChip.modelData.selected
                        action: () => panel.vm.setSplitMethod(splitChip.modelData.value)
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: splitChip.modelData.label
                    }
                }
            }
            Row {
                visible: panel.vm.showSplitEntry
                width: parent.width
                spacing: 8
                GlassTextField {
                    id: splitAmount
                    objectName: "billSplitAmount"
                    width: parent.width - addPayment.width - 8
                    label: Tr.t("bill.split_amount")
                    icon: "payments"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,13}([.,][0-9]{0,2})?/ }
                    text: panel.vm.splitAmountText
                    onEdited: t => panel.vm.setSplitAmountText(t)
                    onSubmitted: panel.vm.addSplitLine()
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.t("bill.split_amount")
                }
                GlassButton {
                    id: addPayment
                    objectName: "billAddPayment"
                    variant: GlassButton.Glass
                    icon: "add"
                    text: Tr.t("bill.add_payment")
                    action: () => panel.vm.addSplitLine()
                    Accessible.role: Accessible.Button
                    Accessible.name: Tr.t("bill.add_payment")
                }
            }
            KitText {
                objectName: "billSplitError"
                visible: text !== ""
                width: parent.width
                step: 12
                color: panel.redTone
                text: panel.vm.splitError
            }
        }
        GlassTextField {
            objectName: "billReceived"
            visible: panel.vm.showReceived
            width: parent.width
            label: Tr.t("bill.received")
            icon: "payments"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,13}([.,][0-9]{0,2})?/ }
            text: panel.vm.receivedText
            onEdited: t => panel.vm.setReceivedText(t)
            onSubmitted: panel.vm.closeBill()
            Accessible.role: Accessible.EditableText
            Accessible.name: Tr.t("bill.received")
        }
        Column {
            visible: panel.vm.shortText !== ""
            width: parent.width
            spacing: 8
            KitText {
                objectName: "billShort"
                width: parent.width
                step: 11
                font.weight: Font.DemiBold
                text: panel.vm.shortText
            }
            KitText {
                objectName: "billShortForbidden"
                visible: panel.vm.shortState === BillPaymentViewModel.ShortState.Forbidden
                width: parent.width
                step: 12
                color: panel.redTone
                text: Tr.t("bill.short_forbidden")
            }
            GlassButton {
                objectName: "billAcceptShort"
                visible: panel.vm.shortState === BillPaymentViewModel.ShortState.Accept
                variant: GlassButton.Glass
                text: Tr.t("bill.accept_short")
                action: () => { if (typeof panel.acceptShort === "function") panel.acceptShort() }
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("bill.accept_short")
            }
            KitText {
                objectName: "billShortAccepted"
                visible: panel.vm.shortState === BillPaymentViewModel.ShortState.Accepted
                width: parent.width
                step: 12
                textFormat: Text.PlainText
                text: panel.vm.shortAccepted
            }
        }
        Column {
            visible: panel.vm.overText !== ""
            width: parent.width
            spacing: 8
            KitText {
                objectName: "billOver"
                width: parent.width
                step: 11
                font.weight: Font.DemiBold
                text: panel.vm.overText
            }
            Row {
                width: parent.width
                spacing: 8
                ChoiceChip {
                    objectName: "billGiveChange"
                    text: Tr.t("bill.give_change")
                    selected: panel.vm.overpayChoice === "change"
                    action: () => panel.vm.setOverpayChoice("change")
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: Tr.t("bill.give_change")
                }
                ChoiceChip {
                    objectName: "billKeepTip"
                    visible: panel.vm.tipsEnabled
                    text: Tr.t("bill.keep_tip")
                    selected: panel.vm.overpayChoice === "tip"
                    action: () => panel.vm.setOverpayChoice("tip")
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: Tr.t("bill.keep_tip")
                }
            }
        }
        Column {
            objectName: "billCustomer"
            visible: panel.vm.showCustomer
            width: parent.width
            spacing: 8
            GlassTextField {
                objectName: "billCustomerName"
                width: parent.width
                label: Tr.t("bill.customer_name")
                icon: "person"
                text: panel.vm.customerName
                onEdited: t => panel.vm.setCustomerName(t)
                Accessible.role: Accessible.EditableText
                Accessible.name: Tr.t("bill.customer_name")
            }
            GlassTextField {
                objectName: "billCustomerPhone"
                width: parent.width
                label: Tr.t("bill.customer_phone")
                icon: "phone"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: panel.vm.customerPhone
                onEdited: t => panel.vm.setCustomerPhone(t)
                Accessible.role: Accessible.EditableText
                Accessible.name: Tr.t("bill.customer_phone")
            }
            GlassTextField {
                objectName: "billCustomerNote"
                width: parent.width
                label: Tr.t("bill.customer_note")
                icon: "edit_note"
                text: panel.vm.customerNote
                onEdited: t => panel.vm.setCustomerNote(t)
                Accessible.role: Accessible.EditableText
                Accessible.name: Tr.t("bill.customer_note")
            }
            KitText {
                width: parent.width
                step: 12
                color: Theme.palette.textSecondary
                text: Tr.t("bill.on_account_hint")
            }
        }
        CloseBillButton {
            visible: panel.closeInside && panel.vm.mayClose
            width: parent.width
            viewModel: panel.vm
        }
    }
}
