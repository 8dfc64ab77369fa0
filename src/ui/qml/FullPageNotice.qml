import QtQuick
import Pelvo.Ui

// A full-window notice (forced update, maintenance) on the ambient backdrop.
Item {
    id: notice
    property string icon
    property string title
    property string body
    default property alias actionControl: actionHolder.data

    AmbientBackground { anchors.fill: parent }
    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, panel.height + 32)
        GlassPanel {
            id: panel
            width: Math.min(440, notice.width - 32)
            height: column.implicitHeight + 48
            x: (notice.width - width) / 2
            y: Math.max(16, (notice.height - height) / 2)
            radius: 24
            padding: 24
            strong: true
            raised: true
            Column {
                id: column
                width: parent.width
                spacing: 0
                Icon { anchors.horizontalCenter: parent.horizontalCenter; name: notice.icon; size: 48; color: Theme.palette.accentText }
                Item { width: 1; height: 12 }
                KitText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: notice.title; step: 5; font.weight: 700 }
                Item { width: 1; height: 8 }
                KitText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: notice.body; color: Theme.palette.textSecondary }
                Item { width: 1; height: 16 }
                Item {
                    id: actionHolder
                    width: parent.width
                    height: children.length > 0 ? children[0].implicitHeight : 0
                }
            }
        }
    }
}
