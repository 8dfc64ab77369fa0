pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The cart's lines, or only one product's: name and line total, a stepper from 0 to 99 and the
// kitchen note, a divider between lines.
Column {
    id: list
    property var viewModel: null
    property string productId: ""
    width: parent ? parent.width : 0
    spacing: 8
    objectName: "cartLinesList"
    Accessible.role: Accessible.List
    Accessible.name: Tr.t("order.cart")

    Repeater {
        id: repeater
        model: list.viewModel ? list.viewModel.lines : null
        Column {
            id: line
            required property int index
            required property string productId
            required property string name
            required property int quantity
            required property string note
            required property double lineTotal
            readonly property bool shown: list.productId === "" || list.productId === productId
            visible: shown
            width: list.width
            height: shown ? implicitHeight : 0
            spacing: 8
            objectName: "cartLine-" + productId
            Accessible.role: Accessible.ListItem
            Accessible.name: name

            Rectangle {
                visible: line.index > 0 && list.productId === ""
                width: parent.width
                height: 1
                color: Theme.alpha(Theme.palette.text, 0.12)
            }
            Row {
                width: parent.width
                spacing: 8
                KitText {
                    objectName: "cartLineName"
                    width: parent.width - totalText.width - 8
                    step: 11
                    font.weight: Font.DemiBold
                    maximumLineCount: 2
                    text: line.name
                }
                MoneyText {
                    id: totalText
                    objectName: "cartLineTotal"
                    amount: line.lineTotal
                }
            }
            NumberStepper {
                id: stepper
                objectName: "cartLineStepper-" + line.productId
                // A column places by x, which does not mirror.
                x: LayoutMirroring.enabled ? parent.width - width : 0
                minimum: 0
                maximum: 99
                value: line.quantity
                // Assigned, not bound: a property named like a handler reads as one to the tools.
                Component.onCompleted: stepper.onChange = v => list.viewModel.setQuantity(line.productId, v)
                Accessible.role: Accessible.SpinBox
                Accessible.name: line.name
            }
            GlassTextField {
                objectName: "cartLineNote-" + line.productId
                width: parent.width
                label: Tr.t("order.note")
                icon: "edit_note"
                // Starts with the note and is not bound after: the stored note is trimmed, the typing is not.
                Component.onCompleted: text = line.note
                onEdited: t => list.viewModel.setNote(line.productId, t)
                Accessible.role: Accessible.EditableText
                Accessible.name: Tr.t("order.note")
            }
        }
    }
    KitText {
        objectName: "cartEmpty"
        visible: list.viewModel !== null && (list.productId === "" ? list.viewModel.itemCount === 0
                                                                  : list.viewModel.itemCount >= 0 && list.viewModel.quantityOf(list.productId) === 0)
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        step: 11
        color: Theme.alpha(Theme.palette.text, 0.6)
        text: Tr.t("order.cart_empty")
    }
}
