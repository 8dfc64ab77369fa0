pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The bill's items in a glass card, a divider between rows. A tap on a row cancels the item where
// that is offered; its pill serves a ready item; its button adjusts it.
GlassPanel {
    id: card
    required property var model
    property var cancelItem: null
    property var serveItem: null
    property var adjustItem: null
    radius: 24
    implicitHeight: list.implicitHeight + 16
    Accessible.role: Accessible.List
    Accessible.name: Tr.t("bill.items")

    Column {
        id: list
        x: 0
        y: 8
        width: parent.width
        Repeater {
            model: card.model
            Column {
                id: entry
                required property int index
                required property string id
                required property real quantity
                required property string name
                required property string meta
                required property bool cancelled
                required property bool comped
                required property string prepStatus
                required property bool showPill
                required property bool canServe
                required property bool canAdjust
                required property bool canCancel
                required property real amount
                width: list.width
                Rectangle {
                    visible: entry.index > 0
                    width: parent.width - 24
                    x: 12
                    height: 1
                    color: Theme.alpha(Theme.palette.text, 0.08)
                }
                PressableSurface {
                    objectName: "billItem-" + entry.id
                    width: parent.width
                    height: itemRow.implicitHeight
                    radius: 16
                    pressedScale: 0.99
                    // A row that takes no tap still reads as fully as one that does.
                    opacity: 1
                    label: entry.quantity + " " + entry.name
                    action: entry.canCancel && typeof card.cancelItem === "function" ? () => card.cancelItem(entry.id) : null
                    Accessible.role: Accessible.Button
                    Accessible.name: entry.quantity + " " + entry.name
                    BillItemRow {
                        id: itemRow
                        width: parent.width
                        itemId: entry.id
                        quantity: entry.quantity
                        name: entry.name
                        meta: entry.meta
                        cancelled: entry.cancelled
                        comped: entry.comped
                        prepStatus: entry.prepStatus
                        showPill: entry.showPill
                        canServe: entry.canServe
                        canAdjust: entry.canAdjust
                        amount: entry.amount
                        serve: () => { if (typeof card.serveItem === "function") card.serveItem(entry.id) }
                        adjust: () => { if (typeof card.adjustItem === "function") card.adjustItem(entry.id) }
                    }
                }
            }
        }
    }
}
