pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Receivables

// What guests of the selected branch still owe, or have settled, and collecting against it.
Item {
    id: screen
    objectName: "receivablesScreen"
    property var routeArgs: ({})
    property string titleKey: ""

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("receivables.title")

    ReceivablesViewModel { id: vm; objectName: "receivablesViewModel" }

    readonly property Component collectContent: Qt.createComponent("CollectDialog.qml", Component.PreferSynchronous, screen)
    function openCollect(receivableId) {
        Kit.showAdaptiveSheet(screen, collectContent,
                              Tr.t("receivables.collect_title", { name: vm.customerNameOf(receivableId) }),
                              { receivableId: receivableId, outstanding: vm.outstandingOf(receivableId), view: screen })
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("receivables.title")
        refreshing: vm.refreshing
        refresh: vm.bodyState !== ReceivablesViewModel.BodyState.NoBranch ? (() => vm.refresh()) : null
        leading: BackButton {
            objectName: "receivablesBack"
            Accessible.name: Tr.t("common.back")
            Accessible.role: Accessible.Button
            action: () => Navigator.pop()
        }

        Column {
            id: body
            objectName: "receivablesBody"
            x: LayoutMirroring.enabled ? scaffold.contentWidth - width - scaffold.pad.right : scaffold.pad.left
            width: Math.min(720, scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right)
            spacing: 8
            topPadding: 8

            SegmentedControl {
                id: statusSelector
                objectName: "receivablesStatus"
                width: parent.width
                options: [{ value: "open", label: Tr.t("receivables.status_open") },
                          { value: "settled", label: Tr.t("receivables.status_settled") }]
                selected: vm.status
                Component.onCompleted: statusSelector.onChange = value => vm.status = value
                Accessible.role: Accessible.PageTabList
                Accessible.name: Tr.t("receivables.title")
            }
            Item { width: 1; height: 4 }

            StateMessage {
                objectName: "receivablesNoBranch"
                visible: vm.bodyState === ReceivablesViewModel.BodyState.NoBranch
                width: parent.width
                icon: "store"
                title: Tr.t("floor.no_branch")
            }
            StateMessage {
                objectName: "receivablesError"
                visible: vm.bodyState === ReceivablesViewModel.BodyState.Error
                width: parent.width
                icon: "cloud_off"
                title: vm.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => vm.retry()
            }
            BusyIndicator {
                objectName: "receivablesLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: vm.bodyState === ReceivablesViewModel.BodyState.Loading
                running: visible
                Accessible.role: Accessible.Indicator
                Accessible.name: Tr.t("common.loading")
            }
            StateMessage {
                objectName: "receivablesEmpty"
                visible: vm.bodyState === ReceivablesViewModel.BodyState.Empty
                width: parent.width
                icon: "book"
                title: Tr.t(vm.status === "settled" ? "receivables.empty_settled" : "receivables.empty_open")
            }
            GlassPanel {
                objectName: "receivablesTotal"
                visible: vm.showTotal
                width: parent.width
                radius: 24
                padding: 0
                implicitHeight: 64
                Accessible.role: Accessible.StaticText
                Accessible.name: totalLabel.text + " " + totalAmount.text
                KitText {
                    id: totalLabel
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: totalAmount.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    step: 9
                    text: Tr.t("receivables.total_open")
                }
                MoneyText {
                    id: totalAmount
                    objectName: "receivablesTotalAmount"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    step: 7
                    font.weight: Font.DemiBold
                    amount: vm.totalOpen
                }
            }
            Repeater {
                model: vm.bodyState === ReceivablesViewModel.BodyState.Content ? vm.rows : null
                delegate: ReceivableCard {
                    required property var model
                    width: body.width
                    receivableId: model.receivableId
                    customerName: model.customerName
                    details: model.details
                    shownAmount: model.shownAmount
                    originalText: model.originalText
                    settled: model.settled
                    canCollect: vm.canCollect
                    collectAction: () => screen.openCollect(receivableId)
                }
            }
        }
    }
}
