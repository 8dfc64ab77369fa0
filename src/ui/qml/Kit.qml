pragma Singleton
import QtQuick
import Pelvo.Ui

// The kit's presenters and the items that glass panels blur.
QtObject {
    id: kit

    // What glass panels inside pages blur (the ambient backdrop), and what sheets and toasts blur
    // (the whole page layer). The app root sets both.
    property Item backdrop: null
    property Item contentBackdrop: null

    readonly property Component sheetComponent: Component { AdaptiveSheet {} }
    readonly property Component optionContent: Component { OptionSheetContent {} }
    readonly property Component confirmContent: Component { ConfirmContent {} }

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
        const host = WindowClass.contentItemOf(view)
        const sheet = sheetComponent.createObject(host, {
            content: content, title: title, contentProps: contentProps === undefined ? {} : contentProps
        })
        sheet.open()
        return sheet
    }

    // options: [{ value, label }]; finished gives the picked value or undefined.
    function showOptionSheet(view, title, options, current) {
        return showAdaptiveSheet(view, optionContent, title, { options: options, current: current })
    }

    // finished gives true when confirmed, false otherwise.
    function confirmDestructive(view, confirmLabel, title, message) {
        const sheet = showAdaptiveSheet(view, confirmContent, title,
                                        { confirmLabel: confirmLabel, message: message === undefined ? "" : message })
        sheet.mapResult = v => v === true
        return sheet
    }
}
