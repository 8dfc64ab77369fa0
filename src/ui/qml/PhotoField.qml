import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A photo preview with change/add and remove actions.
Row {
    id: field
    property string imageUrl
    property url pickedImage
    property var onPick: null
    property var onRemove: null
    // Drawn large in the empty box instead of the add-photo icon (a category's emoji). A text,
    // not a component: a component from a bound file cannot be made in this one.
    property string placeholderText
    readonly property bool hasPhoto: pickedImage.toString() !== "" || imageUrl !== ""
    // Held at the edge the page reads from inside a column, which places by x and does not mirror.
    x: LayoutMirroring.enabled && parent ? parent.width - width : 0
    spacing: 16

    PressableSurface {
        objectName: "photoPreview"
        width: 88; height: 88
        radius: 18
        label: field.hasPhoto ? Tr.t("photo.change") : Tr.t("photo.add")
        action: field.onPick
        Rectangle {
            id: frame
            anchors.fill: parent
            radius: 18
            color: Theme.alpha(Theme.palette.text, 0.06)
            border.color: Theme.palette.divider
            clip: true
            Image {
                objectName: "photoImage"
                anchors.fill: parent
                visible: field.hasPhoto
                source: field.pickedImage.toString() !== "" ? field.pickedImage : field.imageUrl
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            KitText {
                objectName: "photoPlaceholder"
                visible: !field.hasPhoto && field.placeholderText !== ""
                anchors.centerIn: parent
                font.pixelSize: 36
                text: field.placeholderText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Icon {
                objectName: "photoAddIcon"
                visible: !field.hasPhoto && field.placeholderText === ""
                anchors.centerIn: parent
                name: "add_photo_alternate"
                size: 28
                color: Theme.palette.textSecondary
            }
        }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        GlassButton {
            objectName: "photoPick"
            variant: GlassButton.Glass
            icon: "photo_camera"
            text: field.hasPhoto ? Tr.t("photo.change") : Tr.t("photo.add")
            action: field.onPick
        }
        GlassButton {
            objectName: "photoRemove"
            visible: field.hasPhoto
            variant: GlassButton.Ghost
            text: Tr.t("photo.remove")
            implicitWidth: implicitContentWidth + 16
            readonly property real implicitContentWidth: 80
            action: field.onRemove
        }
    }
}
