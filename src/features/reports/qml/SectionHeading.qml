import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The heading a section of the dashboard starts with, and where its shortcut scrolls to.
KitText {
    width: parent ? parent.width : implicitWidth
    topPadding: 12
    step: 6
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
