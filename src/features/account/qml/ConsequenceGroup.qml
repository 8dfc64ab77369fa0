import QtQuick
import Pelvo.Ui

// The consequences of a deletion on one card.
GlassPanel {
    id: group
    default property alias rows: column.data
    width: parent ? parent.width : 300
    height: column.implicitHeight + 48
    radius: 24
    raised: true
    Column {
        id: column
        x: 24; y: 24
        width: group.width - 48
        spacing: 16
    }
}
