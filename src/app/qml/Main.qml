import QtQuick
import QtQuick.Controls

// The one window. It stays hidden until start-up has set its geometry; the root view is loaded
// only after the container exists.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    visible: false
    title: "Pelvo"

    Loader {
        id: rootLoader
        objectName: "appRootLoader"
        anchors.fill: parent
        active: false
        sourceComponent: Component { AppRoot {} }
    }
}
