import QtQuick
import Pelvo.Ui

// The caption above a group of controls.
KitText {
    width: parent ? parent.width : implicitWidth
    step: 12
    font.weight: 600
    color: Theme.palette.textSecondary
    topPadding: 8
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
