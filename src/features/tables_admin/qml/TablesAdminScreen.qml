pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.TablesAdmin

// Table administration: the selected branch's tables by area; add, edit, delete, reorder and
// each table's QR code.
Item {
    id: screen
    objectName: "tablesAdminScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    readonly property var branchList: AppContainer.branchList
    readonly property var selected: AppContainer.selectedBranch
    readonly property bool listFailed: !branchList.hasData && branchList.errorMessage !== ""
    readonly property bool hasBranch: selected.hasBranch
    readonly property var tablesHolder: tablesLease.holder

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("tables_admin.title")

    HolderLease { id: tablesLease; family: AppContainer.tablesHolders; key: screen.selected.branchId }

    TablesAdminViewModel {
        id: vm
        objectName: "tablesAdminViewModel"
        tables: screen.tablesHolder
        branchId: screen.selected.branchId
        onToast: (message, isError) => Kit.showToast(screen, message, isError)
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("tables_admin.title")
        subtitle: vm.hasBranchRecord ? Tr.t("tables_admin.subtitle", { branch: vm.branchName }) : ""
        refreshing: screen.tablesHolder ? screen.tablesHolder.refreshing : false
        refresh: screen.hasBranch && vm.bodyState === TablesAdminViewModel.BodyState.List ? (() => vm.refresh()) : null
        leading: Row {
            spacing: 8
            BackButton {
                objectName: "tablesAdminBack"
                Accessible.name: Tr.t("common.back")
                Accessible.role: Accessible.Button
                action: () => Navigator.pop()
            }
            BranchPicker {}
        }
        actions: [
            IconSquareButton {
                objectName: "tablesAdminReorder"
                visible: screen.hasBranch && vm.canReorder
                icon: vm.reordering ? "check" : "swap_vert"
                size: 48
                tooltip: Tr.t(vm.reordering ? "tables_admin.reorder_done" : "tables_admin.reorder")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => { vm.reordering = !vm.reordering }
            },
            IconSquareButton {
                objectName: "tablesAdminAdd"
                visible: screen.hasBranch && !vm.reordering
                icon: "add"
                size: 48
                tooltip: Tr.t("tables_admin.add")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => screen.openEditor({}, vm.areaSuggestions)
            }
        ]

        Item {
            id: body
            objectName: "tablesAdminBody"
            x: scaffold.pad.left + Math.max(0, (scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right - width) / 2)
            width: Math.min(vm.reordering ? 768 : 720, scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right)
            height: Math.max(content.height, reorder.height, scaffold.height * 0.5)

            BusyIndicator {
                objectName: "tablesAdminLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 48
                visible: !screen.listFailed && (screen.hasBranch ? vm.bodyState === TablesAdminViewModel.BodyState.Loading : screen.branchList.loading)
                running: visible
                Accessible.role: Accessible.Indicator
                Accessible.name: Tr.t("common.loading")
            }
            StateMessage {
                objectName: "tablesAdminListError"
                visible: !screen.hasBranch && screen.listFailed
                width: parent.width
                icon: "cloud_off"
                title: screen.branchList.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => screen.branchList.invalidate()
            }
            StateMessage {
                objectName: "tablesAdminNoBranch"
                visible: !screen.listFailed && !screen.hasBranch && !screen.branchList.loading
                width: parent.width
                icon: "store"
                title: Tr.t("floor.no_branch")
                message: Tr.t("floor.no_branch_body")
            }
            StateMessage {
                objectName: "tablesAdminError"
                visible: screen.hasBranch && vm.bodyState === TablesAdminViewModel.BodyState.Error
                width: parent.width
                icon: "cloud_off"
                title: vm.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => vm.retry()
            }
            StateMessage {
                objectName: "tablesAdminEmpty"
                visible: screen.hasBranch && vm.bodyState === TablesAdminViewModel.BodyState.Empty
                width: parent.width
                icon: "table_restaurant"
                title: Tr.t("tables_admin.empty")
                message: Tr.t("tables_admin.empty_body")
                actionLabel: Tr.t("tables_admin.add")
                action: () => screen.openEditor({}, [])
            }

            // The grouped list: a heading per area and a card of its tables.
            Column {
                id: content
                objectName: "tablesAdminList"
                visible: screen.hasBranch && vm.bodyState === TablesAdminViewModel.BodyState.List
                width: parent.width
                Repeater {
                    model: vm.rows
                    delegate: Item {
                        id: row
                        required property var model
                        width: content.width
                        height: model.isHeading ? heading.height : tile.height + (model.lastInGroup ? 0 : 1)
                        KitText {
                            id: heading
                            objectName: "tablesAdminHeading"
                            visible: row.model.isHeading
                            width: parent.width
                            topPadding: 16
                            bottomPadding: 8
                            horizontalAlignment: Text.AlignLeft
                            text: row.model.headingText
                            step: 7
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: row.model.headingText
                        }
                        Rectangle {
                            visible: !row.model.isHeading
                            width: parent.width
                            height: tile.height
                            radius: row.model.firstInGroup || row.model.lastInGroup ? 24 : 0
                            color: Theme.surfaceColor
                            // Square off the corners that meet the next or the previous row.
                            Rectangle {
                                visible: !row.model.lastInGroup && row.model.firstInGroup
                                anchors.bottom: parent.bottom; width: parent.width; height: parent.height / 2
                                color: parent.color
                            }
                            Rectangle {
                                visible: !row.model.firstInGroup && row.model.lastInGroup
                                anchors.top: parent.top; width: parent.width; height: parent.height / 2
                                color: parent.color
                            }
                        }
                        AdminTableTile {
                            id: tile
                            objectName: "adminTableTile_" + row.model.tableId
                            visible: !row.model.isHeading
                            width: parent.width
                            tableId: row.model.tableId
                            name: row.model.name
                            statusKind: row.model.statusKind
                            statusText: row.model.statusText
                            seatsText: row.model.seatsText
                            label: row.model.accessibleName
                            Accessible.name: row.model.accessibleName
                            qrShown: vm.hasBranchRecord
                            action: () => screen.openEditor(vm.tableData(row.model.tableId), vm.areaSuggestions)
                            qrAction: () => screen.openQr(vm.tableData(row.model.tableId))
                            deleteAction: () => screen.confirmDelete(row.model.tableId, row.model.name)
                        }
                        Rectangle {
                            visible: !row.model.isHeading && !row.model.lastInGroup
                            anchors.top: tile.bottom
                            x: LayoutMirroring.enabled ? 0 : 60
                            width: parent.width - 60
                            height: 1
                            color: Theme.palette.divider
                        }
                    }
                }
            }

            // Reorder mode: drag a table by its handle, or move it with the arrow keys.
            Column {
                id: reorder
                objectName: "tablesAdminReorderList"
                visible: screen.hasBranch && vm.bodyState === TablesAdminViewModel.BodyState.Reorder
                width: parent.width
                spacing: 8
                readonly property real itemHeight: 64
                KitText {
                    width: parent.width
                    color: Theme.palette.textSecondary
                    text: Tr.t("tables_admin.reorder_hint")
                }
                Item {
                    id: lane
                    width: parent.width
                    height: vm.count * (reorder.itemHeight + 8) + WindowClass.shellBottomPadding(Window.width)
                    Repeater {
                        model: vm.reorderRows
                        delegate: Item {
                            id: item
                            required property var model
                            required property int index
                            objectName: "reorderItem_" + model.tableId
                            width: lane.width
                            height: reorder.itemHeight
                            y: handle.drag.active ? y : index * (reorder.itemHeight + 8)
                            z: handle.drag.active ? 2 : 1
                            Accessible.role: Accessible.ListItem
                            Accessible.name: model.accessibleName
                            GlassPanel {
                                anchors.fill: parent
                                radius: 18
                                Row {
                                    anchors.fill: parent
                                    anchors.leftMargin: 4
                                    spacing: 8
                                    Item {
                                        id: handleBox
                                        objectName: "reorderHandle_" + item.model.tableId
                                        width: 56; height: 56
                                        anchors.verticalCenter: parent.verticalCenter
                                        activeFocusOnTab: true
                                        enabled: !vm.saving
                                        opacity: enabled ? 1 : 0.5
                                        Accessible.role: Accessible.Button
                                        Accessible.name: Tr.t("tables_admin.drag", { name: item.model.name })
                                        Keys.onUpPressed: vm.moveBy(item.model.tableId, -1)
                                        Keys.onDownPressed: vm.moveBy(item.model.tableId, 1)
                                        Icon { anchors.centerIn: parent; name: "drag_indicator"; size: 24; color: Theme.palette.textSecondary }
                                        Rectangle {
                                            anchors.fill: parent; radius: 12; color: "transparent"
                                            border.width: handleBox.activeFocus ? 2 : 0; border.color: Theme.palette.accent
                                        }
                                        ToolTip.visible: handle.containsMouse
                                        ToolTip.text: Tr.t("tables_admin.drag", { name: item.model.name })
                                        MouseArea {
                                            id: handle
                                            anchors.fill: parent
                                            hoverEnabled: true
                                            cursorShape: Qt.OpenHandCursor
                                            drag.target: item
                                            drag.axis: Drag.YAxis
                                            onPressed: handleBox.forceActiveFocus()
                                            onReleased: {
                                                const to = Math.max(0, Math.min(vm.count - 1, Math.round(item.y / (reorder.itemHeight + 8))))
                                                const from = item.index
                                                item.y = Qt.binding(() => handle.drag.active ? item.y : item.index * (reorder.itemHeight + 8))
                                                vm.move(from, to)
                                            }
                                        }
                                    }
                                    Column {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - 72
                                        KitText { width: parent.width; horizontalAlignment: Text.AlignLeft; text: item.model.name; font.weight: Font.DemiBold; elide: Text.ElideRight; wrapMode: Text.NoWrap }
                                        KitText {
                                            visible: item.model.area !== ""
                                            width: parent.width; horizontalAlignment: Text.AlignLeft; text: item.model.area; step: 12
                                            color: Theme.palette.textSecondary; elide: Text.ElideRight; wrapMode: Text.NoWrap
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    property Component editorContent: null
    property Component qrContent: null
    function openEditor(table, suggestions) {
        if (!editorContent)
            editorContent = Qt.createComponent("TableEditorContent.qml", Component.PreferSynchronous, screen)
        const isNew = !(table && table.id)
        Kit.showAdaptiveSheet(screen, editorContent, Tr.t(isNew ? "tables_admin.add" : "tables_admin.edit"),
                              { branchId: screen.selected.branchId, table: table, areaSuggestions: suggestions })
    }
    function openQr(table) {
        if (!table || !table.id)
            return
        if (!qrContent)
            qrContent = Qt.createComponent("TableQrContent.qml", Component.PreferSynchronous, screen)
        Kit.showAdaptiveSheet(screen, qrContent, Tr.t("tables_admin.qr", { name: table.name }), { admin: vm, table: table })
    }
    function confirmDelete(tableId, name) {
        Kit.confirmDestructive(screen, Tr.t("tables_admin.delete"), Tr.t("tables_admin.delete_title", { name: name }),
                               Tr.t("tables_admin.delete_body"))
            .then(ok => { if (ok) vm.deleteTable(tableId) })
    }
}
