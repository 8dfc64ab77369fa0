pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.App
import Pelvo.Ui
import Pelvo.Staff

// The root view: one router for the program's life and the stack of pages it drives.
Item {
    id: root
    objectName: "appRoot"

    LayoutMirroring.enabled: Tr.rightToLeft
    LayoutMirroring.childrenInherit: true

    // The business's branding applies everywhere at once: the accent rebuilds both palettes,
    // the currency and the language re-format every amount.
    readonly property var remoteConfig: AppContainer.remoteConfig
    Binding { target: Theme; property: "accentInput"; value: root.remoteConfig ? root.remoteConfig.accentColor : "#D9733B" }
    Binding { target: Money; property: "currency"; value: root.remoteConfig ? root.remoteConfig.currency : "TRY" }
    Binding { target: Money; property: "localeName"; value: Tr.translator ? Tr.translator.language : "" }

    // The toolkit's own controls (switches, tooltips, spinners) read the window's palette: it
    // follows the theme, so a switch that is on shows the accent and a tip stays legible.
    // Taken once: a binding on the palette object would see its own writes as changes.
    property var windowPalette: null
    Binding { target: root.windowPalette; property: "dark"; value: Theme.palette.accentFilled }
    Binding { target: root.windowPalette; property: "midlight"; value: Theme.alpha(Theme.palette.text, Theme.dark ? 0.28 : 0.18) }
    Binding { target: root.windowPalette; property: "mid"; value: Theme.alpha(Theme.palette.text, 0.35) }
    Binding { target: root.windowPalette; property: "window"; value: "#ffffff" }
    Binding { target: root.windowPalette; property: "light"; value: Theme.mix("#ffffff", Theme.palette.accent, 0.15) }
    Binding { target: root.windowPalette; property: "toolTipBase"; value: Theme.surfaceColor }
    Binding { target: root.windowPalette; property: "toolTipText"; value: Theme.palette.text }

    function propsOf(entry) { return { routeArgs: entry.args, titleKey: entry.title } }

    // Pages come and go with a zoom and fade over the palette's background; none when the
    // desktop turns animations off.
    readonly property int pageTransitionMs: Theme.animationsEnabled ? router.transitionMs : 0
    component PageIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.pageTransitionMs; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: root.pageTransitionMs; easing.type: Easing.OutCubic }
    }
    component PageOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.pageTransitionMs; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1; to: 1.02; duration: root.pageTransitionMs; easing.type: Easing.OutCubic }
    }
    component PageBackIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.pageTransitionMs; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1.02; to: 1; duration: root.pageTransitionMs; easing.type: Easing.OutCubic }
    }
    component PageBackOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.pageTransitionMs; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1; to: 0.96; duration: root.pageTransitionMs; easing.type: Easing.OutCubic }
    }

    AppRouter {
        id: router
        objectName: "appRouter"
        onReplaced: entries => {
            pages.clear(StackView.Immediate)
            for (const entry of entries)
                pages.push(entry.page, root.propsOf(entry), StackView.Immediate)
        }
        onPushed: entry => pages.push(entry.page, root.propsOf(entry))
        onPopped: count => pages.pop(pages.get(Math.max(0, pages.depth - 1 - count)))
    }

    // The page layer: what sheets, toasts and bars blur; the ambient backdrop is what panels blur.
    Item {
        id: pageLayer
        anchors.fill: parent
        AmbientBackground { id: ambient; anchors.fill: parent }
        GlassGovernor {
            objectName: "glassGovernor"
            anchors.fill: parent
            RemoteConfigGate {
                anchors.fill: parent
                Rectangle {
                    objectName: "pageTransitionFill"
                    anchors.fill: parent
                    color: Theme.palette.background
                    opacity: pages.busy ? 0.6 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: root.pageTransitionMs / 2 } }
                }
                StackView {
                    id: pages
                    objectName: "pageStack"
                    anchors.fill: parent
                    focus: true
                    // Escape on a pushed page goes back as its back button does, unless the page
                    // answers it itself (an order with a filled cart asks first).
                    Keys.onEscapePressed: event => {
                        event.accepted = pages.depth > 1 && Navigator.pop()
                    }
                    pushEnter: PageIn {}
                    pushExit: PageOut {}
                    popEnter: PageBackIn {}
                    popExit: PageBackOut {}
                    replaceEnter: PageIn {}
                    replaceExit: PageOut {}
                    Component.onCompleted: {
                        for (const entry of router.stack())
                            push(entry.page, root.propsOf(entry), StackView.Immediate)
                    }
                }
            }
        }
    }
    // One-time staff credentials show over any page, the moment they arrive.
    StaffCredentialsHost {}
    ToastHost {}
    Component.onCompleted: {
        root.windowPalette = root.Window.window ? root.Window.window.palette : null
        Backdrops.ambient = ambient
        Backdrops.content = pageLayer
    }
}
