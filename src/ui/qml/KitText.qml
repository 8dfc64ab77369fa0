import QtQuick
import Pelvo.Ui

// Text in the kit's type scale (steps 1 to 14, largest first). Always plain text.
Text {
    property int step: 10
    // Read through the notifying type scale: a comma-expression dependency on Theme.palette is
    // dropped by the compiled binding, and the colour then missed theme switches.
    readonly property var style: Theme.typeScale.length > 0
                                 ? Theme.typeScale[Math.max(1, Math.min(step, Theme.typeScale.length)) - 1]
                                 : Theme.textStyle(step)
    textFormat: Text.PlainText
    // Set, so that it mirrors: left unset, a text aligns by its own letters, and a name in Latin
    // letters would keep to the left of a right-to-left page.
    horizontalAlignment: Text.AlignLeft
    font.family: Theme.fontFamily
    font.pixelSize: style.size
    font.weight: style.weight
    font.letterSpacing: style.letterSpacing
    lineHeight: style.lineHeight
    color: style.color
    wrapMode: Text.Wrap
    elide: Text.ElideRight
}
