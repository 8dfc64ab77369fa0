pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Bill

// The table's last closed bill: its total, its payments (reversals marked) and, for a closed one
// and a user who may, the reopen control.
GlassPanel {
    id: panel
    required property BillViewModel viewModel
    readonly property BillViewModel vm: viewModel
    property alias reopenControl: reopen
    objectName: "closedBillPanel"
    radius: 24
    implicitHeight: body.implicitHeight + 48
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("history.total")

    Column {
        id: body
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 8
        KitText {
            width: parent.width
            step: 12
            color: Theme.palette.textSecondary
            text: Tr.t("history.total")
        }
        MoneyText {
            objectName: "closedBillTotal"
            width: parent.width
            step: 2
            font.weight: Font.Bold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
            amount: panel.vm.closedTotal
        }
        Repeater {
            model: panel.vm.closedPayments
            Item {
                id: paymentRow
                required property var modelData
                required property int index
                objectName: "closedPayment-" + index
                width: body.width
                height: 28
                KitText {
                    anchors.left: parent.left
                    anchors.right: paymentAmount.left
                    anchors.verticalCenter: parent.verticalCenter
                    step: 11
                    color: paymentRow.modelData.reversal ? Theme.palette.textSecondary : Theme.palette.text
                    text: paymentRow.modelData.label
                }
                MoneyText {
                    id: paymentAmount
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    color: paymentRow.modelData.reversal ? Theme.palette.textSecondary : Theme.palette.text
                    amount: paymentRow.modelData.amount
                }
            }
        }
        Item { visible: reopen.visible; width: 1; height: 8 }
        ReopenBillDialog {
            id: reopen
            objectName: "billReopen"
            visible: panel.vm.showReopen
            width: body.width
            onSubmitted: reason => panel.vm.actions.reopen(reason)
        }
    }
    Connections {
        target: panel.vm
        function onReopenFinished(ok) { reopen.form.finish(ok) }
    }
}
