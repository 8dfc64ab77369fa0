import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Floor

// The add-table dialog's body: name and area, and save.
Column {
    id: content
    property string branchId: ""
    property var sheet: null

    objectName: "addTableContent"
    width: parent ? parent.width : 320
    spacing: 0

    AddTableForm {
        id: form
        branchId: content.branchId
        name: nameField.text
        area: areaField.text
        onSaved: {
            Kit.showToast(content, Tr.t("floor.table_created"), false)
            if (content.sheet)
                content.sheet.done(true)
        }
        onFailed: message => Kit.showToast(content, message, true)
    }

    GlassTextField {
        id: nameField
        objectName: "tableNameField"
        width: parent.width
        icon: "table_restaurant"
        label: Tr.t("floor.table_name")
        Accessible.name: Tr.t("floor.table_name")
    }
    Item { width: 1; height: 12 }
    GlassTextField {
        id: areaField
        objectName: "tableAreaField"
        width: parent.width
        icon: "map"
        label: Tr.t("floor.table_area")
        Accessible.name: Tr.t("floor.table_area")
        onSubmitted: form.save()
    }
    Item { width: 1; height: 24 }
    GlassButton {
        objectName: "addTableSave"
        width: parent.width
        expand: true
        large: true
        text: Tr.t("common.save")
        enabled: !form.busy
        Accessible.name: Tr.t("common.save")
        action: () => form.save()
    }
}
