import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The body of an item's adjust sheet: comp or discount, as allowed; closes with the choice.
Column {
    id: chooser
    property var sheet: null
    property bool mayComp: false
    property bool mayDiscount: false
    objectName: "adjustItemChooser"
    width: parent ? parent.width : 320
    spacing: 8
    Accessible.role: Accessible.Dialog
    Accessible.name: Tr.t("bill.adjust")

    GlassButton {
        objectName: "adjustChooseComp"
        visible: chooser.mayComp
        width: chooser.width
        expand: true
        variant: GlassButton.Glass
        icon: "card_giftcard"
        text: Tr.t("bill.comp")
        action: () => { if (chooser.sheet) chooser.sheet.done("comp") }
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("bill.comp")
    }
    GlassButton {
        objectName: "adjustChooseDiscount"
        visible: chooser.mayDiscount
        width: chooser.width
        expand: true
        variant: GlassButton.Glass
        icon: "percent"
        text: Tr.t("bill.discount")
        action: () => { if (chooser.sheet) chooser.sheet.done("discount") }
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("bill.discount")
    }
}
