import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The selected branch, as a pill that opens the pick-one sheet; nothing with one branch.
PressableSurface {
    id: picker
    // Called after the user picked another branch.
    property var afterChange: null

    BranchPickerViewModel { id: choice }

    objectName: "branchPicker"
    visible: choice.shown
    width: visible ? Math.min(row.implicitWidth + 28, 0.6 * Window.width) : 0
    height: visible ? 48 : 0
    radius: 999
    pressedScale: 0.96
    label: Tr.t("floor.pick_branch") + ", " + choice.label
    Accessible.role: Accessible.ComboBox
    action: () => {
        const sheet = Kit.showOptionSheet(picker, Tr.t("floor.pick_branch"), choice.options, choice.selectedId)
        sheet.then(value => {
            if (choice.choose(value) && typeof picker.afterChange === "function")
                picker.afterChange()
        })
    }

    PillSurface { anchors.fill: parent }
    Row {
        id: row
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        Icon { name: "storefront"; size: 18; color: Theme.palette.textSecondary; anchors.verticalCenter: parent.verticalCenter }
        Item { width: 8; height: 1 }
        KitText {
            objectName: "branchPickerLabel"
            text: choice.label
            step: 10
            wrapMode: Text.NoWrap
            width: Math.min(implicitWidth, 0.6 * Window.width - 16 - 12 - 18 - 8 - 4 - 20)
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
        Item { width: 4; height: 1 }
        Icon { name: "expand_more"; size: 20; anchors.verticalCenter: parent.verticalCenter }
    }
}
