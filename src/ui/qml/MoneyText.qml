import QtQuick
import Pelvo.Ui

// An amount in minor units, in the business currency (or `currency` when set). Reading the
// formatter's revision makes every amount format again when the currency or language changes.
KitText {
    // A QML int is 32 bits and would wrap above about 21 million minor units; a number is exact
    // up to 2^53.
    property real amount: 0
    property string currency: ""
    text: (Money.revision, Money.format(amount, currency))
    wrapMode: Text.NoWrap
}
