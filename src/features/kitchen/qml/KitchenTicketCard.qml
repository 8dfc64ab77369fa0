// Without "pragma ComponentBehavior: Bound": a loader cannot make a bound inline component in Qt 6.4.
import QtQuick
import QtQuick.Layouts
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Kitchen

// One order: table, waiter and time, the minutes open, the note, its items and the footer actions.
GlassPanel {
    id: card
    required property KitchenBoard board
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

    objectName: "kitchenTicket_" + orderId
    radius: 24
    padding: 16
    tint: allReady ? Theme.successGreen : "transparent"
    tintOpacity: allReady ? 0.14 : 0.08
    implicitHeight: body.implicitHeight + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.t("kitchen.ticket_label", {table: tableName, min: minutes})

    Rectangle {
        objectName: "ticketOutline"
        // Around the whole card, not its padded content.
        anchors.fill: parent
        anchors.margins: -card.padding
        radius: card.radius
        color: "transparent"
        border.width: card.outline !== "" ? 2 : 0
        border.color: card.outline === "ready" ? Theme.successOnSurfaces : Theme.errorOnSurfaces
        visible: card.outline !== ""
    }

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Column {
                Layout.fillWidth: true
                KitText {
                    objectName: "ticketTable"
                    width: parent.width
                    text: card.tableName
                    step: 7
                    font.weight: Font.Bold
                }
                KitText {
                    objectName: "ticketMeta"
                    width: parent.width
                    step: 13
                    color: Theme.palette.textSecondary
                    text: card.waiterName !== "" ? card.waiterName + " · " + card.openedAt : card.openedAt
                }
            }
            Rectangle {
                id: minutesChip
                objectName: "ticketMinutes"
                readonly property color tone: { Theme.palette; return Theme.onSurfaces(card.urgency) }
                Layout.maximumWidth: 130
                implicitWidth: chipRow.implicitWidth + 20
                implicitHeight: 30
                radius: 15
                color: Theme.alpha(card.urgency, 0.16)
                Accessible.role: Accessible.StaticText
                Accessible.name: minutesText.text
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 4
                    Icon { name: "timer"; size: 16; color: minutesChip.tone; anchors.verticalCenter: parent.verticalCenter }
                    KitText {
                        id: minutesText
                        step: 12
                        font.weight: Font.DemiBold
                        wrapMode: Text.NoWrap
                        color: minutesChip.tone
                        text: Tr.t("kitchen.minutes", {n: card.minutes})
                    }
                }
            }
        }

        // Made only for a ticket with a note.
        Loader {
            Layout.fillWidth: true
            active: card.note !== ""
            visible: active
            sourceComponent: Rectangle {
                objectName: "ticketNote"
                implicitHeight: noteRow.implicitHeight + 16
                radius: 12
                color: Theme.alpha("#F2A93B", 0.14)
                Accessible.role: Accessible.StaticText
                Accessible.name: card.note
                RowLayout {
                    id: noteRow
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 6
                    readonly property color tone: { Theme.palette; return Theme.onSurfaces("#F2A93B") }
                    Icon { name: "sticky_note_2"; size: 18; color: noteRow.tone }
                    KitText { Layout.fillWidth: true; text: card.note; color: noteRow.tone }
                }
            }
        }

        Repeater {
            model: card.items
            delegate: KitchenItemRow {
                id: itemRow
                required property var modelData
                Layout.fillWidth: true
                item: itemRow.modelData
                board: card.board
            }
        }

        Flow {
            objectName: "ticketFooter"
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            // The primary action at the trailing end.
            layoutDirection: Qt.RightToLeft

            // Only the actions the ticket offers are made: a board holds many cards. The primary
            // one serves a ready ticket, or marks every item ready.
            GlassButton {
                objectName: card.allReady ? "ticketServed" : "ticketAllReady"
                variant: GlassButton.Primary
                icon: card.allReady ? "room_service" : "check"
                text: Tr.t(card.allReady ? "kitchen.served" : "kitchen.all_ready")
                Accessible.role: Accessible.Button
                Accessible.name: text
                action: card.allReady ? () => card.board.serveTicket(card.orderId)
                        : card.canFinish ? () => card.board.finishTicket(card.orderId) : null
            }
            Loader {
                active: !card.allReady && card.canStart
                visible: active
                sourceComponent: card.width >= 380 ? startButton : startIcon
            }
        }
    }

    Component {
        id: startButton
        GlassButton {
            objectName: "ticketStart"
            variant: GlassButton.Glass
            icon: "local_fire_department"
            text: Tr.t("kitchen.start")
            Accessible.role: Accessible.Button
            Accessible.name: text
            action: () => card.board.startTicket(card.orderId)
        }
    }
    Component {
        id: startIcon
        IconSquareButton {
            objectName: "ticketStartIcon"
            icon: "local_fire_department"
            tooltip: Tr.t("kitchen.start")
            Accessible.role: Accessible.Button
            Accessible.name: tooltip
            action: () => card.board.startTicket(card.orderId)
        }
    }
}
