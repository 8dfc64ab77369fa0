import QtQuick

// The one window. It stays hidden until start-up has set its geometry. Its first frame is as
// cheap as a bare window's, in the background colour; the root view with the router and the
// controls is built while that frame is drawn and shows in the next.
Window {
    id: window
    objectName: "mainWindow"
    visible: false
    title: "Pelvo"
    color: "#F4F1EC"

    Loader {
        id: rootLoader
        objectName: "appRootLoader"
        anchors.fill: parent
        // Keys reach the pages from the start: a page's first field has the focus when it opens.
        focus: true
        active: false
    }
}
