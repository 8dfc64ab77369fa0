import QtQuick
import Pelvo.Ui

// A form's failure: an icon and the text, both in red, the text wrapping.
Item {
    id: box
    property string text
    width: parent ? parent.width : 320
    implicitHeight: Math.max(20, message.implicitHeight)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Icon {
        id: mark
        anchors.left: parent.left
        name: "error_outline"
        size: 20
        color: Theme.errorOnSurfaces
    }
    KitText {
        id: message
        objectName: box.objectName !== "" ? box.objectName + "Text" : "formErrorText"
        anchors.left: mark.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        text: box.text
        wrapMode: Text.Wrap
        color: Theme.errorOnSurfaces
        Accessible.ignored: true
    }
}
