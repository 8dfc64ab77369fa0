import QtQuick
import Pelvo.Ui

// An empty or error state: icon, title, optional message and action.
Item {
    id: state
    property string icon: "inbox"
    property string title
    property string message
    property string actionLabel
    property var action: null
    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64
    Accessible.role: Accessible.StaticText
    Accessible.name: title

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, state.width - 64)
        spacing: 0
        Icon { anchors.horizontalCenter: parent.horizontalCenter; name: state.icon; size: 44; color: Theme.palette.textSecondary }
        Item { width: 1; height: 16 }
        KitText {
            width: parent.width; horizontalAlignment: Text.AlignHCenter
            text: state.title; step: 6
        }
        Item { visible: state.message !== ""; width: 1; height: 8 }
        KitText {
            visible: state.message !== ""
            width: parent.width; horizontalAlignment: Text.AlignHCenter
            text: state.message; color: Theme.palette.textSecondary
        }
        Item { visible: state.actionLabel !== ""; width: 1; height: 24 }
        GlassButton {
            objectName: "stateAction"
            visible: state.actionLabel !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            variant: GlassButton.Glass
            text: state.actionLabel
            action: state.action
        }
    }
}
