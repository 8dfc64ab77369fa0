pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Kitchen

// The tickets in columns: ticket i goes to column i modulo the count, each column a stack. Each
// ticket's card is made once and placed in its column (a card per column and ticket, hidden in
// all but one, cost the board several cards for every ticket).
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
    readonly property int columns: board.columnsFor(width)
    readonly property real columnWidth: (width - 12 * (columns - 1)) / columns
    property real stackHeight: 0
    implicitHeight: stackHeight
    Accessible.role: Accessible.List
    Accessible.name: Tr.t("kitchen.title")

    function place() {
        const tops = []
        for (let c = 0; c < grid.columns; ++c)
            tops.push(0)
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i)
            if (!card)
                continue
            const c = i % grid.columns
            card.x = c * (grid.columnWidth + 12)
            card.y = tops[c]
            tops[c] += card.height + 12
        }
        grid.stackHeight = Math.max(0, Math.max(...tops) - 12)
    }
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
        delegate: KitchenTicketCard {
            id: ticketCard
            required property int index
            width: grid.columnWidth
            board: grid.board
            // Out of sight a card stays an item that Tab still reaches, but the renderer skips it.
            opacity: y + height >= grid.viewTop && y <= grid.viewBottom ? 1 : 0
            onHeightChanged: placer.restart()
            onIndexChanged: placer.restart()
        }
    }
}
