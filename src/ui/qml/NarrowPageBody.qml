import QtQuick
import Pelvo.Ui

// A form page's body: its children in one column at most 640 wide, at the top centre.
Item {
    id: body
    default property alias content: column.data
    property real spacing: 0
    readonly property bool compact: WindowClass.ofItem(body) === WindowClass.Compact
    width: parent ? parent.width : 640
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        y: 24
        readonly property real padStart: body.compact ? 16 : 8
        readonly property real padEnd: body.compact ? 16 : 24
        width: Math.min(640, body.width - padStart - padEnd)
        x: Math.max(padStart, (body.width - width) / 2)
        spacing: body.spacing
    }
}
