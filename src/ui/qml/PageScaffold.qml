import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// The page frame: a large title that collapses into a pinned glass bar with a small title once the
// page scrolls past it, optional header and below-header controls, sections, pull-to-refresh.
Item {
    id: page
    objectName: "pageScaffold"
    property string title
    property string subtitle
    property Item leading: null
    property list<Item> actions
    property Item headerControl: null
    property Item belowHeader: null
    // Without a body the sections scroll with the title; with one nothing scrolls as a whole.
    default property alias sections: sectionColumn.data
    property Item body: null
    property var refresh: null
    property bool constrained: false
    property bool refreshing: false
    property bool withBackdrop: true
    // The page's own background, for glass lying straight on it.
    readonly property Item backdrop: withBackdrop ? pageBackdrop : null

    // The padding as it lies (the narrow side next to the rail, on the right of a right-to-left
    // page) for what is placed by x; anchors mirror by themselves and take anchorPad.
    readonly property var pad: WindowClass.pagePadding(Window.width, LayoutMirroring.enabled)
    readonly property var anchorPad: WindowClass.pagePadding(Window.width)
    readonly property real limit: constrained ? pad.left + 960 + pad.right : width
    readonly property real contentWidth: Math.min(width, limit)
    readonly property real headerHeight: 56
    readonly property real threshold: leading ? 0.8 * largeTitle.height + 4 : 42
    readonly property real scrollOffset: body ? 0 : flick.contentY
    readonly property bool scrolled: scrollOffset > threshold
    property alias flickable: flick

    function placeActions() {
        const target = scrolled || headerControl ? barActions : titleActions
        for (let i = 0; i < actions.length; ++i)
            actions[i].parent = target
    }
    onScrolledChanged: placeActions()
    onActionsChanged: placeActions()
    Component.onCompleted: {
        placeActions()
        if (leading) leading.parent = leadingHolder
        if (headerControl) headerControl.parent = headerControlHolder
        if (belowHeader) belowHeader.parent = belowHolder
        if (body) body.parent = bodyHolder
    }

    AmbientBackground { id: pageBackdrop; anchors.fill: parent; visible: page.withBackdrop }

    // The keyboard's focus stays in sight: a control focused inside the scrolling content (by Tab,
    // a shortcut or a page) is scrolled to. Rows made or drawn only near
    // the view come into it that way, so Tab reaches every one of them.
    Connections {
        target: page.Window.window
        enabled: page.body === null && page.visible
        function onActiveFocusItemChanged() { page.keepFocusInView() }
    }
    function keepFocusInView() {
        const item = page.Window.activeFocusItem
        if (!item || item.height > flick.height / 2)
            return // a whole list or pane holding the focus is not a place to scroll to
        let inside = item.parent
        while (inside && inside !== flick.contentItem)
            inside = inside.parent
        if (!inside)
            return
        const top = WindowClass.topIn(item, flick.contentItem)
        const bottom = top + item.height
        // Clear of the pinned bar above and of a floating bottom bar below.
        const above = page.headerHeight + 12, below = 12 + WindowClass.bottomBarHeightOf(page)
        const end = Math.max(0, flick.contentHeight - flick.height)
        if (top < flick.contentY + above)
            flick.contentY = Math.max(0, Math.min(end, top - above))
        else if (bottom > flick.contentY + flick.height - below)
            flick.contentY = Math.max(0, Math.min(end, bottom - flick.height + below))
    }

    Flickable {
        id: flick
        objectName: "pageFlickable"
        anchors.fill: parent
        interactive: page.body === null
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: {
            if (typeof page.refresh === "function" && contentY < -40 && !page.refreshing) {
                page.refreshing = true
                const done = () => { page.refreshing = false }
                const result = page.refresh()
                if (result && typeof result.then === "function") result.then(done, done)
                else done()
            }
        }
        ScrollBar.vertical: ScrollBar { visible: page.body === null }

        Column {
            id: content
            width: flick.width
            Item { width: 1; height: page.headerHeight }
            Column {
                id: titleBlock
                objectName: "titleBlock"
                x: page.pad.left
                width: page.contentWidth - page.pad.left - page.pad.right
                topPadding: page.leading ? 4 : 2
                spacing: 0
                Row {
                    id: titleRow
                    width: parent.width
                    spacing: 12
                    opacity: page.scrolled ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: Theme.fadeDuration } }
                    KitText {
                        id: largeTitle
                        objectName: "largeTitle"
                        width: parent.width - (titleActions.children.length > 0 ? titleActions.width + 12 : 0)
                        // Set, so that it mirrors: a name in Latin letters then starts where an
                        // Arabic page reads from too.
                        horizontalAlignment: Text.AlignLeft
                        text: page.title
                        step: 3
                        maximumLineCount: 2
                        Accessible.role: Accessible.Heading
                        Accessible.name: page.title
                    }
                    ActionsRow { id: titleActions; anchors.verticalCenter: parent.verticalCenter }
                }
                KitText {
                    visible: page.subtitle !== ""
                    objectName: "pageSubtitle"
                    topPadding: 2
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: page.subtitle
                    step: 11
                    maximumLineCount: 4
                }
                Item { visible: page.headerControl !== null; width: 1; height: 12 }
                Item {
                    id: headerControlHolder
                    visible: page.headerControl !== null
                    width: parent.width
                    height: children.length > 0 ? children[0].implicitHeight : 0
                }
                Item { visible: page.belowHeader !== null; width: 1; height: 16 }
                Item {
                    id: belowHolder
                    visible: page.belowHeader !== null
                    width: parent.width
                    height: children.length > 0 ? children[0].implicitHeight : 0
                }
            }
            Column {
                id: sectionColumn
                visible: page.body === null
                width: page.contentWidth
            }
            Item { visible: page.body === null; width: 1; height: WindowClass.shellBottomPadding(Window.width) }
        }
    }

    Item {
        id: bodyHolder
        visible: page.body !== null
        x: page.pad.left
        y: titleBlock.y + titleBlock.height + page.headerHeight
        width: page.contentWidth - page.pad.left - page.pad.right
        height: page.height - y
    }

    // The pinned header.
    Item {
        id: header
        objectName: "pageHeader"
        width: parent.width
        height: page.headerHeight
        GlassBarBackground {
            objectName: "headerBackground"
            anchors.fill: parent
            opacity: page.scrolled ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: Theme.fadeDuration } }
        }
        OnGlassScope {
            anchors.fill: parent
            onGlass: page.scrolled
            Item {
                id: leadingHolder
                // Anchored, so that the back control changes sides with the layout.
                anchors.left: parent.left
                anchors.leftMargin: page.anchorPad.left
                width: children.length > 0 ? children[0].width : 0
                height: parent.height
                Component.onCompleted: {}
            }
            KitText {
                objectName: "navTitle"
                anchors.left: leadingHolder.right
                anchors.leftMargin: page.leading ? 12 : page.anchorPad.left
                anchors.right: barActions.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                step: 6
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                opacity: page.scrolled ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.fadeDuration } }
            }
            ActionsRow {
                id: barActions
                anchors.right: parent.right
                anchors.rightMargin: page.anchorPad.right
                anchors.verticalCenter: parent.verticalCenter
                opacity: page.scrolled || page.headerControl ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.fadeDuration } }
            }
        }
    }
    // Keep the leading control vertically centred in the bar.
    Binding { target: page.leading; property: "y"; value: (page.headerHeight - (page.leading ? page.leading.height : 0)) / 2; when: page.leading !== null }

    BusyIndicator {
        visible: page.refreshing
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: page.headerHeight + 8
        width: 32; height: 32
    }
}
