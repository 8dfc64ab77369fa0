import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A titled glass card whose rows stand one under the other at its full width.
GlassPanel {
    id: card
    property string title
    default property alias rows: rowColumn.data
    radius: 24
    blurRadius: 24
    tintOpacity: 0.14
    raised: true
    implicitHeight: column.implicitHeight + 48
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Column {
        id: column
        x: 24
        y: 24
        width: card.width - 48
        spacing: 8
        KitText {
            width: parent.width
            text: card.title
            step: 12
            font.weight: Font.DemiBold
            color: Theme.palette.textSecondary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Column {
            id: rowColumn
            width: parent.width
        }
    }
}
