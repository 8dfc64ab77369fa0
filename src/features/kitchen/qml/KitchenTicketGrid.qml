pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Kitchen

// The tickets in columns: ticket i goes to column i modulo the count, each column a stack.
Item {
    id: grid
    required property KitchenBoard board
    readonly property int columns: board.columnsFor(width)
    readonly property real columnWidth: (width - 12 * (columns - 1)) / columns
    implicitHeight: row.implicitHeight
    Accessible.role: Accessible.List
    Accessible.name: Tr.t("kitchen.title")

    Row {
        id: row
        spacing: 12
        Repeater {
            model: grid.columns
            delegate: Column {
                id: column
                required property int index
                objectName: "kitchenColumn_" + column.index
                width: grid.columnWidth
                spacing: 12
                Repeater {
                    model: grid.board.tickets
                    delegate: KitchenTicketCard {
                        id: ticketCard
                        required property int index
                        visible: ticketCard.index % grid.columns === column.index
                        width: column.width
                        board: grid.board
                    }
                }
            }
        }
    }
}
