pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Branches

// The owner's branches: add, edit, pause and delete; everyone else sees that it is not theirs.
Item {
    id: screen
    objectName: "branchesScreen"
    property var routeArgs: ({})
    property string titleKey: ""

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("branches.title")

    BranchesViewModel { id: vm; objectName: "branchesViewModel" }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("branches.title")
        subtitle: vm.isOwner ? Tr.t("branches.subtitle") : ""
        refreshing: vm.refreshing
        refresh: vm.isOwner && vm.bodyState === BranchesViewModel.BodyState.List ? (() => vm.refresh()) : null
        leading: BackButton {
            objectName: "branchesBack"
            Accessible.name: Tr.t("common.back")
            Accessible.role: Accessible.Button
            action: () => Navigator.pop()
        }
        actions: [
            IconSquareButton {
                objectName: "branchesAdd"
                visible: vm.isOwner
                icon: "add"
                size: 48
                tooltip: Tr.t("branches.add")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => screen.openEditor({})
            }
        ]

        Item {
            id: body
            objectName: "branchesBody"
            x: scaffold.pad.left + Math.max(0, (scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right - width) / 2)
            width: Math.min(720, scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right)
            height: Math.max(card.height, scaffold.height * 0.5)

            StateMessage {
                objectName: "branchesForbidden"
                visible: !vm.isOwner
                width: parent.width
                icon: "lock"
                title: Tr.t("errors.forbidden")
            }
            StateMessage {
                objectName: "branchesError"
                visible: vm.isOwner && vm.bodyState === BranchesViewModel.BodyState.Error
                width: parent.width
                icon: "cloud_off"
                title: vm.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => vm.retry()
            }
            BusyIndicator {
                objectName: "branchesLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 48
                visible: vm.isOwner && vm.bodyState === BranchesViewModel.BodyState.Loading
                running: visible
                Accessible.role: Accessible.Indicator
                Accessible.name: Tr.t("common.loading")
            }
            StateMessage {
                objectName: "branchesEmpty"
                visible: vm.isOwner && vm.bodyState === BranchesViewModel.BodyState.Empty
                width: parent.width
                icon: "storefront"
                title: Tr.t("branches.empty")
                actionLabel: Tr.t("branches.add")
                action: () => screen.openEditor({})
            }
            Rectangle {
                id: card
                objectName: "branchesList"
                visible: vm.isOwner && vm.bodyState === BranchesViewModel.BodyState.List
                width: parent.width
                height: rows.height
                radius: 24
                color: Theme.surfaceColor
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: vm.rows
                        delegate: Column {
                            id: row
                            required property var model
                            required property int index
                            width: rows.width
                            Rectangle {
                                visible: row.index > 0
                                x: LayoutMirroring.enabled ? 0 : 60
                                width: parent.width - 60
                                height: 1
                                color: Theme.palette.divider
                            }
                            BranchTile {
                                objectName: "branchTile_" + row.model.branchId
                                width: parent.width
                                branchId: row.model.branchId
                                name: row.model.name
                                slugText: row.model.slugText
                                addressText: row.model.addressText
                                isActive: row.model.isActive
                                statusText: row.model.statusText
                                label: row.model.accessibleName
                                Accessible.name: row.model.accessibleName
                                action: () => screen.openEditor(vm.branchData(row.model.branchId))
                            }
                        }
                    }
                }
            }
        }
    }

    property Component editorContent: null
    function openEditor(branch) {
        if (!editorContent)
            editorContent = Qt.createComponent("BranchEditorContent.qml", Component.PreferSynchronous, screen)
        const isNew = !(branch && branch.id)
        Kit.showAdaptiveSheet(screen, editorContent, Tr.t(isNew ? "branches.add" : "branches.edit"), { branch: branch })
    }
}
