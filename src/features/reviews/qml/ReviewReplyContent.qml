import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The reply editor's body: the text, and save once it holds more than blanks.
Column {
    id: form
    property string initialText
    property var sheet: null
    width: parent ? parent.width : 300
    spacing: 16

    GlassTextField {
        id: field
        objectName: "reviewReplyField"
        width: parent.width
        hint: Tr.t("reviews.reply_hint")
        text: form.initialText
        inputMethodHints: Qt.ImhNone
        Accessible.role: Accessible.EditableText
        Accessible.name: Tr.t("reviews.reply_hint")
        onSubmitted: form.save()
        // The service keeps replies up to 1000 characters.
        Component.onCompleted: { field.input.maximumLength = 1000; field.input.forceActiveFocus() }
    }
    GlassButton {
        objectName: "reviewReplySave"
        width: parent.width
        expand: true
        variant: GlassButton.Primary
        text: Tr.t("common.save")
        enabled: field.text.trim() !== ""
        Accessible.role: Accessible.Button
        Accessible.name: text
        action: () => form.save()
    }
    function save() {
        if (field.text.trim() !== "" && sheet)
            sheet.done(field.text)
    }
}
