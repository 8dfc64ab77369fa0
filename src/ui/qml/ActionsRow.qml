import QtQuick

// Page actions in a row with gaps of 8.
Row {
    objectName: "actionsRow"
    spacing: 8
}
