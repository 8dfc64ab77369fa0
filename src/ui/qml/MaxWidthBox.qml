import QtQuick

// Places its child at the top, at the edge the page reads from, and limits its width.
Item {
    id: box
    property real maxWidth: Infinity
    default property alias content: holder.data
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0
    Item {
        id: holder
        x: LayoutMirroring.enabled ? box.width - width : 0
        width: Math.min(box.width, box.maxWidth)
        height: box.height
    }
}
