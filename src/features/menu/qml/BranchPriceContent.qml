import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Menu

// The branch price sheet of one product: the base price, the branch's own price, clear.
Column {
    id: content
    property string branchId: ""
    property var product: ({})
    property var sheet: null

    objectName: "branchPriceContent"
    width: parent ? parent.width : 320
    spacing: 0

    // One start once the sheet has handed in all its values.
    Timer { id: beginLater; interval: 0; onTriggered: content.begin() }

    BranchPriceForm {
        id: form
        objectName: "branchPriceForm"
        branchId: content.branchId
        onFinished: (message, isError) => {
            if (message !== "")
                Kit.showToast(content, message, isError)
            if (content.sheet)
                content.sheet.done(true)
        }
    }
    onProductChanged: beginLater.restart()
    Component.onCompleted: beginLater.restart()
    function begin() {
        form.start(content.product || ({}))
        priceField.text = form.price
        priceField.input.forceActiveFocus()
    }

    Item {
        width: parent.width
        height: 32
        KitText {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.palette.textSecondary
            text: Tr.t("menu.base_price")
        }
        MoneyText {
            objectName: "branchBasePrice"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            amount: form.basePrice
        }
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: priceField
        objectName: "branchPriceField"
        width: parent.width
        icon: "storefront"
        label: Tr.t("menu.branch_price")
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        Accessible.name: label
        onTextChanged: form.price = text
        onSubmitted: form.save()
    }
    KitText {
        width: parent.width
        topPadding: 6
        horizontalAlignment: Text.AlignLeft
        step: 12
        color: Theme.palette.textSecondary
        text: Tr.t("menu.branch_price_hint")
    }
    KitText {
        objectName: "branchPriceError"
        visible: form.errorText !== ""
        width: parent.width
        topPadding: 8
        color: Theme.errorOnSurfaces
        text: form.errorText
    }
    Item { width: 1; height: 24 }
    GlassButton {
        objectName: "branchPriceSave"
        width: parent.width
        expand: true
        large: true
        busy: form.busy
        enabled: !form.busy
        text: Tr.t("common.save")
        Accessible.name: Tr.t("common.save")
        Accessible.role: Accessible.Button
        action: () => form.save()
    }
    Item { visible: form.hasOverride; width: 1; height: 12 }
    GlassButton {
        objectName: "branchPriceClear"
        visible: form.hasOverride
        width: parent.width
        expand: true
        variant: GlassButton.Ghost
        enabled: !form.busy
        text: Tr.t("menu.branch_price_clear")
        Accessible.name: Tr.t("menu.branch_price_clear")
        Accessible.role: Accessible.Button
        action: () => form.clear()
    }
}
