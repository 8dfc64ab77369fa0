import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// Shown until the stored session has been restored or found missing: the brand and a ring.
Item {
    id: page
    objectName: "splashPage"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("splash.loading")

    Column {
        anchors.centerIn: parent
        spacing: 24
        BrandMark {
            objectName: "splashBrand"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 96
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
