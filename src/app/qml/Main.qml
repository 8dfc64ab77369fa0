import QtQuick

// The one window. It stays hidden until start-up has set its geometry. Its first frame shows only
// the brand, drawn with plain Qt Quick items; the root view with the router and the controls is
// built right after that frame, so the window appears as fast as a bare one.
Window {
    id: window
    objectName: "mainWindow"
    visible: false
    title: "Pelvo"
    color: "#F4F1EC"

    Text {
        objectName: "bootBrand"
        anchors.centerIn: parent
        visible: rootLoader.status !== Loader.Ready
        text: "Pelvo"
        textFormat: Text.PlainText
        font.pixelSize: 40
        font.weight: Font.DemiBold
        color: "#2B2118"
        Accessible.ignored: true
    }

    Loader {
        id: rootLoader
        objectName: "appRootLoader"
        anchors.fill: parent
        active: false
        asynchronous: true
        sourceComponent: Component { AppRoot {} }
    }
}
