import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.App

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
                pages.push(entry.page, { routeArgs: entry.args, titleKey: entry.title }, StackView.Immediate)
        }
        onPushed: entry => pages.push(entry.page, { routeArgs: entry.args, titleKey: entry.title })
        onPopped: count => pages.pop(pages.get(Math.max(0, pages.depth - 1 - count)))
    }

    StackView {
        id: pages
        objectName: "pageStack"
        anchors.fill: parent
        Component.onCompleted: {
            for (const entry of router.stack())
                push(entry.page, { routeArgs: entry.args, titleKey: entry.title }, StackView.Immediate)
        }
    }
}
