import QtQuick
import Pelvo.Ui

Item {
    property real size: 112
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true
    BrandMarkPainter { anchors.fill: parent }
}
