import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.App
import Pelvo.Ui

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

    function propsOf(entry) { return { routeArgs: entry.args, titleKey: entry.title } }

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
                StackView {
                    id: pages
                    objectName: "pageStack"
                    anchors.fill: parent
                    Component.onCompleted: {
                        for (const entry of router.stack())
                            push(entry.page, root.propsOf(entry), StackView.Immediate)
                    }
                }
            }
        }
    }
    ToastHost {}
    Component.onCompleted: {
        Backdrops.ambient = ambient
        Backdrops.content = pageLayer
    }
}
