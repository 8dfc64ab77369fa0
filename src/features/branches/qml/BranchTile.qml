import QtQuick
import Pelvo.Core
import Pelvo.Ui

// One branch: storefront square, name, "/slug", address, the open or paused pill and a chevron.
PressableSurface {
    id: tile
    property string branchId
    property string name
    property string slugText
    property string addressText
    property bool isActive: true
    property string statusText

    height: Math.max(64, column.implicitHeight + 20)
    radius: 24
    pressedScale: 0.99
    Accessible.role: Accessible.Button

    Rectangle {
        id: square
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 30; height: 30; radius: 8
        color: Theme.palette.accentFilled
        Icon { anchors.centerIn: parent; name: "storefront"; size: 18; color: "#ffffff" }
    }
    Column {
        id: column
        anchors.left: square.right
        anchors.leftMargin: 14
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; text: tile.name; font.weight: Font.DemiBold; elide: Text.ElideRight; wrapMode: Text.NoWrap }
        KitText {
            width: parent.width; text: tile.slugText; step: 12; color: Theme.palette.textSecondary
            elide: Text.ElideRight; wrapMode: Text.NoWrap
        }
        KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; text: tile.addressText; step: 12; color: Theme.palette.textSecondary; elide: Text.ElideRight; wrapMode: Text.NoWrap }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        StatusPill {
            objectName: "branchStatus_" + tile.branchId
            anchors.verticalCenter: parent.verticalCenter
            tone: tile.isActive ? Theme.successOnSurfaces : Theme.palette.textSecondary
            text: tile.statusText
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
            size: 22
            color: Theme.palette.textSecondary
            opacity: 0.6
        }
    }
}
