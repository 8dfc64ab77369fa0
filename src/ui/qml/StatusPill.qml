import QtQuick
import Qt5Compat.GraphicalEffects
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
        Rectangle {
            id: dot
            visible: pill.icon === ""
            width: 7; height: 7; radius: 3.5
            color: pill.tone
            anchors.verticalCenter: parent.verticalCenter
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: Glow { radius: 6; samples: 13; color: Theme.alpha(pill.tone, 0.6); spread: 0.2 }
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
