pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Floor

// The floor: the selected branch's tables by area, each a tile coloured by its state, under a
// header with the branch picker, the day's figures, the filter and the attention banner.
Item {
    id: screen
    property bool firstTileFocused: false
    objectName: "floorScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    readonly property var branchList: AppContainer.branchList
    readonly property var selected: AppContainer.selectedBranch
    readonly property bool listFailed: !branchList.hasData && branchList.errorMessage !== ""
    readonly property bool hasBranch: selected.hasBranch
    readonly property var tablesHolder: tablesLease.holder
    readonly property var summaryHolder: summaryLease.holder

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("floor.title")

    HolderLease { id: tablesLease; family: FloorServices.tables; key: screen.selected.branchId }
    HolderLease {
        id: summaryLease
        family: FloorServices.summaries
        key: floor.canSeeReports ? screen.selected.branchId : ""
    }

    FloorViewModel {
        id: floor
        objectName: "floorViewModel"
        tables: screen.tablesHolder
        branchId: screen.selected.branchId
        availableWidth: scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right
        windowWidth: Window.width
    }

    Shortcut {
        objectName: "floorRefreshShortcut"
        sequences: ["F5", "Ctrl+R"]
        enabled: screen.visible && screen.hasBranch
        onActivated: floor.refresh()
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("floor.title")
        subtitle: screen.hasBranch && !screen.listFailed && Money.revision >= 0
                  ? Tr.t("floor.summary", { busy: floor.busyCount, all: floor.allCount, total: Money.format(floor.openTotal) })
                  : ""
        refreshing: screen.tablesHolder ? screen.tablesHolder.refreshing : false
        refresh: screen.hasBranch ? (() => floor.refresh()) : null
        leading: BranchPicker {
            afterChange: () => Kit.showToast(screen, Tr.t("floor.branch_changed"), false)
        }
        actions: [
            IconSquareButton {
                objectName: "floorAddTable"
                visible: floor.canManageTables && screen.hasBranch && !screen.listFailed
                icon: "add"
                size: 48
                tooltip: Tr.t("floor.add_table")
                Accessible.name: Tr.t("floor.add_table")
                Accessible.role: Accessible.Button
                action: () => screen.showAddTableDialog()
            }
        ]
        belowHeader: Column {
            objectName: "floorHeaderBlock"
            visible: screen.hasBranch && !screen.listFailed
            width: parent ? parent.width : 0
            spacing: 0
            FloorSummaryStrip {
                objectName: "floor-stats"
                visible: floor.canSeeReports && screen.summaryHolder !== null && screen.summaryHolder.hasData
                width: parent.width
                summary: screen.summaryHolder
            }
            Item { visible: floor.canSeeReports && screen.summaryHolder !== null && screen.summaryHolder.hasData; width: 1; height: 12 }
            // A column places by x, which does not mirror: the narrower rows start where the page reads.
            SegmentedControl {
                objectName: "floorFilter"
                x: LayoutMirroring.enabled ? parent.width - width : 0
                width: Math.min(parent.width, 360)
                options: [
                    { value: "all", label: Tr.t("floor.filter_all") },
                    { value: "busy", label: Tr.t("floor.filter_busy") },
                    { value: "free", label: Tr.t("floor.filter_free") }
                ]
                selected: floor.filter
                onChange: value => floor.filter = value
                Accessible.role: Accessible.PageTabList
                Accessible.name: Tr.t("floor.filter")
            }
            Item { visible: floor.attentionCount > 0; width: 1; height: 8 }
            StatusPill {
                objectName: "floorAttention"
                x: LayoutMirroring.enabled ? parent.width - width : 0
                visible: floor.attentionCount > 0
                icon: "schedule"
                tone: "#F2A93B"
                text: Tr.t("floor.attention", { n: floor.attentionCount, m: floor.attentionMinutes })
            }
        }

        Item {
            id: body
            objectName: "floorBody"
            x: scaffold.pad.left
            width: scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right
            height: Math.max(content.height, scaffold.height * 0.5)

            WheelHandler {
                objectName: "floorWheelRefresh"
                target: null
                onWheel: event => {
                    floor.pullByWheel(event.angleDelta.y, scaffold.flickable.contentY <= 0)
                    event.accepted = false
                }
            }

            BusyIndicator {
                objectName: "floorLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 48
                visible: !screen.listFailed && (screen.hasBranch ? floor.bodyState === FloorViewModel.BodyState.Loading : screen.branchList.loading)
                running: visible
                Accessible.role: Accessible.Indicator
                Accessible.name: Tr.t("common.loading")
            }
            StateMessage {
                objectName: "floorListError"
                visible: screen.listFailed
                width: parent.width
                icon: "cloud_off"
                title: screen.branchList.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => screen.branchList.invalidate()
            }
            StateMessage {
                objectName: "floorNoBranch"
                visible: !screen.listFailed && !screen.hasBranch && !screen.branchList.loading
                width: parent.width
                icon: "store"
                title: Tr.t("floor.no_branch")
                message: Tr.t("floor.no_branch_body")
            }
            StateMessage {
                objectName: "floorTablesError"
                visible: screen.hasBranch && floor.bodyState === FloorViewModel.BodyState.Error
                width: parent.width
                icon: "cloud_off"
                title: floor.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => floor.retry()
            }
            StateMessage {
                objectName: "floorEmpty"
                visible: screen.hasBranch && floor.bodyState === FloorViewModel.BodyState.Empty
                width: parent.width
                icon: "table_restaurant"
                title: Tr.t("floor.empty")
                message: Tr.t("floor.empty_body")
                actionLabel: floor.canManageTables ? Tr.t("floor.add_table") : ""
                action: floor.canManageTables ? (() => screen.showAddTableDialog()) : null
            }

            Column {
                id: content
                visible: screen.hasBranch && floor.bodyState === FloorViewModel.BodyState.Tables
                width: parent.width
                spacing: 0

                SectionJumpBar {
                    objectName: "floor-area-bar"
                    visible: floor.areaCount > 1
                    width: parent.width
                    items: floor.areaItems
                    flickable: scaffold.flickable
                    anchorFor: value => screen.headingOf(value)
                    Accessible.role: Accessible.PageTabList
                    Accessible.name: Tr.t("floor.areas")
                }

                Item {
                    id: grid
                    objectName: "floorGrid"
                    width: parent.width
                    height: floor.contentHeight
                    readonly property bool mirrored: LayoutMirroring.enabled
                    // The part of the grid in view, with a margin: tiles outside it are not drawn,
                    // so scrolling a large floor costs what the window shows.
                    readonly property real originY: {
                        scaffold.flickable.contentHeight
                        return grid.mapToItem(scaffold.flickable.contentItem, 0, 0).y
                    }
                    // In steps of a tile's height, widened outwards: the tiles' bindings then run
                    // when a row comes or goes, not on every frame of a scroll.
                    readonly property real step: Math.max(1, floor.tileHeight)
                    readonly property real viewTop: (Math.floor((scaffold.flickable.contentY - originY) / step) - 1) * step
                    readonly property real viewBottom: (Math.ceil((scaffold.flickable.contentY + scaffold.flickable.height - originY) / step) + 1) * step

                    Repeater {
                        id: headings
                        model: floor.areas
                        delegate: KitText {
                            required property string name
                            required property real headingY
                            objectName: "areaHeading"
                            y: headingY
                            width: grid.width
                            height: floor.headingHeight
                            verticalAlignment: Text.AlignVCenter
                            // Set, so that it mirrors: a name in Latin letters would keep to the
                            // left of a right-to-left page.
                            horizontalAlignment: Text.AlignLeft
                            text: name
                            step: 7
                            font.weight: Font.DemiBold
                            wrapMode: Text.NoWrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: name
                        }
                    }
                    Repeater {
                        // The keyboard starts on the first table, not some twenty Tabs before it.
                        onItemAdded: (index, item) => {
                            if (index === 0 && !screen.firstTileFocused && screen.visible) {
                                screen.firstTileFocused = true
                                Qt.callLater(() => { if (item) item.forceActiveFocus() })
                            }
                        }
                        model: floor.tiles
                        delegate: TableTile {
                            required property var model
                            objectName: "tableTile_" + model.tableId
                            name: model.name
                            status: model.status
                            hasBill: model.hasBill
                            total: model.total
                            itemCount: model.itemCount
                            minutes: model.minutes
                            capacity: model.capacity
                            backdrop: scaffold.backdrop
                            x: grid.mirrored ? grid.width - model.tileX - width : model.tileX
                            y: model.tileY
                            visible: model.tileY + floor.tileHeight >= grid.viewTop && model.tileY <= grid.viewBottom
                            width: floor.tileWidth
                            height: floor.tileHeight
                            action: () => floor.openTable(model.tableId)
                        }
                    }
                }
            }
        }
    }

    function headingOf(area) {
        for (let i = 0; i < headings.count; ++i) {
            const item = headings.itemAt(i)
            if (item && item.name === area)
                return item
        }
        return null
    }

    // Made from its file: the sheet instantiates it in its own context.
    property Component addTableContent: null
    function showAddTableDialog() {
        if (!addTableContent)
            addTableContent = Qt.createComponent("AddTableContent.qml")
        Kit.showAdaptiveSheet(screen, addTableContent, Tr.t("floor.add_table"), { branchId: screen.selected.branchId })
    }
}
