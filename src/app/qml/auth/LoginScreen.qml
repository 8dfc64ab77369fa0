import QtQuick
import QtQuick.Controls
import Pelvo.Core

// A page whose screen family is not built yet: its title and nothing else.
Page {
    id: page
    objectName: "loginScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: titleKey ? Tr.t(titleKey) : ""
    background: null

    Label {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        text: page.titleKey ? Tr.t(page.titleKey) : ""
        textFormat: Text.PlainText
        font.pixelSize: 24
    }
}
