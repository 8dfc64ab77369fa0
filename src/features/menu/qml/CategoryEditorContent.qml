pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Menu

// The category editor's body. It saves from inside and closes only once the save went through.
Column {
    id: content
    property var menu: null
    property var category: ({})
    property var sheet: null

    objectName: "categoryEditorContent"
    width: parent ? parent.width : 320
    spacing: 0

    // One start once the sheet has handed in all its values.
    Timer { id: beginLater; interval: 0; onTriggered: content.begin() }

    CategoryEditorForm {
        id: form
        objectName: "categoryEditorForm"
        menu: content.menu
        onFinished: (message, isError) => {
            Kit.showToast(content, message, isError)
            if (content.sheet)
                content.sheet.done(true)
        }
        onToast: (message, isError) => Kit.showToast(content, message, isError)
    }
    // The sheet hands the category in after the body is made.
    onCategoryChanged: beginLater.restart()
    Component.onCompleted: beginLater.restart()
    property string begunWith: "-"
    function begin() {
        const key = content.category && content.category.id ? content.category.id : ""
        if (key === content.begunWith)
            return
        content.begunWith = key
        form.start(content.category || ({}))
        nameField.text = form.name
        nameEnField.text = form.nameEn
        nameField.input.forceActiveFocus()
    }

    GlassTextField {
        id: nameField
        objectName: "categoryNameField"
        width: parent.width
        icon: "label"
        label: Tr.t("menu.category_name")
        Accessible.name: label
        onTextChanged: form.name = text
        onSubmitted: nameEnField.input.forceActiveFocus()
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: nameEnField
        objectName: "categoryNameEnField"
        width: parent.width
        icon: "translate"
        label: Tr.t("menu.category_name_en")
        Accessible.name: label
        onTextChanged: form.nameEn = text
        onSubmitted: form.save()
    }
    Item { width: 1; height: 16 }
    KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; text: Tr.t("menu.category_icon") }
    Item { width: 1; height: 8 }
    EmojiPicker {
        id: iconPicker
        objectName: "categoryIconPicker"
        width: parent.width
        current: form.icon
        Component.onCompleted: iconPicker.onChange = value => { form.icon = value }
    }
    Item { width: 1; height: 16 }
    KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; text: Tr.t("menu.category_photo") }
    Item { width: 1; height: 8 }
    PhotoField {
        id: photoField
        objectName: "categoryPhoto"
        imageUrl: form.shownImageUrl
        pickedImage: form.pickedPhotoUrl
        placeholderText: form.icon
        // Callbacks, not signals: set once the field is made.
        Component.onCompleted: {
            photoField.onPick = () => form.pickPhoto()
            photoField.onRemove = () => form.removePhoto()
        }
    }
    Item { width: 1; height: 16 }
    KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; text: Tr.t("menu.station") }
    Item { width: 1; height: 8 }
    Row {
        spacing: 8
        Repeater {
            model: [{ value: "kitchen", label: Tr.t("menu.station_kitchen") }, { value: "bar", label: Tr.t("menu.station_bar") },
                    { value: "none", label: Tr.t("menu.station_none") }]
            delegate: ChoiceChip {
                required property var modelData
                objectName: "categoryStation_" + modelData.value
                text: modelData.label
                selected: form.station === modelData.value
                Accessible.name: text
                Accessible.role: Accessible.RadioButton
                action: () => { form.station = modelData.value }
            }
        }
    }
    KitText {
        width: parent.width
        topPadding: 6
        horizontalAlignment: Text.AlignLeft
        step: 12
        color: Theme.palette.textSecondary
        text: form.station === "bar" ? Tr.t("menu.station_hint_bar") : form.station === "none" ? Tr.t("menu.station_hint_none")
                                                                                   : Tr.t("menu.station_hint_kitchen")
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
            text: Tr.t("menu.category_active")
        }
        MouseArea { anchors.fill: parent; onClicked: form.isActive = !form.isActive }
        Switch {
            id: activeSwitch
            objectName: "categoryActiveSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: form.isActive
            onToggled: form.isActive = checked
            Accessible.name: Tr.t("menu.category_active")
            Accessible.role: Accessible.CheckBox
        }
    }
    KitText {
        objectName: "categoryEditorError"
        visible: form.errorText !== ""
        width: parent.width
        topPadding: 8
        color: Theme.errorOnSurfaces
        text: form.errorText
    }
    Item { width: 1; height: 24 }
    GlassButton {
        objectName: "categoryEditorSave"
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
        objectName: "categoryEditorDelete"
        visible: !form.isNew
        width: parent.width
        expand: true
        variant: GlassButton.Ghost
        icon: "delete"
        text: Tr.t("menu.delete_category")
        enabled: !form.busy
        Accessible.name: Tr.t("menu.delete_category")
        Accessible.role: Accessible.Button
        action: () => {
            Kit.confirmDestructive(content, Tr.t("menu.delete"), Tr.t("menu.delete_category_title", { name: form.storedName }),
                                   Tr.t("menu.delete_category_body"))
                .then(ok => { if (ok) form.deleteCategory() })
        }
    }
}
