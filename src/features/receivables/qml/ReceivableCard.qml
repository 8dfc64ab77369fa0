pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// One receivable: who owes, where from and since when, what is still owed, and the collect button.
GlassPanel {
    id: card
    property string receivableId
    property string customerName
    property string details
    property real shownAmount
    property string originalText
    property bool settled
    property bool canCollect
    property var collectAction: null

    objectName: "receivableCard_" + receivableId
    radius: 24
    padding: 0
    implicitHeight: body.implicitHeight + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: card.customerName

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10

        Row {
            width: parent.width
            spacing: 12
            Column {
                width: parent.width - amounts.width - 12
                spacing: 2
                KitText {
                    objectName: "receivableName"
                    width: parent.width
                    step: 9
                    font.weight: Font.DemiBold
                    text: card.customerName
                }
                KitText {
                    objectName: "receivableDetails"
                    width: parent.width
                    visible: text !== ""
                    step: 11
                    color: Theme.palette.textSecondary
                    text: card.details
                }
            }
            Column {
                id: amounts
                width: Math.min(140, Math.max(amountText.implicitWidth, originalLine.visible ? originalLine.implicitWidth : 0))
                spacing: 2
                MoneyText {
                    id: amountText
                    objectName: "receivableAmount"
                    anchors.right: parent.right
                    step: 9
                    font.weight: Font.DemiBold
                    amount: card.shownAmount
                }
                KitText {
                    id: originalLine
                    objectName: "receivableOriginal"
                    anchors.right: parent.right
                    visible: card.originalText !== ""
                    step: 11
                    wrapMode: Text.NoWrap
                    color: Theme.palette.textSecondary
                    text: card.originalText
                }
            }
        }
        GlassButton {
            objectName: "receivableCollect_" + card.receivableId
            visible: !card.settled && card.canCollect
            anchors.right: parent.right
            variant: GlassButton.Glass
            icon: "payments"
            text: Tr.t("receivables.collect")
            Accessible.role: Accessible.Button
            Accessible.name: text + " " + card.customerName
            action: () => { if (card.collectAction) card.collectAction() }
        }
    }
}
