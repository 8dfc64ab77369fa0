import QtQuick
import Pelvo.Ui

// A numbered step: the number in an accent circle, then its text.
Row {
    id: heading
    property int number: 1
    property string text
    spacing: 12
    width: parent ? parent.width : 300
    Accessible.role: Accessible.Heading
    Accessible.name: number + ". " + text
    Rectangle {
        width: 26; height: 26; radius: 13
        color: Theme.palette.accentFilled
        KitText { anchors.centerIn: parent; text: heading.number; step: 11; font.weight: 600; color: Theme.palette.onAccent }
    }
    KitText {
        width: heading.width - 38
        anchors.verticalCenter: parent.verticalCenter
        text: heading.text
        font.weight: 600
        Accessible.ignored: true
    }
}
