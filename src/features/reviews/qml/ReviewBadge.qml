import QtQuick
import Pelvo.Ui

// A small rounded label with an icon, in a colour kept legible on its own tint.
Rectangle {
    id: badge
    property string text
    property string icon
    property color tone: Theme.palette.accentFilled
    readonly property color fill: Theme.alpha(tone, Theme.palette.dark ? 0.22 : 0.14)
    readonly property color ink: Theme.ensureContrast(tone, Theme.over(fill, Theme.over(Theme.palette.glassFill, Theme.palette.background)), 6.0)
    radius: height / 2
    color: fill
    implicitHeight: 24
    implicitWidth: row.implicitWidth + 16
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Icon { name: badge.icon; size: 13; color: badge.ink; anchors.verticalCenter: parent.verticalCenter }
        KitText {
            step: 12
            text: badge.text
            color: badge.ink
            font.weight: Font.DemiBold
            wrapMode: Text.NoWrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
