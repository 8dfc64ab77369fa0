import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A label and its value at the end; a muted line is smaller and quieter.
Item {
    id: line
    property string label
    property string value
    property bool muted: false
    property bool strong: false
    width: parent ? parent.width : 200
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 6
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

    KitText {
        id: labelText
        anchors.left: parent.left
        anchors.right: valueText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: line.label
        step: line.muted ? 12 : (line.strong ? 8 : 10)
        font.weight: line.strong ? Font.DemiBold : Font.Normal
        color: line.muted ? Theme.palette.textSecondary : Theme.palette.text
    }
    KitText {
        id: valueText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, line.width * 0.6)
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.NoWrap
        text: line.value
        step: line.muted ? 12 : (line.strong ? 8 : 10)
        font.weight: line.strong ? Font.DemiBold : Font.Normal
        color: line.muted ? Theme.palette.textSecondary : Theme.palette.text
    }
}
