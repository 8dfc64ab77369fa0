import QtQuick
import Pelvo.Core

// Opens the language picker; the app passes its picker as the action.
IconSquareButton {
    objectName: "languageButton"
    icon: "translate"
    tooltip: Tr.t("common.language")
    size: 48
}
