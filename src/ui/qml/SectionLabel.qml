import QtQuick
import Pelvo.Ui

// A list section heading inside the page padding.
KitText {
    property string label
    readonly property var pad: WindowClass.pagePadding(Window.width)
    leftPadding: pad.left
    rightPadding: pad.right
    topPadding: pad.top
    bottomPadding: 8
    width: parent ? parent.width : implicitWidth
    text: label.toUpperCase()
    step: 13
    font.weight: 600
    color: Theme.palette.textSecondary
    Accessible.role: Accessible.Heading
    Accessible.name: label
}
