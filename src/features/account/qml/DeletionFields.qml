import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The password and, with two-factor on, the current code of a deletion form.
Column {
    id: fields
    required property var form
    width: parent ? parent.width : 300
    spacing: 0

    GlassTextField {
        id: password
        objectName: "deletionPassword"
        width: parent.width
        label: Tr.t("account_delete.password")
        icon: "lock"
        obscure: true
        readOnly: fields.form.busy
        onEdited: t => fields.form.password = t
        Connections { target: fields.form; function onPasswordChanged() { if (password.text !== fields.form.password) password.text = fields.form.password } }
    }
    Item { width: 1; height: 16; visible: fields.form.totpOn }
    KitText {
        visible: fields.form.totpOn
        width: parent.width
        text: Tr.t("account_delete.code")
        color: Theme.palette.textSecondary
    }
    Item { width: 1; height: 8; visible: fields.form.totpOn }
    OneTimeCodeField {
        id: code
        objectName: "deletionCode"
        visible: fields.form.totpOn
        width: parent.width
        accessibleLabel: Tr.t("account_delete.code")
        input.readOnly: fields.form.busy
        onEdited: t => fields.form.code = t
        Connections { target: fields.form; function onCodeChanged() { if (code.text !== fields.form.code) code.text = fields.form.code } }
    }
    Item { width: 1; height: 16; visible: errorBox.visible }
    FormErrorBox {
        id: errorBox
        objectName: "deletionError"
        visible: fields.form.errorText !== ""
        text: fields.form.errorText
    }
}
