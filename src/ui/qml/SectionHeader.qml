import QtQuick
import Pelvo.Ui

// The header of one category block: photo or icon, title, optional edit button.
Item {
    id: header
    property var section: ({})
    readonly property bool hasPhoto: !!section.imageUrl
    implicitHeight: Math.max(40, titleText.implicitHeight) + 24
    height: implicitHeight

    Rectangle {
        id: photo
        visible: header.hasPhoto
        width: visible ? 40 : 0
        height: 40
        radius: 12
        clip: true
        color: "transparent"
        anchors.verticalCenter: parent.verticalCenter
        Image {
            anchors.fill: parent
            source: header.hasPhoto ? header.section.imageUrl : ""
            sourceSize.width: 40 * Screen.devicePixelRatio
            fillMode: Image.PreserveAspectCrop
        }
    }
    KitText {
        id: titleText
        anchors.left: photo.right
        anchors.leftMargin: header.hasPhoto ? 12 : 0
        anchors.right: edit.left
        anchors.verticalCenter: parent.verticalCenter
        step: 4
        text: !header.hasPhoto && header.section.icon ? header.section.icon + "  " + header.section.label : (header.section.label || "")
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    IconSquareButton {
        id: edit
        objectName: "sectionEdit"
        visible: typeof header.section.onEdit === "function"
        width: visible ? 40 : 0
        size: 40
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon: "edit"
        tooltip: header.section.editLabel ? header.section.editLabel : (header.section.label || "")
        action: visible ? header.section.onEdit : null
    }
}
