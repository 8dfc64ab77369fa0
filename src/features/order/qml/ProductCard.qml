pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Pelvo.Core
import Pelvo.Ui

// One product of the menu: its picture (or a lettered placeholder), name and price, the quantity
// badge and the remove button while it is in the cart. Sold out, it is grey and does nothing.
Item {
    id: card
    required property var product
    required property var viewModel
    property int nameLines: 3
    property var openLineSheet: null
    readonly property bool soldOut: product.soldOut
    readonly property int quantity: product.quantity
    readonly property var pairs: [["#F2C9A8", "#7A4A2E"], ["#EBDDBF", "#6B5A3A"], ["#E6CFB8", "#5E4632"], ["#EFBFA3", "#7A3F28"]]
    readonly property color base: pairs[product.pair][Theme.dark ? 1 : 0]
    readonly property real pictureHeight: (width - 20) * 0.78

    objectName: "productCard-" + product.id
    Accessible.role: Accessible.Button
    Accessible.name: product.accessibleName

    function grey(c) {
        const l = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b
        return Qt.rgba(l, l, l, 0.35 * c.a)
    }

    PressableSurface {
        id: surface
        objectName: "productCardSurface-" + card.product.id
        anchors.fill: parent
        radius: 22
        label: card.product.accessibleName
        action: card.soldOut ? null : () => card.viewModel.addProduct(card.product.id)
        longPressAction: card.soldOut ? null : () => { if (typeof card.openLineSheet === "function") card.openLineSheet(card.product.id) }
        Accessible.role: Accessible.Button
        Accessible.name: card.product.accessibleName

        GlassPanel {
            anchors.fill: parent
            radius: 22
        }
        Rectangle {
            objectName: "productCardOutline"
            anchors.fill: parent
            radius: 22
            color: "transparent"
            border.width: 2
            border.color: Theme.palette.accent
            visible: card.quantity > 0
        }
        Item {
            id: picture
            x: 10
            y: 10
            width: parent.width - 20
            height: card.pictureHeight
            clip: true
            // A diagonal gradient, top-left to bottom-right, in the shape of the rounded picture.
            RoundedGradient {
                objectName: "productPlaceholder"
                anchors.fill: parent
                radius: 18
                visible: card.product.imageUrl === "" || photo.status === Image.Error
                startColor: card.soldOut ? card.grey(Qt.tint(card.base, Theme.alpha(Theme.palette.accent, 0.25)))
                                         : Qt.tint(card.base, Theme.alpha(Theme.palette.accent, 0.25))
                endColor: card.soldOut ? card.grey(card.base) : card.base
            }
            KitText {
                objectName: "productLetter"
                anchors.centerIn: parent
                visible: card.product.imageUrl === "" || photo.status === Image.Error
                step: 3
                font.weight: Font.Bold
                color: "white"
                opacity: (Theme.dark ? 0.55 : 0.85) * (card.soldOut ? 0.35 : 1)
                text: card.product.letter
            }
            Image {
                id: photo
                objectName: "productPhoto"
                anchors.fill: parent
                visible: card.product.imageUrl !== "" && status === Image.Ready
                source: card.product.imageUrl
                sourceSize.width: Math.round(width * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                opacity: card.soldOut ? 0.35 : 1
                // Sold out: the photo in grey.
                layer.enabled: card.soldOut
                layer.effect: Desaturate { desaturation: 1 }
            }
        }
        KitText {
            id: nameText
            objectName: "productName"
            x: 12
            y: picture.y + picture.height + 10
            width: parent.width - 24
            step: 11
            font.weight: Font.DemiBold
            lineHeight: 1.2
            maximumLineCount: card.nameLines
            text: card.product.name
            // A name that does not fit takes a smaller size.
            font.pixelSize: truncated ? Math.round((style ? style.size : 15) * 0.86) : (style ? style.size : 15)
            font.letterSpacing: truncated ? -0.2 : 0
        }
        MoneyText {
            objectName: "productPrice"
            visible: !card.soldOut
            x: LayoutMirroring.enabled ? parent.width - width - 12 : 12
            y: nameText.y + nameText.height + 4
            amount: card.product.price
        }
        KitText {
            objectName: "productSoldOut"
            visible: card.soldOut
            x: LayoutMirroring.enabled ? parent.width - width - 12 : 12
            y: nameText.y + nameText.height + 4
            step: 12
            color: Theme.ensureContrast("#E5484D", Theme.surfaceColor, 4.5)
            text: Tr.t("menu.sold_out")
        }
    }

    Rectangle {
        id: badge
        objectName: "productQuantityBadge"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: Math.max(28, badgeText.implicitWidth + 14)
        height: 28
        radius: 14
        color: Theme.palette.accentFilled
        scale: card.quantity > 0 ? 1 : 0
        visible: scale > 0
        Behavior on scale { NumberAnimation { duration: Theme.animationsEnabled ? 220 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1] } }
        Accessible.role: Accessible.StaticText
        Accessible.name: String(card.quantity)
        KitText {
            id: badgeText
            anchors.centerIn: parent
            step: 12
            font.weight: Font.Bold
            color: Theme.palette.onAccent
            text: String(card.quantity)
        }
    }
    IconSquareButton {
        objectName: "productRemoveOne-" + card.product.id
        visible: card.quantity > 0
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 6
        size: 32
        icon: "remove"
        tooltip: Tr.t("order.remove_one", { name: card.product.name })
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("order.remove_one", { name: card.product.name })
        action: () => card.viewModel.removeOne(card.product.id)
    }
}
