// Without "pragma ComponentBehavior: Bound": a loader cannot make a bound inline component in Qt 6.4.
import QtQuick
import Pelvo.Ui

// An empty or error state: icon, title, optional message and action.
Item {
    id: stateMessage
    property string icon: "inbox"
    property string title
    property string message
    property string actionLabel
    property var action: null
    // The content is made when the state first shows and then kept: a screen holds several
    // states that stay hidden nearly always.
    property bool made: false
    onVisibleChanged: if (visible) made = true
    implicitWidth: content.implicitWidth + 64
    implicitHeight: content.implicitHeight + 64
    Accessible.role: Accessible.StaticText
    Accessible.name: title

    Loader {
        id: content
        anchors.centerIn: parent
        active: stateMessage.visible || stateMessage.made
        // Texts wrap at a reading width, not at the width of the button under them.
        width: Math.max(0, Math.min(360, stateMessage.width - 64))
        sourceComponent: Column {
            spacing: 0
            Icon { anchors.horizontalCenter: parent.horizontalCenter; name: stateMessage.icon; size: 44; color: Theme.palette.textSecondary }
            Item { width: 1; height: 16 }
            KitText {
                width: parent.width; horizontalAlignment: Text.AlignHCenter
                text: stateMessage.title; step: 6
            }
            Item { visible: stateMessage.message !== ""; width: 1; height: 8 }
            KitText {
                visible: stateMessage.message !== ""
                width: parent.width; horizontalAlignment: Text.AlignHCenter
                text: stateMessage.message; color: Theme.palette.textSecondary
            }
            Item { visible: stateMessage.actionLabel !== ""; width: 1; height: 24 }
            GlassButton {
                objectName: "stateAction"
                visible: stateMessage.actionLabel !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                variant: GlassButton.Glass
                text: stateMessage.actionLabel
                action: stateMessage.action
            }
        }
    }
}
