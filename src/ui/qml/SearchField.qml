import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A text field with a search icon and a clear button while not empty.
GlassTextField {
    id: search
    property var onChange: null
    property string clearLabel: Tr.t("common.clear")
    icon: "search"
    onEdited: text => { if (typeof onChange === "function") onChange(text) }
    suffix: IconSquareButton {
        objectName: "searchClear"
        visible: search.text !== ""
        size: 32
        icon: "close"
        background: "transparent"
        tooltip: search.clearLabel
        action: () => {
            search.text = ""
            if (typeof search.onChange === "function")
                search.onChange("")
        }
    }
}
