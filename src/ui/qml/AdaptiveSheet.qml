import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// A centred dialog in a wide window, a bottom sheet in a narrow one. Emits finished(value) once
// when it has closed: the value given to done(), undefined when dismissed.
Popup {
    id: sheet
    objectName: "adaptiveSheet"
    property Component content
    property var contentProps: ({})
    property string title
    property var result: undefined
    property var mapResult: null
    property var callbacks: []
    // While its content runs a request that must not be abandoned: no outside click, no Escape,
    // no close button and no pull-down closes it.
    property bool locked: false
    // Escape and the close button still close it; a stray click outside does not.
    property bool keepOnOutsideClick: false
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool wide: WindowClass.sheetIsDialog(windowWidth)
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    property alias frame: frameItem
    signal finished(var value)

    function done(value) {
        result = value
        close()
    }
    function then(callback) {
        callbacks.push(callback)
        return sheet
    }

    // A screen reader announces the dialog by its title.
    Accessible.name: title

    modal: true
    dim: true
    focus: true
    closePolicy: locked ? Popup.NoAutoClose
                        : keepOnOutsideClick ? Popup.CloseOnEscape
                        : Popup.CloseOnPressOutside | Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.25) }
    background: null
    padding: 0
    leftPadding: wide ? 0 : 8
    rightPadding: wide ? 0 : 8
    bottomPadding: (wide ? 0 : 8) + keyboardHeight
    Behavior on bottomPadding {
        NumberAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    readonly property real maxPanelHeight: (wide ? 0.85 : 0.9) * windowHeight
    width: wide ? Math.min(480, windowWidth - 32) : windowWidth
    height: Math.min(frameItem.implicitHeight, maxPanelHeight - topPadding - bottomPadding) + topPadding + bottomPadding
    x: (windowWidth - width) / 2
    y: wide ? (windowHeight - height) / 2 : windowHeight - height

    contentItem: GlassPanel {
        // Sheets live in the window's overlay, outside the root view that mirrors the pages.
        LayoutMirroring.enabled: Tr.rightToLeft
        LayoutMirroring.childrenInherit: true
        radius: 32
        blurRadius: 24
        blur: true
        strong: true
        raised: true
        backdrop: Backdrops.content
        SheetFrame {
            id: frameItem
            anchors.fill: parent
            showHandle: !sheet.wide
            title: sheet.title
            content: sheet.content
            contentProps: sheet.contentProps
            sheet: sheet
            maxHeight: sheet.maxPanelHeight
        }
    }

    // The keyboard goes back where it was (a language picked, a form closed), not nowhere.
    property Item returnFocus: null
    onAboutToShow: returnFocus = parent && parent.Window.window ? parent.Window.window.activeFocusItem : null
    onClosed: {
        if (returnFocus && returnFocus.visible && returnFocus.enabled)
            returnFocus.forceActiveFocus()
        const value = typeof mapResult === "function" ? mapResult(result) : result
        finished(value)
        for (const callback of callbacks)
            callback(value)
        destroy()
    }
}
