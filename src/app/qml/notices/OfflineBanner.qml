import QtQuick
import Pelvo.Core
import Pelvo.App
import Pelvo.Ui

// A thin strip while the realtime channel is offline; an empty box of no height otherwise.
// The navigation shell places it at the top of the signed-in content, full width.
Item {
    id: banner
    objectName: "offlineBanner"
    property bool offline: AppNotices.offline

    implicitWidth: label.implicitWidth + 32
    implicitHeight: offline ? label.implicitHeight + 12 : 0
    Behavior on implicitHeight { NumberAnimation { duration: Theme.fadeDuration; easing.type: Easing.OutCubic } }
    height: implicitHeight
    // Collapsed, the strip is gone for assistive tools too, its text included.
    visible: height > 0
    clip: true
    Accessible.role: Accessible.AlertMessage
    Accessible.name: offline ? label.text : ""
    Accessible.ignored: !offline

    Rectangle {
        anchors.fill: parent
        color: Theme.offlineFill
    }
    KitText {
        id: label
        objectName: "offlineBannerText"
        x: 16
        // Stays centred in the strip while it grows or collapses.
        anchors.verticalCenter: parent.verticalCenter
        width: banner.width - 32
        topPadding: 0
        horizontalAlignment: Text.AlignHCenter
        step: 13
        color: Theme.offlineText
        text: Tr.t("common.offline")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !banner.offline
    }
}
