pragma Singleton
import QtQuick
import Pelvo.Ui

// The kit's presenters and the items that glass panels blur.
QtObject {
    id: kit

    // Loaded by URL: the controls use this singleton, so it must not name them statically.
    property Component sheetComponent: null
    property Component optionContent: null
    property Component confirmContent: null
    function ensureComponents() {
        if (!sheetComponent)
            sheetComponent = Qt.createComponent("AdaptiveSheet.qml")
        if (!optionContent)
            optionContent = Qt.createComponent("OptionSheetContent.qml")
        if (!confirmContent)
            confirmContent = Qt.createComponent("ConfirmContent.qml")
    }

    function windowClassOf(view) { return WindowClass.ofItem(view) }
    function shellBottomPadding(view) { return WindowClass.shellBottomPadding(WindowClass.windowWidthOf(view)) }
    function pagePaddingFor(view) { return WindowClass.pagePadding(WindowClass.windowWidthOf(view)) }
    function readBottomBarHeight(view) { return WindowClass.bottomBarHeightOf(view) }
    function isOnGlass(view) { return WindowClass.isOnGlass(view) }

    function showToast(view, message, isError) {
        Toasts.showFrom(view, message, isError === true)
    }

    // Opens `content` (a Component) in a dialog (wide window) or a bottom sheet (narrow). The
    // returned sheet emits finished(value) once: the value given to sheet.done(), or undefined.
    function showAdaptiveSheet(view, content, title, contentProps) {
        ensureComponents()
        const host = WindowClass.contentItemOf(view)
        const sheet = sheetComponent.createObject(host, {
            content: content, title: title, contentProps: contentProps === undefined ? {} : contentProps
        })
        sheet.open()
        return sheet
    }

    // options: [{ value, label }]; finished gives the picked value or undefined.
    function showOptionSheet(view, title, options, current) {
        ensureComponents()
        return showAdaptiveSheet(view, optionContent, title, { options: options, current: current })
    }

    // finished gives true when confirmed, false otherwise.
    function confirmDestructive(view, confirmLabel, title, message) {
        ensureComponents()
        const sheet = showAdaptiveSheet(view, confirmContent, title,
                                        { confirmLabel: confirmLabel, message: message === undefined ? "" : message })
        sheet.mapResult = v => v === true
        return sheet
    }
}
