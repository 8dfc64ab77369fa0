import QtQuick
import Pelvo.Ui

// The company's badge (its first letter), with its name unless compact.
Item {
    id: header
    objectName: "brandHeader"
    property string tenantName
    property bool compact: false
    implicitHeight: compact ? 40 : Math.max(36, nameText.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: tenantName

    Row {
        anchors.horizontalCenter: header.compact ? parent.horizontalCenter : undefined
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Rectangle {
            objectName: "brandBadge"
            width: 36
            height: 36
            radius: 11
            color: header.tenantName !== "" ? Theme.palette.accentFilled : "transparent"
            KitText {
                anchors.centerIn: parent
                step: 9
                font.weight: Font.Bold
                color: Theme.palette.onAccent
                text: header.tenantName !== "" ? TextUtil.firstGraphemes(header.tenantName, 1).toUpperCase() : ""
            }
        }
        KitText {
            id: nameText
            objectName: "brandName"
            visible: !header.compact
            width: header.width - 48
            anchors.verticalCenter: parent.verticalCenter
            step: 10
            font.weight: Font.DemiBold
            maximumLineCount: 4
            text: header.tenantName
        }
    }
}
