import QtQuick
import Pelvo.Ui

// Text in the kit's type scale (steps 1 to 14, largest first). Always plain text.
Text {
    property int step: 10
    readonly property var style: (Theme.palette, Theme.textStyle(step))
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: style.size
    font.weight: style.weight
    font.letterSpacing: style.letterSpacing
    lineHeight: style.lineHeight
    color: style.color
    wrapMode: Text.Wrap
    elide: Text.ElideRight
}
