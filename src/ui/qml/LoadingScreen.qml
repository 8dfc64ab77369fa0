import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// The full-window loading view.
Item {
    objectName: "loadingScreen"
    AmbientBackground { anchors.fill: parent }
    BrandMark { anchors.centerIn: parent; size: 112 }
    BusyIndicator {
        objectName: "loadingSpinner"
        width: 28; height: 28
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 104
        running: true
        palette.dark: Theme.palette.accentText
        Accessible.name: Tr.t("common.loading")
    }
}
