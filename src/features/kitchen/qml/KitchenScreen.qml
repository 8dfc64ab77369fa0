import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Kitchen

// The kitchen display: the open tickets of the branch by station, with their items' prep steps.
Item {
    id: page
    objectName: "kitchenScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("kitchen.title")

    KitchenBoard {
        id: board
        objectName: "kitchenBoard"
        view: page
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("kitchen.title")
        subtitle: board.ticketCount > 0
                  ? Tr.t("kitchen.summary", {tickets: board.ticketCount, items: board.itemCount}) : ""
        refresh: () => board.refresh()
        actions: [
            IconSquareButton {
                objectName: "kitchenMuteButton"
                icon: board.muted ? "volume_off" : "volume_up"
                tooltip: Tr.t(board.muted ? "kitchen.unmute" : "kitchen.mute")
                Accessible.role: Accessible.CheckBox
                Accessible.name: tooltip
                Accessible.checked: board.muted
                action: () => board.toggleMute()
            }
        ]
        belowHeader: Column {
            spacing: 12
            width: parent ? parent.width : 0
            Flow {
                objectName: "kitchenBranchPicker"
                visible: board.showBranchPicker
                width: parent.width
                spacing: 8
                Accessible.role: Accessible.List
                Accessible.name: Tr.t("kitchen.branch")
                Repeater {
                    model: board.showBranchPicker ? AppContainer.branchList.model : null
                    delegate: ChoiceChip {
                        id: branchChip
                        required property var model
                        objectName: "kitchenBranch_" + branchChip.model.id
                        text: branchChip.model.name
                        selected: branchChip.model.id === board.branchId
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: branchChip.model.name
                        action: () => board.chooseBranch(branchChip.model.id)
                    }
                }
            }
            SegmentedControl {
                id: stationFilter
                objectName: "kitchenStationFilter"
                // A column places by x, which does not mirror.
                x: LayoutMirroring.enabled ? parent.width - width : 0
                width: Math.min(420, parent.width)
                Accessible.role: Accessible.PageTabList
                Accessible.name: Tr.t("kitchen.station_filter")
                options: [
                    {value: "all", label: Tr.t("kitchen.station_all")},
                    {value: "kitchen", label: Tr.t("kitchen.station_kitchen")},
                    {value: "bar", label: Tr.t("kitchen.station_bar")}
                ]
                selected: board.station
                Component.onCompleted: stationFilter.onChange = value => board.chooseStation(value)
            }
        }

        Item {
            id: content
            objectName: "kitchenContent"
            width: scaffold.contentWidth
            height: board.failed || board.loading || board.empty
                    ? Math.max(320, scaffold.height - 260) : grid.implicitHeight + 12

            StateMessage {
                objectName: "kitchenError"
                visible: board.failed
                anchors.fill: parent
                icon: "cloud_off"
                title: board.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => board.retry()
            }
            BusyIndicator {
                objectName: "kitchenLoading"
                visible: !board.failed && board.loading
                running: visible
                anchors.centerIn: parent
                Accessible.role: Accessible.Indicator
                Accessible.name: Tr.t("common.loading")
            }
            StateMessage {
                objectName: "kitchenEmpty"
                visible: board.empty
                anchors.fill: parent
                icon: "soup_kitchen"
                title: Tr.t("kitchen.empty")
                message: Tr.t("kitchen.empty_body")
            }

            KitchenTicketGrid {
                id: grid
                objectName: "kitchenGrid"
                visible: !board.failed && !board.loading && !board.empty
                board: board
                flickable: scaffold.flickable
                x: scaffold.pad.left
                y: 12
                width: parent.width - scaffold.pad.left - scaffold.pad.right
            }
        }
    }
}
