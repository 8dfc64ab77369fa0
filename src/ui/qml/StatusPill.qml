import QtQuick
import Pelvo.Ui

// A tinted pill with an icon or a glowing dot and a label readable on glass.
Rectangle {
    id: pill
    property string text
    property color tone: Theme.palette.accent
    property string icon
    readonly property color pillFill: Theme.alpha(tone, Theme.dark ? 0.22 : 0.14)
    radius: height / 2
    color: pillFill
    implicitHeight: row.implicitHeight + 8
    implicitWidth: row.implicitWidth + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            visible: pill.icon !== ""
            name: pill.icon
            size: 13
            color: pill.tone
            anchors.verticalCenter: parent.verticalCenter
        }
        // The dot's glow as two soft rings: a blur layer per pill is a drawing pass of its own in
        // every frame, and the first frame of a page with pills waited for its shaders.
        Item {
            id: dot
            visible: pill.icon === ""
            width: 7; height: 7
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                anchors.centerIn: parent
                width: 15; height: 15; radius: 7.5
                color: Theme.alpha(pill.tone, 0.12)
            }
            Rectangle {
                anchors.centerIn: parent
                width: 11; height: 11; radius: 5.5
                color: Theme.alpha(pill.tone, 0.22)
            }
            Rectangle {
                anchors.fill: parent
                radius: 3.5
                color: pill.tone
            }
        }
        KitText {
            text: pill.text
            step: 13
            font.weight: 600
            wrapMode: Text.NoWrap
            color: Theme.ensureContrast(pill.tone, Theme.over(pill.pillFill, Theme.surfaceColor), 6.0)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
