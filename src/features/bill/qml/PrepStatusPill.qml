import QtQuick
import Pelvo.Core
import Pelvo.Ui

// An item's kitchen state; a ready item's pill serves it when tapped.
PressableSurface {
    id: pill
    property string status: ""
    property bool canServe: false
    property var serve: null
    readonly property string textKey: status === "preparing" ? "kitchen.status_preparing"
                                     : status === "ready" ? "kitchen.ready_serve" : "kitchen.status_queued"
    readonly property color tone: {
        Theme.palette
        return status === "preparing" ? Theme.onSurfaces("#F2A93B")
             : status === "ready" ? Theme.onSurfaces("#2FB67C") : Theme.palette.textSecondary
    }
    implicitWidth: pillRow.implicitWidth + 20
    implicitHeight: 26
    radius: 999
    opacity: 1
    label: Tr.t(pill.textKey)
    action: pill.canServe && typeof pill.serve === "function" ? () => pill.serve() : null
    Accessible.role: pill.canServe ? Accessible.Button : Accessible.StaticText
    Accessible.name: Tr.t(pill.textKey)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.alpha(pill.tone, Theme.dark ? 0.22 : 0.14)
    }
    Row {
        id: pillRow
        anchors.centerIn: parent
        spacing: 4
        Icon {
            visible: pill.status === "ready"
            name: "room_service"
            size: 14
            color: pill.tone
            anchors.verticalCenter: parent.verticalCenter
        }
        KitText {
            step: 13
            wrapMode: Text.NoWrap
            color: pill.tone
            font.weight: Font.DemiBold
            text: Tr.t(pill.textKey)
        }
    }
}
