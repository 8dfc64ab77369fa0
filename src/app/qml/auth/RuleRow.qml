import QtQuick
import Pelvo.Ui

// One live password rule: a green check when met, an empty circle when not.
Row {
    id: row
    property bool met: false
    property string text
    spacing: 8
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: met
    Icon {
        size: 18
        name: row.met ? "check_circle" : "radio_button_unchecked"
        color: row.met ? Theme.successOnSurfaces : Theme.palette.textSecondary
    }
    KitText {
        width: row.width - 26
        step: 12
        color: row.met ? Theme.palette.text : Theme.palette.textSecondary
        text: row.text
    }
}
