import QtQuick
import Pelvo.Ui

// A row of chips that scrolls sideways when it does not fit; its label is what screen readers
// hear for the whole row.
Flickable {
    id: chipRow
    property string label
    default property alias chips: row.data
    width: parent ? parent.width : 300
    height: Math.max(48, row.implicitHeight)
    contentWidth: row.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    interactive: contentWidth > width
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Grouping
    Accessible.name: label

    Row {
        id: row
        height: chipRow.height
        spacing: 8
    }
}
