import QtQuick
import Pelvo.Core
import Pelvo.Ui

// One line of a bill: the quantity badge, the name with its meta line and kitchen pill, the line
// amount and, where offered, the adjust button.
Item {
    id: row
    required property string itemId
    required property real quantity
    required property string name
    required property string meta
    required property bool cancelled
    required property bool comped
    required property string prepStatus
    required property bool showPill
    required property bool canServe
    required property bool canAdjust
    required property real amount
    property var serve: null
    property var adjust: null
    readonly property color redTone: { Theme.palette; return Theme.onSurfaces("#E5484D") }
    implicitHeight: Math.max(56, textColumn.implicitHeight + 20)

    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 10
        color: row.cancelled ? Theme.alpha("#E5484D", 0.10) : Theme.alpha(Theme.palette.accent, 0.12)
        KitText {
            anchors.centerIn: parent
            step: 12
            font.weight: Font.DemiBold
            text: row.quantity
        }
    }
    Column {
        id: textColumn
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: amountText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        KitText {
            objectName: "billItemName-" + row.itemId
            width: parent.width
            step: 10
            font.weight: Font.DemiBold
            font.strikeout: row.cancelled || row.comped
            color: row.cancelled ? Theme.palette.textSecondary : Theme.palette.text
            textFormat: Text.PlainText
            text: row.name
        }
        KitText {
            objectName: "billItemMeta-" + row.itemId
            width: parent.width
            step: 13
            color: row.cancelled ? row.redTone : Theme.palette.textSecondary
            textFormat: Text.PlainText
            text: row.meta
        }
        PrepStatusPill {
            objectName: "billItemPill-" + row.itemId
            // A column places by x, which does not mirror.
            x: LayoutMirroring.enabled ? parent.width - width : 0
            visible: row.showPill
            status: row.prepStatus
            canServe: row.canServe
            serve: row.serve
        }
    }
    MoneyText {
        id: amountText
        objectName: "billItemAmount-" + row.itemId
        anchors.right: adjustButton.visible ? adjustButton.left : parent.right
        anchors.rightMargin: adjustButton.visible ? 4 : 12
        anchors.verticalCenter: parent.verticalCenter
        amount: row.amount
        color: row.cancelled ? Theme.palette.textSecondary : Theme.palette.text
    }
    IconSquareButton {
        id: adjustButton
        objectName: "adjust-" + row.itemId
        visible: row.canAdjust
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        size: 40
        icon: "more_vert"
        tooltip: Tr.t("bill.adjust")
        action: visible && typeof row.adjust === "function" ? () => row.adjust() : null
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("bill.adjust")
    }
}
