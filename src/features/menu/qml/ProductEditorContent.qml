pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Menu

// The product editor's body. It saves from inside and closes only once the save went through.
Column {
    id: content
    property var menu: null
    property var product: ({})
    property string categoryId: ""
    property var categories: []
    property var sheet: null

    objectName: "productEditorContent"
    width: parent ? parent.width : 320
    spacing: 0

    // One start once the sheet has handed in all its values.
    Timer { id: beginLater; interval: 0; onTriggered: content.begin() }

    ProductEditorForm {
        id: form
        objectName: "productEditorForm"
        menu: content.menu
        onFinished: (message, isError) => {
            Kit.showToast(content, message, isError)
            if (content.sheet)
                content.sheet.done(true)
        }
        onToast: (message, isError) => Kit.showToast(content, message, isError)
    }
    // The sheet hands its values in after the body is made: start once they are all there.
    onProductChanged: beginLater.restart()
    onCategoriesChanged: beginLater.restart()
    onCategoryIdChanged: beginLater.restart()
    Component.onCompleted: beginLater.restart()
    property string begunWith: "-"
    function begin() {
        const key = (content.product && content.product.id ? content.product.id : "") + "|" + content.categoryId + "|" + content.categories.length
        if (key === content.begunWith)
            return
        content.begunWith = key
        form.start(content.categoryId, content.product || ({}), content.categories)
        nameField.text = form.name
        priceField.text = form.price
        descriptionField.text = form.description
        nameEnField.text = form.nameEn
        descriptionEnField.text = form.descriptionEn
        nameField.input.forceActiveFocus()
    }

    PhotoField {
        id: photoField
        objectName: "productPhoto"
        imageUrl: form.shownImageUrl
        pickedImage: form.pickedPhotoUrl
        // Callbacks, not signals: set once the field is made.
        Component.onCompleted: {
            photoField.onPick = () => form.pickPhoto()
            photoField.onRemove = () => form.removePhoto()
        }
    }
    Item { width: 1; height: 16 }
    GlassTextField {
        id: nameField
        objectName: "productNameField"
        width: parent.width
        icon: "local_cafe"
        label: Tr.t("menu.product_name")
        Accessible.name: label
        onTextChanged: form.name = text
        onSubmitted: priceField.input.forceActiveFocus()
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: priceField
        objectName: "productPriceField"
        width: parent.width
        icon: "sell"
        label: Tr.t("menu.product_price")
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        Accessible.name: label
        onTextChanged: form.price = text
        onSubmitted: descriptionField.input.forceActiveFocus()
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: descriptionField
        objectName: "productDescriptionField"
        width: parent.width
        icon: "notes"
        label: Tr.t("menu.product_description")
        Accessible.name: label
        onTextChanged: form.description = text
        onSubmitted: allergenField.input.forceActiveFocus()
    }
    Item { width: 1; height: 16 }
    KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; text: Tr.t("menu.allergens") }
    Item { width: 1; height: 8 }
    Flow {
        objectName: "productAllergens"
        visible: form.allergens.length > 0
        width: parent.width
        spacing: 8
        bottomPadding: 8
        Repeater {
            model: form.allergens
            delegate: ChoiceChip {
                required property string modelData
                objectName: "allergen_" + modelData
                icon: "close"
                text: modelData
                Accessible.name: Tr.t("menu.allergen_remove", { name: modelData })
                Accessible.role: Accessible.Button
                ToolTip.visible: hovered
                ToolTip.text: Tr.t("menu.allergen_remove", { name: modelData })
                action: () => form.removeAllergen(modelData)
            }
        }
    }
    GlassTextField {
        id: allergenField
        objectName: "allergenField"
        width: parent.width
        icon: "shield"
        label: Tr.t("menu.allergen_add_hint")
        Accessible.name: label
        // A comma takes the text into the list; the field then shows what is left.
        onTextChanged: {
            form.allergenField = text
            if (text !== form.allergenField)
                text = form.allergenField
        }
        onSubmitted: { form.commitAllergens(); text = "" }
        suffix: IconSquareButton {
            objectName: "allergenAdd"
            size: 32
            icon: "add"
            background: "transparent"
            tooltip: Tr.t("menu.allergen_add")
            Accessible.name: tooltip
            Accessible.role: Accessible.Button
            action: () => { form.commitAllergens(); allergenField.text = "" }
        }
    }
    Item { width: 1; height: 16 }
    KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; text: Tr.t("menu.english") }
    Item { width: 1; height: 8 }
    GlassTextField {
        id: nameEnField
        objectName: "productNameEnField"
        width: parent.width
        icon: "translate"
        label: Tr.t("menu.product_name_en")
        Accessible.name: label
        onTextChanged: form.nameEn = text
        onSubmitted: descriptionEnField.input.forceActiveFocus()
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: descriptionEnField
        objectName: "productDescriptionEnField"
        width: parent.width
        icon: "notes"
        label: Tr.t("menu.product_description_en")
        Accessible.name: label
        onTextChanged: form.descriptionEn = text
        onSubmitted: form.save()
    }
    Item { width: 1; height: 16 }
    KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; text: Tr.t("menu.product_category") }
    Item { width: 1; height: 8 }
    Flow {
        objectName: "productCategories"
        width: parent.width
        spacing: 8
        Repeater {
            model: form.categories
            delegate: ChoiceChip {
                required property var modelData
                objectName: "productCategory_" + modelData.id
                text: modelData.name
                selected: form.categoryId === modelData.id
                Accessible.name: modelData.name
                Accessible.role: Accessible.RadioButton
                action: () => { form.categoryId = modelData.id }
            }
        }
    }
    Item { width: 1; height: 12 }
    Item {
        width: parent.width
        height: 48
        KitText {
            anchors.left: parent.left
            anchors.right: activeSwitch.left
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("menu.product_active")
        }
        MouseArea { anchors.fill: parent; onClicked: form.isActive = !form.isActive }
        Switch {
            id: activeSwitch
            objectName: "productActiveSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: form.isActive
            onToggled: form.isActive = checked
            Accessible.name: Tr.t("menu.product_active")
            Accessible.role: Accessible.CheckBox
        }
    }
    KitText {
        objectName: "productEditorError"
        visible: form.errorText !== ""
        width: parent.width
        topPadding: 8
        color: Theme.errorOnSurfaces
        text: form.errorText
    }
    Item { width: 1; height: 24 }
    GlassButton {
        objectName: "productEditorSave"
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
    Item { visible: !form.isNew; width: 1; height: 12 }
    GlassButton {
        objectName: "productEditorDelete"
        visible: !form.isNew
        width: parent.width
        expand: true
        variant: GlassButton.Ghost
        icon: "delete"
        text: Tr.t("menu.delete_product")
        enabled: !form.busy
        Accessible.name: Tr.t("menu.delete_product")
        Accessible.role: Accessible.Button
        action: () => {
            Kit.confirmDestructive(content, Tr.t("menu.delete"), Tr.t("menu.delete_product_title", { name: form.storedName }),
                                   Tr.t("menu.delete_product_body"))
                .then(ok => { if (ok) form.deleteProduct() })
        }
    }
}
