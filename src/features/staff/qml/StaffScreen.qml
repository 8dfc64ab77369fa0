import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Staff

// The company's staff by role, with search, member sheets and the new-member form.
Item {
    id: page
    objectName: "staffScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("staff.title")

    StaffViewModel { id: vm }

    Component { id: detailContent; StaffDetailSheet { view: page } }
    Component { id: createContent; StaffCreateContent {} }

    // The page's sheets go with it; a request they started still ends, and new credentials
    // still show through the window's presenter.
    property var sheets: []
    function keep(sheet) {
        sheets.push(sheet)
        sheet.finished.connect(() => { page.sheets = page.sheets.filter(s => s !== sheet) })
    }
    Component.onDestruction: {
        for (const sheet of sheets.slice()) {
            sheet.locked = false
            sheet.done(undefined)
        }
    }
    function openDetail(member) {
        keep(Kit.showAdaptiveSheet(page, detailContent, member.title, { memberId: member.id }))
    }
    function openCreate() {
        if (vm.canCreate)
            keep(Kit.showAdaptiveSheet(page, createContent, Tr.t("staff.new")))
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("staff.title")
        subtitle: Tr.t("staff.subtitle")
        refresh: () => vm.refresh()
        leading: BackButton { objectName: "staffBack"; action: () => Navigator.pop() }
        actions: [
            IconSquareButton {
                objectName: "staffNew"
                visible: vm.canCreate
                icon: "person_add"
                tooltip: Tr.t("staff.new")
                action: vm.canCreate ? () => page.openCreate() : null
            }
        ]

        Column {
            id: body
            x: LayoutMirroring.enabled ? scaffold.contentWidth - width - scaffold.pad.right : scaffold.pad.left
            width: Math.min(720, scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right)
            spacing: 16
            topPadding: 8

            SearchField {
                id: search
                objectName: "staffSearch"
                visible: vm.searchVisible
                width: parent.width
                hint: Tr.t("staff.search")
                clearLabel: Tr.t("staff.clear_search")
                text: vm.query
                onChange: value => vm.query = value
                Accessible.role: Accessible.EditableText
                Accessible.name: Tr.t("staff.search")
            }

            BusyIndicator {
                objectName: "staffLoading"
                visible: vm.state === StaffViewModel.State.loading
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
            }
            StateMessage {
                objectName: "staffError"
                visible: vm.state === StaffViewModel.State.error
                width: parent.width
                icon: "cloud_off"
                title: vm.errorText
                actionLabel: Tr.t("common.retry")
                action: () => vm.retry()
            }
            StateMessage {
                objectName: "staffEmpty"
                visible: vm.state === StaffViewModel.State.empty
                width: parent.width
                icon: "group"
                title: Tr.t("staff.empty")
                message: Tr.t("staff.empty_body")
                actionLabel: vm.canCreate ? Tr.t("staff.new") : ""
                action: vm.canCreate ? () => page.openCreate() : null
            }
            StateMessage {
                objectName: "staffNoMatch"
                visible: vm.state === StaffViewModel.State.noMatch
                width: parent.width
                icon: "search_off"
                title: vm.noMatchText
            }

            Repeater {
                model: vm.state === StaffViewModel.State.list ? vm.groups : null
                Column {
                    id: group
                    required property string role
                    required property string heading
                    required property var members
                    objectName: "staffGroup_" + role
                    width: body.width
                    spacing: 8
                    KitText {
                        objectName: "staffGroupHeading"
                        // Paddings do not mirror: the inset goes to the side the text starts from.
                        leftPadding: LayoutMirroring.enabled ? 0 : 16
                        rightPadding: LayoutMirroring.enabled ? 16 : 0
                        width: parent.width
                        text: group.heading
                        step: 12
                        font.weight: 600
                        color: Theme.palette.textSecondary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    GlassPanel {
                        width: parent.width
                        height: tiles.implicitHeight
                        radius: 24
                        raised: true
                        Column {
                            id: tiles
                            width: parent.width
                            Repeater {
                                model: group.members
                                Item {
                                    id: slot
                                    required property int index
                                    required property string memberId
                                    required property string name
                                    required property string title
                                    required property string email
                                    required property int role
                                    required property string roleLabel
                                    required property string permCount
                                    required property string status
                                    required property color statusColor
                                    required property bool showStatus
                                    required property string branches
                                    required property string initials
                                    required property string accessibleName
                                    width: tiles.width
                                    height: tile.height
                                    StaffTile {
                                        id: tile
                                        width: parent.width
                                        member: ({ id: slot.memberId, title: slot.title, email: slot.email, role: slot.role,
                                                   roleLabel: slot.roleLabel, permCount: slot.permCount, status: slot.status,
                                                   statusColor: slot.statusColor, showStatus: slot.showStatus,
                                                   branches: slot.branches, initials: slot.initials,
                                                   accessibleName: slot.accessibleName })
                                        action: () => page.openDetail({ id: slot.memberId, title: slot.name })
                                    }
                                    Rectangle {
                                        visible: parent.index > 0
                                        x: parent.LayoutMirroring.enabled ? 0 : 68
                                        width: parent.width - 68
                                        height: 1
                                        color: Theme.palette.divider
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
