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

    AppRouter {
        id: router
        objectName: "appRouter"
        onReplaced: entries => {
            pages.clear(StackView.Immediate)
            for (const entry of entries)
                pages.push(entry.page, { routeArgs: entry.args }, StackView.Immediate)
        }
        onPushed: entry => pages.push(entry.page, { routeArgs: entry.args })
        onPopped: pages.pop()
    }

    // The page layer: what sheets, toasts and bars blur; the ambient backdrop is what panels blur.
    Item {
        id: pageLayer
        anchors.fill: parent
        AmbientBackground { id: ambient; anchors.fill: parent }
        GlassGovernor {
            objectName: "glassGovernor"
            anchors.fill: parent
            StackView {
                id: pages
                objectName: "pageStack"
                anchors.fill: parent
                Component.onCompleted: {
                    for (const entry of router.stack())
                        push(entry.page, { routeArgs: entry.args }, StackView.Immediate)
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
