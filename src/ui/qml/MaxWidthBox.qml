import QtQuick

// Places its child at the top left and limits its width.
Item {
    id: box
    property real maxWidth: Infinity
    default property alias content: holder.data
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0
    Item {
        id: holder
        width: Math.min(box.width, box.maxWidth)
        height: box.height
    }
}
