pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A grid of category emoji with a "none" cell and a custom field below.
Column {
    id: picker
    property string current: ""
    property var onChange: null
    readonly property var emoji: ["☕", "🍵", "🧋", "🥤", "🧃", "🍹", "🍸", "🍷", "🍺", "🥛", "🍰", "🎂", "🧁", "🍩", "🍪", "🍫",
        "🍮", "🍨", "🍦", "🥐", "🥖", "🥯", "🥞", "🧇", "🍳", "🥗", "🥪", "🌯", "🌮", "🍕", "🍔", "🍟", "🍝", "🍜", "🍲", "🍣",
        "🥟", "🍗", "🥩", "🍓", "🍋", "🍎", "🥑", "🌱", "🔥", "⭐"]
    readonly property var grid: WindowClass.emojiGrid(width)
    spacing: 12

    function pick(value) {
        custom.text = ""
        if (typeof onChange === "function")
            onChange(value)
    }

    Flow {
        width: parent.width
        spacing: 6
        Repeater {
            model: [""].concat(picker.emoji)
            PressableSurface {
                id: cell
                required property string modelData
                required property int index
                readonly property bool isSelected: modelData === picker.current
                objectName: "emojiCell_" + index
                width: picker.grid.tileWidth
                height: picker.grid.tileWidth
                radius: 12
                pressedScale: 0.96
                checkable: true
                checked: isSelected
                label: modelData === "" ? Tr.t("emoji.none") : modelData
                action: () => picker.pick(modelData)
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: parent.isSelected ? Theme.alpha(Theme.palette.accentFilled, 0.18) : Theme.alpha(Theme.palette.text, 0.05)
                    border.width: 1.5
                    border.color: parent.isSelected ? Theme.palette.accentFilled : "transparent"
                    Behavior on color { ColorAnimation { duration: 120 } }
                }
                Icon {
                    visible: cell.modelData === ""
                    anchors.centerIn: parent
                    name: "block"
                    size: 20
                    color: Theme.palette.textSecondary
                }
                Text {
                    visible: cell.modelData !== ""
                    anchors.centerIn: parent
                    text: cell.modelData
                    textFormat: Text.PlainText
                    font.pixelSize: Math.max(1, parent.width * 0.5)
                }
            }
        }
    }
    GlassTextField {
        id: custom
        objectName: "emojiCustom"
        width: parent.width
        icon: "sentiment_satisfied"
        hint: Tr.t("emoji.custom")
        Component.onCompleted: text = (picker.current === "" || picker.emoji.indexOf(picker.current) >= 0) ? "" : picker.current
        onEdited: value => {
            if (typeof picker.onChange === "function")
                picker.onChange(TextUtil.firstGraphemes(value.trim(), 4))
        }
    }
}
