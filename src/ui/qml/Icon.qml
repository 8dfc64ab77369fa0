import QtQuick
import Pelvo.Ui

// A Material Icons glyph by its ligature name.
Text {
    property string name
    property real size: 22
    text: name
    textFormat: Text.PlainText
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    color: Theme.palette.text
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
