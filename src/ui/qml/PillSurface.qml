import QtQuick
import Pelvo.Ui

// A pill-shaped background: a flat tint on a glass bar, else a plain glass pill.
Item {
    id: pill
    readonly property bool onGlass: KitScope.onGlass
    default property alias content: holder.data
    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0

    Rectangle {
        anchors.fill: parent
        visible: pill.onGlass
        radius: height / 2
        color: Theme.glassTint
    }
    GlassPanel {
        anchors.fill: parent
        visible: !pill.onGlass
        radius: 999
    }
    Item { id: holder; anchors.fill: parent }
}
