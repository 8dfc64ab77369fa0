import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A page whose screen family is not built yet: its title and nothing else.
Item {
    id: page
    objectName: "placeholderPage"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: titleKey ? Tr.t(titleKey) : ""

    KitText {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        step: 5
        font.weight: Font.DemiBold
        text: page.titleKey ? Tr.t(page.titleKey) : ""
    }
}
