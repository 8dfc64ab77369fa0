import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The line sheet: one product's quantity and kitchen note.
CartLinesList {
    property var sheet: null
    objectName: "orderLineSheet"
}
