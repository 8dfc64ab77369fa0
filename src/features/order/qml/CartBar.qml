import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The compact layout's cart: the count, the label and the total open the review sheet; so does
// the send button beside them.
GlassPanel {
    id: bar
    required property var viewModel
    property var openReview: null
    objectName: "orderCartBar"
    radius: 28
    height: 64
    raised: true
    strong: true
    blur: true
    blurRadius: 24
    backdrop: Backdrops.content

    // It floats over the menu's cards: a veil of the surface keeps its text clear of theirs.
    Rectangle {
        objectName: "orderCartBarBacking"
        anchors.fill: parent
        radius: bar.radius
        color: Theme.alpha(Theme.surfaceColor, 0.6)
    }
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("order.cart")

    PressableSurface {
        id: summary
        objectName: "orderCartSummary"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: sendButton.left
        anchors.rightMargin: 8
        radius: 28
        label: Tr.t("order.open_cart", { n: bar.viewModel.itemCount })
        action: () => { if (typeof bar.openReview === "function") bar.openReview() }
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("order.open_cart", { n: bar.viewModel.itemCount })
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: LayoutMirroring.enabled ? parent.width - width - 12 : 12
            spacing: 10
            Rectangle {
                width: 36
                height: 36
                radius: 18
                color: Theme.palette.accentFilled
                KitText {
                    objectName: "orderCartCount"
                    anchors.centerIn: parent
                    step: 11
                    font.weight: Font.Bold
                    color: Theme.palette.onAccent
                    text: String(bar.viewModel.itemCount)
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                KitText {
                    step: 12
                    text: Tr.t("order.cart")
                }
                MoneyText {
                    objectName: "orderCartTotal"
                    amount: bar.viewModel.total
                }
            }
        }
    }
    GlassButton {
        id: sendButton
        objectName: "orderCartSend"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        icon: "arrow_upward"
        text: Tr.t("order.send")
        busy: bar.viewModel.sending
        enabled: !bar.viewModel.sending
        action: enabled ? () => { if (typeof bar.openReview === "function") bar.openReview() } : null
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("order.send_order")
    }
}
