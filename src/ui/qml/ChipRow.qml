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
    contentWidth: Math.max(width, row.implicitWidth)
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    interactive: row.implicitWidth > width
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Grouping
    Accessible.name: label

    // The chips start where the page reads from: at the right end in a right-to-left language,
    // which a flickable's content does not follow by itself.
    readonly property bool mirrored: LayoutMirroring.enabled
    function showStart() {
        if (mirrored)
            contentX = contentWidth - width
    }
    onContentWidthChanged: showStart()
    onWidthChanged: showStart()

    Row {
        id: row
        x: chipRow.mirrored ? chipRow.contentWidth - width : 0
        height: chipRow.height
        spacing: 8
    }
}
