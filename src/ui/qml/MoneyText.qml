import QtQuick
import Pelvo.Ui

// An amount in minor units, in the business currency (or `currency` when set). Reading the
// formatter's revision makes every amount format again when the currency or language changes.
KitText {
    property int amount: 0
    property string currency: ""
    text: (Money.revision, Money.format(amount, currency))
    wrapMode: Text.NoWrap
}
