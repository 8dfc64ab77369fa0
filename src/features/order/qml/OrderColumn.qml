import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// The order beside the menu in the wider layouts: the lines, the total and the send button.
GlassPanel {
    id: column
    required property var viewModel
    property var send: null
    objectName: "orderColumn"
    radius: 24
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("order.new_order")

    Row {
        id: heading
        x: 16
        y: 16
        spacing: 8
        KitText {
            objectName: "orderColumnHeading"
            step: 8
            font.weight: Font.DemiBold
            text: Tr.t("order.new_order")
        }
        StatusPill {
            objectName: "orderColumnItems"
            visible: column.viewModel.itemCount > 0
            text: Tr.t("order.items", { n: column.viewModel.itemCount })
        }
    }
    Flickable {
        id: scroller
        objectName: "orderColumnLines"
        x: 16
        y: heading.y + heading.height + 12
        width: parent.width - 32
        height: footer.y - y - 12
        contentHeight: lines.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        CartLinesList {
            id: lines
            width: scroller.width
            visible: column.viewModel.itemCount > 0
            viewModel: column.viewModel
        }
    }
    KitText {
        objectName: "orderColumnHint"
        visible: column.viewModel.itemCount === 0
        anchors.centerIn: scroller
        width: scroller.width
        horizontalAlignment: Text.AlignHCenter
        step: 11
        color: Theme.alpha(Theme.palette.text, 0.6)
        text: Tr.t("order.cart_hint")
    }
    Column {
        id: footer
        x: 16
        y: parent.height - height - 16
        width: parent.width - 32
        spacing: 10
        Row {
            width: parent.width
            KitText {
                width: parent.width - totalText.width
                step: 10
                font.weight: Font.DemiBold
                text: Tr.t("order.total")
            }
            MoneyText {
                id: totalText
                objectName: "orderColumnTotal"
                amount: column.viewModel.total
            }
        }
        GlassButton {
            objectName: "orderSendButton"
            width: parent.width
            expand: true
            large: true
            icon: "arrow_upward"
            busy: column.viewModel.sending
            text: column.viewModel.sending ? Tr.t("order.sending") : Tr.t("order.send")
            enabled: column.viewModel.canSend
            action: column.viewModel.canSend ? column.send : null
            Accessible.role: Accessible.Button
            Accessible.name: Tr.t("order.send_order")
        }
        KitText {
            objectName: "orderShortcutHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            step: 12
            color: Theme.alpha(Theme.palette.text, 0.55)
            text: Tr.t("order.shortcut_hint")
        }
    }
}
