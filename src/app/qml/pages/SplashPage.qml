import QtQuick
import QtQuick.Controls
import Pelvo.Core

// Shown until the stored session has been restored or found missing.
Page {
    id: page
    objectName: "splashPage"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("splash.loading")

    Column {
        anchors.centerIn: parent
        spacing: 24
        Text {
            objectName: "splashBrand"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Pelvo"
            textFormat: Text.PlainText
            font.pixelSize: 40
            font.weight: Font.DemiBold
            color: page.palette.windowText
            Accessible.ignored: true
        }
        BusyIndicator {
            objectName: "splashProgress"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 32
            height: 32
            running: true
            Accessible.name: Tr.t("splash.loading")
        }
    }
}
