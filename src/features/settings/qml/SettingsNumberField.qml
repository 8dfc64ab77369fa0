import QtQuick
import Pelvo.Ui

// A typed number with its hint below, and the reason it was refused in place of the hint.
Column {
    id: box
    property string key
    property string label
    property string hint
    property string text
    property string error
    property alias field: input
    signal edited(string text)
    signal submitted()

    width: parent ? parent.width : 320
    spacing: 2
    GlassTextField {
        id: input
        objectName: box.key
        width: parent.width
        label: box.label
        icon: "tune"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        text: box.text
        onEdited: t => box.edited(t)
        onSubmitted: box.submitted()
        input.Accessible.description: box.error !== "" ? box.error : box.hint
    }
    KitText {
        objectName: box.key + "Hint"
        width: parent.width
        leftPadding: 16; rightPadding: 16
        text: box.error !== "" ? box.error : box.hint
        step: 12
        color: box.error !== "" ? Theme.errorOnSurfaces : Theme.palette.textSecondary
    }
}
