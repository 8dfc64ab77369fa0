// Without "pragma ComponentBehavior: Bound": a loader cannot make a bound inline component in Qt 6.4.
import QtQuick
import Pelvo.Core
import Pelvo.Kitchen

// The tickets in columns: ticket i goes to column i modulo the count, each column a stack. Each
// ticket has one slot placed in its column (a card per column and ticket, hidden in all but one,
// cost the board several cards for every ticket); its card is made once the slot first comes near
// the view and is kept from then on, so a long board holds cards only for what has been seen.
Item {
    id: grid
    required property KitchenBoard board
    // The scrolling view the grid lies in: cards out of its sight are not drawn.
    property Flickable flickable: null
    // The part of the grid in view, with a margin above and below, in the grid's own coordinates;
    // without a view every card counts as in view.
    readonly property real originY: {
        if (!flickable)
            return 0
        flickable.contentHeight; grid.y
        return grid.mapToItem(flickable.contentItem, 0, 0).y
    }
    // In steps of a quarter of the view, so the cards' bindings run now and then during a scroll,
    // not on every frame.
    readonly property real step: flickable ? Math.max(1, flickable.height / 4) : 1
    readonly property real viewTop: flickable ? (Math.floor((flickable.contentY - originY) / step) - 1) * step : -Infinity
    readonly property real viewBottom: flickable ? viewTop + 7 * step : Infinity
    function nearView(top, height) {
        return top + height >= viewTop && top <= viewBottom
    }
    readonly property int columns: board.columnsFor(width)
    readonly property real columnWidth: (width - 12 * (columns - 1)) / columns
    property real stackHeight: 0
    // The height a slot without its card stands in with: the mean of the cards made.
    property real typicalHeight: 240
    property var pending: []
    function makeLater(slot) {
        pending.push(slot)
        Qt.callLater(grid.makePending)
    }
    function makePending() {
        const slots = pending
        pending = []
        for (const slot of slots)
            if (slot) // gone meanwhile when its ticket left
                slot.made = true
    }
    implicitHeight: stackHeight
    // Where the keyboard's focus was before it came to the current item: told when the window's
    // focus moves, before the items hear of it.
    property Item focusBefore: null
    property Item focusNow: null
    Connections {
        target: grid.Window.window
        function onActiveFocusItemChanged() {
            grid.focusBefore = grid.focusNow
            grid.focusNow = grid.Window.activeFocusItem
        }
    }
    Accessible.role: Accessible.List
    Accessible.name: Tr.t("kitchen.title")

    function place() {
        // Slots that land near the view get their cards at once, and the columns are stacked
        // again with the cards' own heights, so a new board shows in one go.
        for (let pass = 0; pass < 2; ++pass) {
            const tops = []
            for (let c = 0; c < grid.columns; ++c)
                tops.push(0)
            let madeHeights = 0, made = 0, making = false
            for (let i = 0; i < cards.count; ++i) {
                const card = cards.itemAt(i)
                if (!card)
                    continue
                const c = i % grid.columns
                // The first column is where the page reads from: the right one when mirrored.
                card.x = (grid.mirrored ? grid.columns - 1 - c : c) * (grid.columnWidth + 12)
                card.y = tops[c]
                tops[c] += card.height + 12
                card.placed = true
                if (card.made) {
                    madeHeights += card.height
                    ++made
                } else if (grid.nearView(card.y, card.height)) {
                    card.made = true
                    making = true
                }
            }
            grid.stackHeight = Math.max(0, Math.max(...tops) - 12)
            if (made > 0)
                grid.typicalHeight = madeHeights / made
            if (!making)
                break
        }
    }
    readonly property bool mirrored: LayoutMirroring.enabled
    onMirroredChanged: placer.restart()
    onColumnsChanged: placer.restart()
    onColumnWidthChanged: placer.restart()

    // Once per event-loop turn, after the cards have taken their sizes.
    Timer {
        id: placer
        interval: 0
        onTriggered: grid.place()
    }
    Repeater {
        id: cards
        model: grid.board.tickets
        onItemAdded: placer.restart()
        onItemRemoved: placer.restart()
        delegate: Item {
            id: slot
            required property int index
            required property string orderId
            required property string tableName
            required property string waiterName
            required property string openedAt
            required property string note
            required property int minutes
            required property string urgency
            required property string outline
            required property bool allReady
            required property bool canStart
            required property bool canFinish
            required property var items
            // A new slot sits at the top until the grid places it.
            property bool placed: false
            readonly property bool near: placed && grid.nearView(y, height)
            property bool made: false
            // Made a turn later: a card made while this binding runs would change the height it reads.
            onNearChanged: if (near && !made) grid.makeLater(slot)
            objectName: "kitchenSlot_" + orderId
            width: grid.columnWidth
            height: ticket.item ? (ticket.item as Item).height : grid.typicalHeight
            // Out of sight a card stays an item that Tab still reaches, but the renderer skips it.
            opacity: near ? 1 : 0
            // Without its card the slot takes the keyboard's focus, and the card is made. It stops
            // being a Tab stop once its card is there and the focus has gone on (an item that holds
            // the focus cannot stop being one: a binding would leave it a trap in the Tab order).
            activeFocusOnTab: true
            Accessible.role: Accessible.Grouping
            Accessible.name: Tr.t("kitchen.ticket_label", {table: tableName, min: minutes})
            Accessible.ignored: ticket.item !== null
            // Reached with Shift+Tab, the focus goes on to the card's last control, not its first.
            property bool enteredBackwards: false
            onActiveFocusChanged: {
                if (!activeFocus)
                    return
                const from = grid.focusBefore
                enteredBackwards = from !== null && from === slot.nextItemInFocusChain(true)
                made = true
            }
            function inCard(item) {
                for (let p = item; p; p = p.parent)
                    if (p === ticket.item)
                        return true
                return false
            }
            function focusCard() {
                if (slot.activeFocus) {
                    let target = slot.nextItemInFocusChain(true)
                    if (!inCard(target))
                        return // nothing in the card takes the focus: the slot stays the stop
                    if (enteredBackwards)
                        for (let next = target.nextItemInFocusChain(true); inCard(next) && next !== target;
                             next = next.nextItemInFocusChain(true))
                            target = next
                    target.forceActiveFocus(enteredBackwards ? Qt.BacktabFocusReason : Qt.TabFocusReason)
                }
                slot.activeFocusOnTab = false
            }
            onHeightChanged: placer.restart()
            onIndexChanged: placer.restart()
            Loader {
                id: ticket
                active: slot.made
                width: parent.width
                // The keyboard's focus goes on into the card it was waiting for, once the focus
                // change that made the card is over.
                onLoaded: {
                    if (slot.activeFocus)
                        Qt.callLater(slot.focusCard)
                    else
                        slot.activeFocusOnTab = false
                }
                sourceComponent: KitchenTicketCard {
                    width: slot.width
                    board: grid.board
                    orderId: slot.orderId
                    tableName: slot.tableName
                    waiterName: slot.waiterName
                    openedAt: slot.openedAt
                    note: slot.note
                    minutes: slot.minutes
                    urgency: slot.urgency
                    outline: slot.outline
                    allReady: slot.allReady
                    canStart: slot.canStart
                    canFinish: slot.canFinish
                    items: slot.items
                }
            }
        }
    }
}
