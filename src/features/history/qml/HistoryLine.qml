import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A label at the start and its value at the end of one line.
Item {
    id: line
    property string label
    property string value
    property bool muted: true
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 16
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ", " + value

    KitText {
        id: labelText
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width * 0.5)
        elide: Text.ElideRight
        step: 12
        color: line.muted ? Theme.palette.textSecondary : Theme.palette.text
        text: line.label
    }
    KitText {
        id: valueText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width - labelText.width - 12)
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        step: 12
        textFormat: Text.PlainText
        text: line.value
    }
}
