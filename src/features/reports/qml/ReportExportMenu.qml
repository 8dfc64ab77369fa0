pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Reports

// The download sheet's entries, one per kind of file; the end-of-day report only for one day.
Column {
    id: menu
    objectName: "reportExportMenu"
    property var sheet: null
    property var entries: []
    property string hint
    width: parent ? parent.width : 320
    spacing: 8
    Component.onCompleted: if (repeater.count > 0) repeater.itemAt(0).forceActiveFocus()

    Repeater {
        id: repeater
        model: menu.entries
        GlassButton {
            id: entry
            required property var modelData
            required property int index
            objectName: "reportExport_" + entry.modelData.kind
            width: menu.width
            expand: true
            variant: GlassButton.Glass
            icon: entry.modelData.icon
            text: entry.modelData.label
            enabled: entry.modelData.enabled
            activeFocusOnTab: true
            Accessible.name: text
            Accessible.role: Accessible.Button
            action: () => { if (menu.sheet) menu.sheet.done(entry.modelData.kind) }
        }
    }
    KitText {
        objectName: "reportExportHint"
        visible: menu.hint !== ""
        width: parent.width
        text: menu.hint
        step: 12
        color: Theme.palette.textSecondary
    }
}
