import QtQuick
import Pelvo.Core

// The shared back control; screens pass their back action.
IconSquareButton {
    objectName: "backButton"
    icon: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
    tooltip: Tr.t("common.back")
    size: 48
}
