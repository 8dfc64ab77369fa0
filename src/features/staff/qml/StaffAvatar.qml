import QtQuick
import Pelvo.Ui
import Pelvo.Staff

// A member's initials on a circle in the role's colour.
Rectangle {
    id: avatar
    property string initials
    property int role: 0
    property real diameter: 40
    readonly property color tone: StaffServices.roleColor(role, Theme.palette.textSecondary)
    readonly property color fill: Theme.alpha(tone, Theme.dark ? 0.24 : 0.16)
    width: diameter
    height: diameter
    radius: diameter / 2
    color: fill
    Accessible.ignored: true
    KitText {
        anchors.centerIn: parent
        text: avatar.initials
        wrapMode: Text.NoWrap
        font.pixelSize: 0.38 * avatar.diameter
        font.weight: 700
        color: Theme.ensureContrast(avatar.tone, Theme.over(avatar.fill, Theme.surfaceColor), 6.0)
    }
}
