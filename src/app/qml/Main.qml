import QtQuick

// The one window. It stays hidden until start-up has set its geometry. Signed out, it shows with
// the sign-in page; while a stored session is refreshed its first frame is a bare window's, in the
// background colour, and the root view with the router and the controls shows in the next.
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
