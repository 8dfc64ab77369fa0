import QtQuick
import Pelvo.Ui

// One consequence of a deletion: an icon, an optional title and the body.
Row {
    id: row
    property string icon
    property color tone: Theme.palette.text
    property string title
    property string body
    width: parent ? parent.width : 300
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: title !== "" ? title + ". " + body : body
    Icon { name: row.icon; size: 22; color: row.tone }
    Column {
        width: row.width - 34
        spacing: 2
        KitText { visible: row.title !== ""; width: parent.width; text: row.title; font.weight: 600; Accessible.ignored: true }
        KitText {
            width: parent.width
            text: row.body
            color: row.title !== "" ? Theme.palette.textSecondary : Theme.palette.text
            Accessible.ignored: true
        }
    }
}
