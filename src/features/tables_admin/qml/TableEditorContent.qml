import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.TablesAdmin

// The table editor's body. With `quick` it is the floor's short add form: name and area only.
Column {
    id: content
    property string branchId: ""
    property var table: ({})
    property var areaSuggestions: []
    property bool quick: false
    property var sheet: null

    objectName: "tableEditorContent"
    width: parent ? parent.width : 320
    spacing: 0

    TableEditorForm {
        id: form
        objectName: "tableEditorForm"
        branchId: content.branchId
        quick: content.quick
        areaSuggestions: content.areaSuggestions
        onFinished: message => {
            Kit.showToast(content, message, false)
            if (content.sheet)
                content.sheet.done(true)
        }
        onFailed: message => Kit.showToast(content, message, true)
    }
    // The sheet hands the table in after the body is made.
    onTableChanged: content.start()
    Component.onCompleted: content.start()
    function start() {
        if (content.table && content.table.id && content.table.id !== form.tableId)
            form.load(content.table)
        nameField.text = form.name
        areaField.text = form.area
        capacityField.text = form.capacity
    }

    GlassTextField {
        id: nameField
        objectName: "tableNameField"
        width: parent.width
        icon: "table_restaurant"
        label: Tr.t(content.quick ? "floor.table_name" : "tables_admin.name")
        Accessible.name: label
        onTextChanged: form.name = text
        onSubmitted: areaField.input.forceActiveFocus()
    }
    KitText {
        objectName: "tableNameRule"
        visible: form.nameRuleShown
        width: parent.width
        step: 12
        color: Theme.errorOnSurfaces
        text: Tr.t("tables_admin.name_rule")
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: areaField
        objectName: "tableAreaField"
        width: parent.width
        icon: "map"
        label: Tr.t(content.quick ? "floor.table_area" : "tables_admin.area")
        Accessible.name: label
        onTextChanged: form.area = text
        onSubmitted: content.quick ? form.save() : capacityField.input.forceActiveFocus()
    }
    KitText {
        objectName: "tableAreaRule"
        visible: form.areaRuleShown
        width: parent.width
        step: 12
        color: Theme.errorOnSurfaces
        text: Tr.t("tables_admin.area_rule")
    }
    Flow {
        objectName: "areaSuggestions"
        visible: !content.quick && form.offeredAreas.length > 0
        width: parent.width
        topPadding: 8
        spacing: 8
        Repeater {
            model: form.offeredAreas
            delegate: ChoiceChip {
                required property string modelData
                objectName: "areaSuggestion"
                text: modelData
                Accessible.name: modelData
                Accessible.role: Accessible.Button
                action: () => { areaField.text = modelData }
            }
        }
    }
    Item { visible: !content.quick; width: 1; height: 12 }
    GlassTextField {
        id: capacityField
        objectName: "tableCapacityField"
        visible: !content.quick
        width: parent.width
        icon: "group"
        label: Tr.t("tables_admin.capacity")
        inputMethodHints: Qt.ImhDigitsOnly
        Accessible.name: label
        onTextChanged: form.capacity = text
        onSubmitted: form.save()
    }
    KitText {
        objectName: "tableCapacityRule"
        visible: form.capacityRuleShown
        width: parent.width
        step: 12
        color: Theme.errorOnSurfaces
        text: Tr.t("tables_admin.capacity_rule")
    }
    Item { visible: !content.quick; width: 1; height: 12 }
    Item {
        visible: !content.quick
        width: parent.width
        height: Math.max(48, activeText.implicitHeight + 8)
        Column {
            id: activeText
            anchors.left: parent.left
            anchors.right: activeSwitch.left
            anchors.verticalCenter: parent.verticalCenter
            KitText { width: parent.width; text: Tr.t("tables_admin.active") }
            KitText { width: parent.width; step: 12; color: Theme.palette.textSecondary; text: Tr.t("tables_admin.active_hint") }
        }
        Switch {
            id: activeSwitch
            objectName: "tableActiveSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: form.isActive
            onToggled: form.isActive = checked
            Accessible.name: Tr.t("tables_admin.active")
            Accessible.role: Accessible.CheckBox
        }
    }
    KitText {
        objectName: "tableEditorError"
        visible: form.errorText !== ""
        width: parent.width
        topPadding: 8
        color: Theme.errorOnSurfaces
        text: form.errorText
    }
    Item { width: 1; height: 24 }
    GlassButton {
        objectName: content.quick ? "addTableSave" : "tableEditorSave"
        width: parent.width
        expand: true
        large: true
        text: Tr.t("common.save")
        enabled: form.canSave
        Accessible.name: Tr.t("common.save")
        Accessible.role: Accessible.Button
        action: () => form.save()
    }
    Item { visible: !form.isNew && !content.quick; width: 1; height: 12 }
    GlassButton {
        objectName: "tableEditorDelete"
        visible: !form.isNew && !content.quick
        width: parent.width
        expand: true
        variant: GlassButton.Danger
        icon: "delete"
        text: Tr.t("tables_admin.delete")
        enabled: !form.busy
        Accessible.name: Tr.t("tables_admin.delete")
        Accessible.role: Accessible.Button
        action: () => {
            Kit.confirmDestructive(content, Tr.t("tables_admin.delete"), Tr.t("tables_admin.delete_title", { name: form.storedName }),
                                   Tr.t("tables_admin.delete_body"))
                .then(ok => { if (ok) form.deleteTable() })
        }
    }
}
