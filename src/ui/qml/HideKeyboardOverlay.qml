import QtQuick
import Pelvo.Core
import Pelvo.Ui

// While an on-screen keyboard is up, a button above it takes the focus away to close it.
Item {
    id: overlay
    default property alias content: holder.data
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    Item { id: holder; anchors.fill: parent }
    PressableSurface {
        objectName: "hideKeyboard"
        visible: overlay.keyboardHeight > 0
        width: 52; height: 44
        radius: 22
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: overlay.keyboardHeight + 8
        label: Tr.t("common.hide_keyboard")
        action: () => { overlay.forceActiveFocus(); Qt.inputMethod.hide() }
        GlassPanel { anchors.fill: parent; radius: 22; blur: true; strong: true; raised: true }
        Icon { anchors.centerIn: parent; name: "keyboard_hide"; size: 22 }
    }
}
