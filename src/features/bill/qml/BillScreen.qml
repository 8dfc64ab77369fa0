pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Bill

// One table's bill: the items with their kitchen state, the totals, the adjustments and the
// payment panel (a side column in the wide class, below the items otherwise); the last closed
// bill with its reopen control when the table has no open one; an empty state without either.
FocusScope {
    id: screen
    objectName: "billScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    // The padding as it lies (the narrow side next to the rail, on the right of a right-to-left
    // page) for what is placed by x; anchors mirror by themselves and take anchorPad.
    readonly property var pad: WindowClass.pagePadding(Window.width, LayoutMirroring.enabled)
    readonly property var anchorPad: WindowClass.pagePadding(Window.width)

    Accessible.role: Accessible.Pane
    Accessible.name: bill.title

    focus: true
    Component.onCompleted: screen.forceActiveFocus()
    Keys.onEscapePressed: event => {
        bill.back()
        event.accepted = true
    }

    BillViewModel {
        id: bill
        objectName: "billViewModel"
        tableId: screen.routeArgs.tableId === undefined ? "" : screen.routeArgs.tableId
        tableName: screen.routeArgs.tableName === undefined ? "" : screen.routeArgs.tableName
        windowWidth: screen.Window.width
    }
    Connections {
        target: bill
        function onToast(message, isError) { Kit.showToast(screen, message, isError) }
    }

    // By URL: the sheet instantiates them in its own context. Parented to the screen so the
    // collector keeps them for the next sheet.
    readonly property Component adjustmentContent: Qt.createComponent("AdjustmentDialogContent.qml", Component.PreferSynchronous, screen)
    readonly property Component chooserContent: Qt.createComponent("AdjustItemChooserContent.qml", Component.PreferSynchronous, screen)
    readonly property Component cancelContent: Qt.createComponent("CancelItemContent.qml", Component.PreferSynchronous, screen)

    function adjustmentDialog(title, buttonLabel, withValue, then) {
        const sheet = Kit.showAdaptiveSheet(screen, screen.adjustmentContent, title,
                                            { reasons: bill.reasons, buttonLabel: buttonLabel, withValue: withValue })
        sheet.finished.connect(result => {
            if (result !== undefined && result !== null && screen.visible)
                then(result)
        })
    }
    function discountBill() {
        screen.adjustmentDialog(Tr.t("bill.discount_bill"), Tr.t("bill.discount"), true,
                                r => bill.actions.discountBill(r.reason, r.note, r.kind, r.value))
    }
    function acceptShort() {
        screen.adjustmentDialog(Tr.t("bill.accept_short"), Tr.t("bill.accept_short"), false,
                                r => bill.payment.acceptShort(r.reason, r.note))
    }
    function adjustItem(itemId) {
        const name = bill.actions.itemName(itemId)
        const sheet = Kit.showAdaptiveSheet(screen, screen.chooserContent, name,
                                            { mayComp: bill.actions.mayComp(), mayDiscount: bill.actions.mayDiscount() })
        sheet.finished.connect(choice => {
            if (!screen.visible)
                return
            if (choice === "comp")
                screen.adjustmentDialog(Tr.t("bill.comp_item", { name: name }), Tr.t("bill.comp"), false,
                                        r => bill.actions.compItem(itemId, r.reason, r.note))
            else if (choice === "discount")
                screen.adjustmentDialog(Tr.t("bill.discount_item", { name: name }), Tr.t("bill.discount"), true,
                                        r => bill.actions.discountItem(itemId, r.reason, r.note, r.kind, r.value))
        })
    }
    function cancelItem(itemId) {
        const sheet = Kit.showAdaptiveSheet(screen, screen.cancelContent,
                                            Tr.t("bill.cancel_title", { item: bill.actions.itemName(itemId) }),
                                            { itemQuantity: bill.actions.itemQuantity(itemId) })
        sheet.finished.connect(result => {
            if (result !== undefined && result !== null && screen.visible)
                bill.actions.cancelItem(itemId, result.reason, result.quantity)
        })
    }

    Column {
        id: header
        objectName: "billHeader"
        x: screen.pad.left
        y: 8
        width: parent.width - screen.pad.left - screen.pad.right
        spacing: 6
        Item {
            width: parent.width
            height: 56
            BackButton {
                id: back
                objectName: "billBack"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("common.back")
                action: () => bill.back()
            }
            GlassButton {
                objectName: "billAddOrder"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: bill.hasOpenBill
                variant: GlassButton.Glass
                icon: "add"
                text: Tr.t("bill.add_order")
                action: () => bill.addOrder()
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("bill.add_order")
            }
        }
        KitText {
            objectName: "billTitle"
            width: parent.width
            step: 4
            font.weight: Font.Bold
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: bill.title
        }
        Row {
            visible: bill.metaLine !== ""
            width: parent.width
            spacing: 8
            KitText {
                objectName: "billMeta"
                anchors.verticalCenter: parent.verticalCenter
                step: 12
                color: Theme.palette.textSecondary
                text: bill.metaLine
            }
            StatusPill {
                objectName: "billStatus"
                visible: bill.statusPill !== BillViewModel.StatusPill.None
                anchors.verticalCenter: parent.verticalCenter
                text: bill.statusPill === BillViewModel.StatusPill.Closed ? Tr.t("bill.status_closed") : Tr.t("bill.status_void")
                tone: { Theme.palette; return bill.statusPill === BillViewModel.StatusPill.Closed ? Theme.onSurfaces("#2FB67C") : Theme.palette.textSecondary }
            }
        }
    }

    Item {
        id: body
        objectName: "billBody"
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: screen.anchorPad.left
        anchors.rightMargin: screen.anchorPad.right

        BusyIndicator {
            objectName: "billLoading"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 48
            visible: bill.content === BillViewModel.Content.Loading
            running: visible
            Accessible.role: Accessible.Indicator
            Accessible.name: Tr.t("common.loading")
        }
        StateMessage {
            objectName: "billError"
            visible: bill.content === BillViewModel.Content.Error
            width: parent.width
            icon: "cloud_off"
            title: bill.errorMessage
            actionLabel: Tr.t("common.retry")
            action: () => bill.actions.retry()
        }
        StateMessage {
            objectName: "billNone"
            visible: bill.content === BillViewModel.Content.None
            width: parent.width
            icon: "check_circle"
            title: Tr.t("bill.none")
            message: Tr.t("bill.none_body")
        }

        // The last closed bill.
        Flickable {
            objectName: "billClosedList"
            visible: bill.content === BillViewModel.Content.Closed
            anchors.fill: parent
            contentHeight: closedColumn.height + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: closedColumn
                width: parent.width
                spacing: 16
                BillLinesCard {
                    width: parent.width
                    model: bill.lines
                    serveItem: id => bill.actions.serveItem(id)
                }
                ClosedBillPanel {
                    width: parent.width
                    viewModel: bill
                }
            }
        }

        // The open bill, wide: the items beside the panel, each scrolling by itself.
        Row {
            id: wideRow
            visible: bill.content === BillViewModel.Content.Open && bill.expanded
            anchors.fill: parent
            spacing: 16
            Flickable {
                objectName: "billLinesScroll"
                width: parent.width - 16 - 380
                height: parent.height
                contentHeight: wideLines.height + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                BillLinesCard {
                    id: wideLines
                    width: parent.width
                    model: bill.content === BillViewModel.Content.Open && bill.expanded ? bill.lines : null
                    cancelItem: id => screen.cancelItem(id)
                    serveItem: id => bill.actions.serveItem(id)
                    adjustItem: id => screen.adjustItem(id)
                }
            }
            Flickable {
                id: widePanelScroll
                objectName: "billPanelScroll"
                width: 380
                height: parent.height
                contentHeight: widePanel.height + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                PaymentPanel {
                    id: widePanel
                    width: parent.width
                    visible: bill.content === BillViewModel.Content.Open && bill.expanded
                    viewModel: bill.payment
                    actions: bill.actions
                    closeInside: true
                    discountBill: () => screen.discountBill()
                    acceptShort: () => screen.acceptShort()
                }
            }
        }

        ToastAvoidArea {
            objectName: "billPanelAvoid"
            x: wideRow.x + widePanelScroll.x
            y: wideRow.y
            width: widePanelScroll.width
            height: wideRow.height
            visible: wideRow.visible
        }

        // The open bill, compact and medium: one list, the close button pinned below it.
        Flickable {
            id: narrowList
            objectName: "billNarrowList"
            visible: bill.content === BillViewModel.Content.Open && !bill.expanded
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: pinnedClose.visible ? pinnedClose.top : parent.bottom
            anchors.bottomMargin: pinnedClose.visible ? 12 : 0
            contentHeight: narrowColumn.height + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: narrowColumn
                width: parent.width
                spacing: 16
                BillLinesCard {
                    width: parent.width
                    model: bill.content === BillViewModel.Content.Open && !bill.expanded ? bill.lines : null
                    cancelItem: id => screen.cancelItem(id)
                    serveItem: id => bill.actions.serveItem(id)
                    adjustItem: id => screen.adjustItem(id)
                }
                PaymentPanel {
                    width: parent.width
                    visible: bill.content === BillViewModel.Content.Open && !bill.expanded
                    viewModel: bill.payment
                    actions: bill.actions
                    closeInside: false
                    discountBill: () => screen.discountBill()
                    acceptShort: () => screen.acceptShort()
                }
            }
        }
        ToastAvoidArea {
            objectName: "billPinnedCloseAvoid"
            anchors.fill: pinnedClose
            visible: pinnedClose.visible
        }
        CloseBillButton {
            id: pinnedClose
            visible: bill.content === BillViewModel.Content.Open && !bill.expanded && bill.payment.mayClose
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            viewModel: bill.payment
        }
    }
}
