import QtQuick
import Pelvo.Ui

// An amount in minor units with tabular figures (no currency symbol).
KitText {
    property int amount: 0
    text: Number(amount / 100).toLocaleString(Qt.locale(), "f", 2)
    wrapMode: Text.NoWrap
}
