import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Branches

// The branch editor's body: name, the slug (new branches only), address, open or paused, delete.
Column {
    id: content
    property var branch: ({})
    property var sheet: null

    objectName: "branchEditorContent"
    width: parent ? parent.width : 320
    spacing: 0

    BranchEditorForm {
        id: form
        objectName: "branchEditorForm"
        onFinished: message => {
            Kit.showToast(content, message, false)
            if (content.sheet)
                content.sheet.done(true)
        }
        onSlugChanged: if (slugField.text !== form.slug) {
            const at = slugField.input.cursorPosition
            slugField.text = form.slug
            slugField.input.cursorPosition = Math.min(at, form.slug.length)
        }
    }
    // The sheet hands the branch in after the body is made.
    onBranchChanged: content.start()
    Component.onCompleted: content.start()
    function start() {
        if (content.branch && content.branch.id && content.branch.id !== form.branchId)
            form.load(content.branch)
        nameField.text = form.name
        addressField.text = form.address
    }

    GlassTextField {
        id: nameField
        objectName: "branchNameField"
        width: parent.width
        icon: "storefront"
        label: Tr.t("branches.name")
        Accessible.name: label
        onTextChanged: form.name = text
        onSubmitted: form.isNew ? slugField.input.forceActiveFocus() : addressField.input.forceActiveFocus()
    }
    KitText {
        objectName: "branchNameRule"
        visible: form.nameRuleShown
        width: parent.width; step: 12
        color: Theme.errorOnSurfaces
        text: Tr.t("branches.errors.invalid_name")
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: slugField
        objectName: "branchSlugField"
        visible: form.isNew
        width: parent.width
        icon: "link"
        label: Tr.t("branches.slug")
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        Accessible.name: label
        onTextChanged: form.slug = text
        onSubmitted: addressField.input.forceActiveFocus()
    }
    KitText {
        objectName: "branchSlugNote"
        visible: form.isNew
        width: parent.width; step: 12
        color: form.slugRuleShown ? Theme.errorOnSurfaces : Theme.palette.textSecondary
        text: Tr.t(form.slugRuleShown ? "branches.slug_rule" : "branches.slug_hint")
    }
    KitText {
        objectName: "branchSlugFixed"
        visible: !form.isNew
        width: parent.width
        color: Theme.palette.textSecondary
        text: Tr.t("branches.slug_fixed", { slug: form.slug })
        Accessible.role: Accessible.StaticText
        Accessible.name: Tr.t("branches.slug") + ": /" + form.slug
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: addressField
        objectName: "branchAddressField"
        width: parent.width
        icon: "place"
        label: Tr.t("branches.address")
        Accessible.name: label
        onTextChanged: form.address = text
        onSubmitted: form.save()
    }
    KitText {
        objectName: "branchAddressRule"
        visible: form.addressRuleShown
        width: parent.width; step: 12
        color: Theme.errorOnSurfaces
        text: Tr.t("branches.address_rule")
    }
    Item { visible: !form.isNew; width: 1; height: 12 }
    Item {
        visible: !form.isNew
        width: parent.width
        height: Math.max(48, activeText.implicitHeight + 8)
        Column {
            id: activeText
            anchors.left: parent.left
            anchors.right: activeSwitch.left
            anchors.verticalCenter: parent.verticalCenter
            KitText { width: parent.width; text: Tr.t("branches.active") }
            KitText { width: parent.width; step: 12; color: Theme.palette.textSecondary; text: Tr.t("branches.active_hint") }
        }
        Switch {
            id: activeSwitch
            objectName: "branchActiveSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: form.isActive
            onToggled: form.isActive = checked
            Accessible.name: Tr.t("branches.active")
            Accessible.role: Accessible.CheckBox
        }
    }
    KitText {
        objectName: "branchEditorError"
        visible: form.errorText !== ""
        width: parent.width
        topPadding: 8
        color: Theme.errorOnSurfaces
        text: form.errorText
    }
    Item { width: 1; height: 24 }
    GlassButton {
        objectName: "branchEditorSave"
        width: parent.width
        expand: true
        large: true
        text: Tr.t("common.save")
        enabled: form.canSave
        Accessible.name: text
        Accessible.role: Accessible.Button
        action: () => form.save()
    }
    Item { visible: !form.isNew; width: 1; height: 12 }
    GlassButton {
        objectName: "branchEditorDelete"
        visible: !form.isNew
        width: parent.width
        expand: true
        variant: GlassButton.Danger
        icon: "delete"
        text: Tr.t("branches.delete")
        enabled: !form.busy
        Accessible.name: text
        Accessible.role: Accessible.Button
        action: () => {
            Kit.confirmDestructive(content, Tr.t("branches.delete"), Tr.t("branches.delete_title", { name: form.storedName }),
                                   Tr.t("branches.delete_body"))
                .then(ok => { if (ok) form.deleteBranch() })
        }
    }
}
