pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Ui

// The offered branches as chips; a tap reports the branch id through `toggle`.
Flow {
    id: chips
    property var choices: []
    property var toggle: null
    property bool enabled: true
    spacing: 8
    Repeater {
        model: chips.choices
        ChoiceChip {
            required property var modelData
            objectName: "branchChip_" + modelData.id
            text: modelData.name
            selected: modelData.selected
            icon: modelData.selected ? "check" : ""
            action: chips.enabled && typeof chips.toggle === "function" ? () => chips.toggle(modelData.id) : null
        }
    }
}
