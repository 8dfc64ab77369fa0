import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The review sheet of the compact layout: every line, the total and the send button, which closes
// the sheet with yes.
Column {
    id: review
    property var viewModel: null
    property var sheet: null
    objectName: "orderReviewSheet"
    spacing: 12
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("order.cart")

    CartLinesList {
        width: review.width
        viewModel: review.viewModel
    }
    Row {
        width: review.width
        KitText {
            width: parent.width - totalText.width
            step: 10
            font.weight: Font.DemiBold
            text: Tr.t("order.total")
        }
        MoneyText {
            id: totalText
            objectName: "orderReviewTotal"
            amount: review.viewModel ? review.viewModel.total : 0
        }
    }
    GlassButton {
        objectName: "orderReviewSend"
        width: review.width
        expand: true
        large: true
        icon: "arrow_upward"
        text: Tr.t("order.send")
        enabled: review.viewModel !== null && review.viewModel.canSend
        action: enabled ? () => { if (review.sheet) review.sheet.done(true) } : null
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("order.send_order")
    }
}
