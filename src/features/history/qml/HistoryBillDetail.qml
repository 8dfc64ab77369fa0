pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.History

// One closed or voided bill as the list had it when the sheet opened: times, people, items,
// totals, payments and, for a closed bill and a user who may, the reopen control.
Column {
    id: root
    objectName: "historyBillDetail"
    property var sheet: null
    property var bill: ({})
    // Where toasts show: the page that opened the sheet, which outlives it.
    property Item toastView: null
    spacing: 12
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("bill.title", { table: root.bill.table })

    HistoryOperations {
        id: ops
        onToast: (message, isError) => Kit.showToast(root.toastView ? root.toastView : root, message, isError)
        onReopenFinished: ok => reopen.form.finish(ok)
    }

    StatusPill {
        objectName: "historyDetailStatus"
        // A column places by x, which does not mirror.
        x: LayoutMirroring.enabled ? parent.width - width : 0
        text: root.bill.status || ""
        tone: root.bill.voided ? Theme.palette.textSecondary : "#2FB67C"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    GlassPanel {
        width: root.width
        height: infoColumn.implicitHeight + 16
        radius: 20
        Column {
            id: infoColumn
            x: 16
            y: 8
            width: parent.width - 32
            Repeater {
                model: root.bill.info || []
                Column {
                    id: infoRow
                    required property var modelData
                    required property int index
                    width: infoColumn.width
                    Rectangle { visible: infoRow.index > 0; width: parent.width; height: 1; color: Theme.palette.divider }
                    HistoryLine {
                        objectName: "historyInfo_" + infoRow.index
                        width: parent.width
                        label: infoRow.modelData.label
                        value: infoRow.modelData.value
                    }
                }
            }
        }
    }

    KitText {
        width: root.width
        step: 11
        font.weight: 600
        font.letterSpacing: 1.2
        font.capitalization: Font.AllUppercase
        color: Theme.palette.textSecondary
        text: Tr.t("history.items")
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    GlassPanel {
        width: root.width
        height: itemsColumn.implicitHeight + 16
        radius: 20
        Column {
            id: itemsColumn
            x: 16
            y: 8
            width: parent.width - 32
            KitText {
                objectName: "historyNoItems"
                visible: (root.bill.items || []).length === 0
                topPadding: 8
                bottomPadding: 8
                step: 12
                color: Theme.palette.textSecondary
                text: Tr.t("history.no_items")
            }
            Repeater {
                model: root.bill.items || []
                Column {
                    id: itemRow
                    required property var modelData
                    required property int index
                    objectName: "historyItem_" + index
                    width: itemsColumn.width
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.quantity + " " + modelData.name + (modelData.sub ? ", " + modelData.sub : "")
                    Rectangle { visible: itemRow.index > 0; width: parent.width; height: 1; color: Theme.palette.divider }
                    Item {
                        width: parent.width
                        height: itemText.implicitHeight + 16
                        // Anchored rather than placed, so that right-to-left mirrors the line.
                        KitText {
                            id: qty
                            anchors.left: parent.left
                            y: 8
                            width: 32
                            step: 12
                            text: itemRow.modelData.quantity
                        }
                        Column {
                            id: itemText
                            anchors.left: qty.right
                            y: 8
                            width: parent.width - 32 - amount.width - 8
                            spacing: 2
                            KitText {
                                objectName: "historyItemName"
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                step: 12
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                font.strikeout: itemRow.modelData.cancelled
                                color: itemRow.modelData.cancelled ? Theme.palette.textSecondary : Theme.palette.text
                                text: itemRow.modelData.name
                            }
                            KitText {
                                visible: text !== ""
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                step: 11
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                color: itemRow.modelData.cancelled ? Theme.ensureContrast("#E5484D", Theme.surfaceColor, 4.6) : Theme.palette.textSecondary
                                text: itemRow.modelData.sub
                            }
                            StatusPill {
                                x: LayoutMirroring.enabled ? parent.width - width : 0
                                visible: itemRow.modelData.prep !== ""
                                text: itemRow.modelData.prep
                                tone: itemRow.modelData.prepTone !== "" ? itemRow.modelData.prepTone
                                                                       : Theme.palette.textSecondary
                            }
                        }
                        MoneyText {
                            id: amount
                            anchors.right: parent.right
                            y: 8
                            step: 12
                            font.strikeout: itemRow.modelData.cancelled
                            color: itemRow.modelData.cancelled ? Theme.palette.textSecondary : Theme.palette.text
                            amount: itemRow.modelData.amount
                        }
                    }
                }
            }
        }
    }

    GlassPanel {
        width: root.width
        height: totals.implicitHeight + 16
        radius: 20
        Column {
            id: totals
            x: 16
            y: 8
            width: parent.width - 32
            Item {
                width: parent.width
                height: totalAmount.implicitHeight + 16
                KitText {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    step: 12
                    font.weight: 600
                    text: Tr.t("history.total")
                }
                MoneyText {
                    id: totalAmount
                    objectName: "historyDetailTotal"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    step: 6
                    font.weight: 600
                    amount: root.bill.total || 0
                }
            }
            KitText {
                objectName: "historyCancelled"
                visible: (root.bill.cancelledText || "") !== ""
                width: parent.width
                bottomPadding: 8
                step: 11
                color: Theme.palette.textSecondary
                text: root.bill.cancelledText || ""
            }
            Repeater {
                model: root.bill.lines || []
                HistoryLine {
                    required property var modelData
                    width: totals.width
                    label: modelData.label
                    value: modelData.value
                }
            }
            Rectangle { visible: (root.bill.payments || []).length > 0; width: parent.width; height: 1; color: Theme.palette.divider }
            Repeater {
                model: root.bill.payments || []
                Item {
                    id: payRow
                    required property var modelData
                    required property int index
                    objectName: "historyPayment_" + index
                    width: totals.width
                    height: payAmount.implicitHeight + 16
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.label
                    KitText {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - payAmount.width - 12
                        elide: Text.ElideRight
                        step: 12
                        color: Theme.palette.textSecondary
                        text: payRow.modelData.label
                    }
                    MoneyText {
                        id: payAmount
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        step: 12
                        amount: payRow.modelData.amount
                    }
                }
            }
            KitText {
                visible: root.bill.voidHint === true
                width: parent.width
                topPadding: 8
                bottomPadding: 8
                wrapMode: Text.Wrap
                step: 11
                color: Theme.palette.textSecondary
                text: Tr.t("history.void_hint")
            }
        }
    }

    ReopenBillDialog {
        id: reopen
        objectName: "historyReopen"
        visible: root.bill.showReopen === true
        width: root.width
        onSubmitted: reason => ops.reopenClosedBill(root.bill.billId, root.bill.branchId, reason)
        onDone: if (root.sheet) root.sheet.done(true)
    }
}
