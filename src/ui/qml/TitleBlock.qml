import QtQuick
import Pelvo.Ui

Column {
    property string title
    property string subtitle
    padding: 8
    KitText { width: parent.width - 16; text: parent.title; step: 8; maximumLineCount: 2 }
    KitText { visible: text !== ""; width: parent.width - 16; text: parent.subtitle; step: 11 }
}
