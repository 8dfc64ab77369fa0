import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// One line of the menu list: a category header, its station chip, a product, or "no products".
Item {
    id: row
    required property string rowKey
    required property string kind
    required property string categoryId
    required property string label
    required property string icon
    required property string imageUrl
    required property string station
    required property string productId
    required property string name
    required property string description
    required property double price
    required property double basePrice
    required property bool overrideInForce
    required property bool isActive
    required property bool available
    required property string allergensText
    required property string accessibleName
    property var viewModel: null
    property bool hasBranch: false
    property var openProduct: null
    property var openCategory: null
    property var openPrice: null

    height: kind === "header" ? header.height : kind === "station" ? 36 : kind === "none" ? 40 : card.height + 8
    ListView.onPooled: row.visible = false
    ListView.onReused: row.visible = true

    // Category header: photo (else icon), title, edit.
    Item {
        id: header
        visible: row.kind === "header"
        width: parent.width
        height: visible ? Math.max(40, title.implicitHeight) + 24 : 0
        Rectangle {
            id: photo
            visible: row.imageUrl !== ""
            anchors.left: parent.left
            width: visible ? 40 : 0
            height: 40
            radius: 12
            clip: true
            color: "transparent"
            anchors.verticalCenter: parent.verticalCenter
            Image {
                anchors.fill: parent
                source: row.kind === "header" ? row.imageUrl : ""
                sourceSize.width: 40 * Screen.devicePixelRatio
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }
        KitText {
            id: title
            objectName: "menuHeader_" + row.categoryId
            anchors.left: photo.right
            anchors.leftMargin: photo.visible ? 12 : 0
            anchors.right: edit.left
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            step: 4
            text: row.imageUrl === "" && row.icon !== "" ? row.icon + "  " + row.label : row.label
            Accessible.role: Accessible.Heading
            Accessible.name: row.label
        }
        IconSquareButton {
            id: edit
            objectName: "menuEditCategory_" + row.categoryId
            visible: row.kind === "header"
            size: 40
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "edit"
            tooltip: Tr.t("menu.edit_category")
            Accessible.name: Tr.t("menu.edit_category") + ", " + row.label
            Accessible.role: Accessible.Button
            action: () => row.openCategory(row.categoryId)
        }
    }

    StatusPill {
        objectName: "menuStation_" + row.categoryId
        visible: row.kind === "station"
        // Anchored, so that it mirrors to the right edge of a right-to-left page.
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        tone: Theme.palette.textSecondary
        icon: row.station === "bar" ? "local_bar" : row.station === "none" ? "check_circle_outline" : "soup_kitchen"
        text: row.label
    }

    KitText {
        objectName: "menuNoProducts_" + row.categoryId
        visible: row.kind === "none"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        color: Theme.palette.textSecondary
        text: row.label
    }

    PressableSurface {
        id: card
        objectName: "menuProduct_" + row.productId
        visible: row.kind === "product"
        width: parent.width
        height: visible ? Math.max(72, texts.implicitHeight + 20) : 0
        radius: 18
        pressedScale: 0.99
        label: row.accessibleName
        Accessible.role: Accessible.Button
        Accessible.name: row.accessibleName
        action: () => row.openProduct(row.productId, row.categoryId)
        Rectangle { anchors.fill: parent; radius: 18; color: Theme.surfaceColor }
        Rectangle {
            id: thumb
            visible: row.imageUrl !== ""
            anchors.left: parent.left
            anchors.leftMargin: 12
            width: visible ? 48 : 0
            height: 48
            radius: 10
            clip: true
            color: "transparent"
            anchors.verticalCenter: parent.verticalCenter
            Image {
                anchors.fill: parent
                source: row.kind === "product" ? row.imageUrl : ""
                sourceSize.width: 48 * Screen.devicePixelRatio
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                opacity: row.available ? 1 : 0.5
            }
        }
        Column {
            id: texts
            anchors.left: thumb.right
            anchors.leftMargin: 12
            anchors.right: priceCell.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            KitText {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                text: row.name
            }
            KitText {
                visible: row.description !== ""
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                step: 12
                color: Theme.palette.textSecondary
                maximumLineCount: 2
                elide: Text.ElideRight
                text: row.description
            }
            Flow {
                visible: !row.isActive || !row.available || row.allergensText !== ""
                width: parent.width
                spacing: 6
                StatusPill {
                    objectName: "menuHiddenChip_" + row.productId
                    visible: !row.isActive
                    tone: Theme.palette.textSecondary
                    text: Tr.t("menu.hidden")
                }
                StatusPill {
                    objectName: "menuSoldOutChip_" + row.productId
                    visible: !row.available
                    tone: "#E5484D"
                    text: Tr.t("menu.sold_out")
                }
                KitText {
                    visible: row.allergensText !== ""
                    step: 12
                    color: Theme.palette.textSecondary
                    text: row.allergensText
                }
            }
        }
        // The price in force at the branch; a branch price shows in the accent over the base price.
        PressableSurface {
            id: priceCell
            objectName: "menuPrice_" + row.productId
            anchors.right: availability.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(48, amounts.implicitWidth + 12)
            height: Math.max(48, amounts.implicitHeight + 8)
            radius: 12
            pressedScale: 0.96
            enabled: row.hasBranch
            label: row.overrideInForce ? Tr.t("menu.branch_price_semantics", { name: row.name }) : Tr.t("menu.branch_price")
            Accessible.role: Accessible.Button
            Accessible.name: label
            ToolTip.visible: hovered
            ToolTip.text: Tr.t("menu.branch_price")
            action: row.hasBranch ? (() => row.openPrice(row.productId, row.name)) : null
            Column {
                id: amounts
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                MoneyText {
                    objectName: "menuPriceAmount_" + row.productId
                    anchors.right: parent.right
                    amount: row.price
                    color: row.overrideInForce ? Theme.palette.accentText : Theme.palette.text
                }
                MoneyText {
                    objectName: "menuBasePrice_" + row.productId
                    visible: row.overrideInForce
                    anchors.right: parent.right
                    amount: row.basePrice
                    step: 12
                    font.strikeout: true
                    color: Theme.palette.textSecondary
                }
            }
        }
        Switch {
            id: availability
            objectName: "menuAvailable_" + row.productId
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            enabled: row.hasBranch
            checked: row.available
            Accessible.name: Tr.t("menu.available")
            Accessible.role: Accessible.CheckBox
            // The switch shows the branch's value once it has reloaded, not the tap.
            onToggled: {
                row.viewModel.setAvailable(row.productId, checked)
                checked = Qt.binding(() => row.available)
            }
        }
    }
}
