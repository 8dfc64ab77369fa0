import QtQuick
import Pelvo.Core
import Pelvo.Ui

// Minus, value, plus; the caller passes the new value back in.
GlassPanel {
    id: stepper
    property int value: 0
    property int minimum: 0
    property int maximum: 99
    property var onChange: null
    radius: 999
    blurRadius: 12
    implicitWidth: row.implicitWidth
    implicitHeight: 40

    Row {
        id: row
        PressableSurface {
            objectName: "stepperDecrease"
            width: 40; height: 40
            radius: 999
            label: Tr.t("common.decrease")
            action: stepper.minimum < stepper.value && typeof stepper.onChange === "function"
                    ? () => stepper.onChange(stepper.value - 1) : null
            Icon { anchors.centerIn: parent; name: "remove"; size: 20 }
        }
        KitText {
            objectName: "stepperValue"
            width: 32
            height: 40
            text: String(stepper.value)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            step: 8
        }
        PressableSurface {
            objectName: "stepperIncrease"
            width: 40; height: 40
            radius: 999
            label: Tr.t("common.increase")
            action: stepper.value < stepper.maximum && typeof stepper.onChange === "function"
                    ? () => stepper.onChange(stepper.value + 1) : null
            Icon { anchors.centerIn: parent; name: "add"; size: 20 }
        }
    }
}
