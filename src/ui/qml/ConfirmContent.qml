import QtQuick
import Pelvo.Ui

// The body of confirmDestructive: the message and one danger button.
Column {
    id: confirm
    property string message
    property string confirmLabel
    property var sheet: null
    width: parent ? parent.width : 300
    spacing: 0
    KitText {
        visible: confirm.message !== ""
        width: parent.width
        text: confirm.message
        color: Theme.palette.textSecondary
    }
    Item { visible: confirm.message !== ""; width: 1; height: 24 }
    GlassButton {
        objectName: "confirmButton"
        width: parent.width
        text: confirm.confirmLabel
        variant: GlassButton.Danger
        expand: true
        action: () => { if (confirm.sheet) confirm.sheet.done(true) }
    }
}
