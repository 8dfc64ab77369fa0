import QtQuick
import Pelvo.Ui

// The venue's storefront, a cup for a product without a picture, or the product's picture.
Item {
    id: avatar
    property bool venue: true
    property string imageUrl
    readonly property color tone: venue ? Theme.palette.accentFilled : "#3E7BFA"
    readonly property bool showImage: !venue && imageUrl !== "" && picture.status !== Image.Error
    implicitWidth: 40
    implicitHeight: 40
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 18
        visible: !avatar.showImage
        color: Theme.alpha(avatar.tone, 0.16)
        Icon {
            anchors.centerIn: parent
            name: avatar.venue ? "storefront" : "local_cafe"
            size: 22
            color: Theme.ensureContrast(avatar.tone, Theme.surfaceColor, 3.0)
        }
    }
    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 18
        visible: avatar.showImage
        clip: true
        color: "transparent"
        Image {
            id: picture
            anchors.fill: parent
            source: !avatar.venue && avatar.imageUrl !== "" ? avatar.imageUrl : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 80
            sourceSize.height: 80
        }
    }
}
