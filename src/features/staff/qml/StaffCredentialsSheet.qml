import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Staff

// The one-time credentials of a new or reset member, with copy buttons.
Column {
    id: sheetBody
    objectName: "staffCredentials"
    property var credentials: null
    property var sheet: null
    width: parent ? parent.width : 400
    spacing: 14

    readonly property color amber: Theme.ensureContrast("#F2A93B", Theme.surfaceColor, 4.6)
    Connections {
        target: sheetBody.credentials
        function onCopied(message) { Kit.showToast(sheetBody, message, false) }
    }
    Component.onCompleted: doneButton.forceActiveFocus()

    Rectangle {
        objectName: "staffOnceWarning"
        width: parent.width
        height: warningRow.implicitHeight + 24
        radius: 16
        color: Theme.alpha("#F2A93B", Theme.dark ? 0.18 : 0.12)
        border.width: 1
        border.color: Theme.alpha("#F2A93B", 0.5)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: warningText.text
        Row {
            id: warningRow
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28
            spacing: 10
            Icon { name: "warning"; size: 22; color: sheetBody.amber; anchors.verticalCenter: parent.verticalCenter }
            KitText {
                id: warningText
                width: parent.width - 32
                text: Tr.t("staff.once_warning")
                color: sheetBody.amber
                font.weight: 600
            }
        }
    }
    KitText {
        objectName: "staffCredentialsName"
        width: parent.width
        step: 5
        text: sheetBody.credentials ? sheetBody.credentials.name : ""
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    CopyRow {
        objectName: "staffCredentialsEmail"
        caption: Tr.t("staff.email")
        value: sheetBody.credentials ? sheetBody.credentials.email : ""
        copy: () => sheetBody.credentials.copyEmail()
    }
    CopyRow {
        objectName: "staffCredentialsPassword"
        caption: Tr.t("staff.temp_password")
        value: sheetBody.credentials ? sheetBody.credentials.password : ""
        secret: true
        copy: () => sheetBody.credentials.copyPassword()
    }
    NoteText {
        objectName: "staffCredentialsExpiry"
        text: sheetBody.credentials && sheetBody.credentials.hasExpiry ? sheetBody.credentials.expiresText : ""
    }
    GlassButton {
        objectName: "staffCopyAll"
        width: parent.width
        expand: true
        variant: GlassButton.Glass
        icon: "content_copy"
        text: Tr.t("staff.copy_all")
        action: () => sheetBody.credentials.copyAll()
    }
    GlassButton {
        id: doneButton
        objectName: "staffCredentialsDone"
        width: parent.width
        expand: true
        text: Tr.t("staff.done")
        action: () => { if (sheetBody.sheet) sheetBody.sheet.done(undefined) }
    }
}
