import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Activity

// The company's audit trail by day, newest first, narrowed to one person on request.
Item {
    id: page
    objectName: "activityScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("activity.title")

    ActivityViewModel { id: vm }
    // Opened for one member (from the staff page): the log starts narrowed to them.
    Component.onCompleted: if (page.routeArgs && page.routeArgs.actorId) vm.choosePerson(page.routeArgs.actorId)

    function pickPerson() {
        Kit.showOptionSheet(page, Tr.t("activity.person"), vm.personOptions(), vm.personId).then(value => {
            if (value !== undefined)
                vm.choosePerson(value)
        })
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("activity.title")
        subtitle: Tr.t("activity.subtitle")
        refresh: () => vm.refresh()
        leading: BackButton { objectName: "activityBack"; action: () => Navigator.pop() }
        headerControl: MaxWidthBox {
            width: parent ? parent.width : 0
            maxWidth: 720
            ActivityPersonFilter {
                width: parent.width
                choice: vm.personChoice
                accessibleName: vm.personAccessibleName
                hasPerson: vm.hasPerson
                pick: () => page.pickPerson()
                clear: () => vm.clearPerson()
            }
        }

        Column {
            id: body
            x: scaffold.pad.left
            width: scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right
            spacing: 12
            topPadding: 8

            BusyIndicator {
                objectName: "activityLoading"
                visible: vm.state === ActivityViewModel.State.loading
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
            }
            StateMessage {
                objectName: "activityError"
                visible: vm.state === ActivityViewModel.State.error
                width: parent.width
                icon: "cloud_off"
                title: vm.errorText
                actionLabel: Tr.t("common.retry")
                action: () => vm.retry()
            }
            StateMessage {
                objectName: "activityEmpty"
                visible: vm.state === ActivityViewModel.State.empty
                width: parent.width
                icon: "history_toggle_off"
                title: Tr.t("activity.empty")
                message: vm.emptyText
            }

            Repeater {
                model: vm.state === ActivityViewModel.State.list ? vm.days : null
                Column {
                    id: dayBlock
                    required property string day
                    required property string label
                    required property var entries
                    objectName: "activityDay_" + day
                    width: parent ? parent.width : 0
                    spacing: 8
                    KitText {
                        objectName: "activityDayHeading"
                        // Paddings do not mirror: the inset goes to the side the text starts from.
                        leftPadding: LayoutMirroring.enabled ? 0 : 16
                        rightPadding: LayoutMirroring.enabled ? 16 : 0
                        width: parent.width
                        text: dayBlock.label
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
                                model: dayBlock.entries
                                Item {
                                    id: slot
                                    required property int index
                                    required property string entryId
                                    required property string title
                                    required property string subtitle
                                    required property string icon
                                    required property bool neutral
                                    required property string toneColor
                                    required property bool expandable
                                    required property var changes
                                    required property string ip
                                    required property bool hasRaw
                                    required property string rawBefore
                                    required property string rawAfter
                                    required property bool expanded
                                    required property bool rawShown
                                    required property string accessibleName
                                    required property var controller
                                    width: parent ? parent.width : 0
                                    height: tile.height
                                    ActivityEntryTile {
                                        id: tile
                                        width: parent.width
                                        entry: ({ entryId: slot.entryId, title: slot.title, subtitle: slot.subtitle, icon: slot.icon,
                                                  neutral: slot.neutral, toneColor: slot.toneColor, changes: slot.changes, ip: slot.ip,
                                                  hasRaw: slot.hasRaw, rawBefore: slot.rawBefore, rawAfter: slot.rawAfter })
                                        expanded: slot.expanded
                                        rawShown: slot.rawShown
                                        accessibleName: slot.accessibleName
                                        toggle: slot.expandable ? () => slot.controller.toggleExpanded(slot.entryId) : null
                                        toggleRaw: () => slot.controller.toggleRaw(slot.entryId)
                                    }
                                    Rectangle {
                                        visible: slot.index > 0
                                        x: slot.LayoutMirroring.enabled ? 0 : 60
                                        width: slot.width - 60
                                        height: 1
                                        color: Theme.palette.divider
                                    }
                                }
                            }
                        }
                    }
                }
            }

            GlassButton {
                objectName: "activityLoadMore"
                visible: vm.state === ActivityViewModel.State.list && vm.hasMore
                anchors.horizontalCenter: parent.horizontalCenter
                variant: GlassButton.Glass
                icon: "expand_more"
                text: Tr.t("activity.load_more")
                busy: vm.loadingMore
                enabled: !vm.loadingMore
                action: () => vm.loadMore(page)
            }
        }
    }

    // Near the end of the list the next page comes by itself.
    Connections {
        target: scaffold.flickable
        function onContentYChanged() {
            const f = scaffold.flickable
            if (f.contentHeight > f.height)
                vm.scrolled(f.contentHeight - f.height - f.contentY, page)
        }
    }
}
