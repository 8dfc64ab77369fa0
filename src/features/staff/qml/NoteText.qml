import QtQuick
import Pelvo.Ui

// A small note under a field: secondary, or in the error colour.
KitText {
    property bool error: false
    width: parent ? parent.width : implicitWidth
    step: 12
    color: error ? Theme.errorOnSurfaces : Theme.palette.textSecondary
    visible: text !== ""
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
