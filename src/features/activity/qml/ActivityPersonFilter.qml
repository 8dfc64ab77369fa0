import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Whose actions are listed: a pill that opens the person sheet, and a clear button once someone is chosen.
Item {
    id: filter
    property string choice
    property string accessibleName
    property bool hasPerson: false
    property var pick: null
    property var clear: null
    implicitHeight: Math.max(48, pill.implicitHeight)
    implicitWidth: pill.implicitWidth + (clearButton.visible ? clearButton.width + 8 : 0)

    PressableSurface {
        id: pill
        objectName: "activityPersonFilter"
        anchors.left: parent.left
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.rightMargin: clearButton.visible ? 8 : 0
        height: Math.max(48, row.implicitHeight + 16)
        radius: height / 2
        pressedScale: 0.98
        label: filter.accessibleName
        action: filter.pick
        focus: true
        PillSurface { anchors.fill: parent }
        Row {
            id: row
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            Icon { name: "person_search"; size: 20; color: Theme.palette.textSecondary; anchors.verticalCenter: parent.verticalCenter }
            Item { width: 8; height: 1 }
            KitText {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, row.width * 0.4)
                text: Tr.t("activity.person") + ": "
                color: Theme.palette.textSecondary
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            KitText {
                objectName: "activityPersonChoice"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, row.width - 20 - 8 - caption.width - 4 - 20)
                text: filter.choice
                font.weight: 600
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            Item { width: 4; height: 1 }
            Icon { name: "expand_more"; size: 20; anchors.verticalCenter: parent.verticalCenter }
        }
    }
    IconSquareButton {
        id: clearButton
        objectName: "activityClearPerson"
        visible: filter.hasPerson
        anchors.right: parent.right
        anchors.verticalCenter: pill.verticalCenter
        size: 48
        icon: "close"
        tooltip: Tr.t("activity.clear_filter")
        action: filter.clear
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("activity.clear_filter")
    }
}
