pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.History

// The closed and voided bills of the selected branch for a period, with their figures, by day.
Item {
    id: screen
    objectName: "historyScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("history.title")

    HistoryViewModel { id: vm }
    HistoryOperations {
        id: ops
        onToast: (message, isError) => Kit.showToast(screen, message, isError)
    }

    property Component pickerContent: null
    property Component detailContent: null
    function pickRange() {
        if (!pickerContent)
            pickerContent = Qt.createComponent("qrc:/qt/qml/Pelvo/Ui/qml/DateRangePickerContent.qml", Component.PreferSynchronous, screen)
        const setup = vm.pickerSetup()
        const props = { current: setup.current, minimumDate: setup.min, maximumDate: setup.max,
                        helpText: Tr.t("history.custom_pick"), confirmLabel: Tr.t("common.save") }
        if (setup.first !== undefined) {
            props.first = setup.first
            props.last = setup.last
        }
        Kit.showAdaptiveSheet(screen, pickerContent, Tr.t("history.custom"), props)
            .then(range => { if (range) vm.applyCustomRange(range.first, range.last) })
    }
    function openBill(billId) {
        const bill = vm.detail(billId)
        if (bill.billId === undefined)
            return
        if (!detailContent)
            detailContent = Qt.createComponent("HistoryBillDetail.qml", Component.PreferSynchronous, screen)
        Kit.showAdaptiveSheet(screen, detailContent, Tr.t("bill.title", { table: bill.table }), { bill: bill, toastView: screen })
    }
    function refresh() {
        return new Promise(resolve => {
            const done = () => { ops.refreshFinished.disconnect(done); resolve() }
            ops.refreshFinished.connect(done)
            ops.refreshHistory()
        })
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5 || (event.key === Qt.Key_R && (event.modifiers & Qt.ControlModifier))) {
            screen.refresh()
            event.accepted = true
        }
    }
    Component.onCompleted: forceActiveFocus()

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("history.title")
        subtitle: vm.branchName
        refresh: () => screen.refresh()
        leading: BackButton { objectName: "historyBack"; action: () => Navigator.pop() }
        Column {
            id: body
            objectName: "historyBody"
            x: scaffold.pad.left
            width: scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right
            spacing: 12
            topPadding: 8

            ChipRow {
                objectName: "historyPeriodChips"
                width: parent.width
                label: Tr.t("history.period")
                Repeater {
                    model: [
                        { period: HistoryPeriod.Value.all, key: "history.all" },
                        { period: HistoryPeriod.Value.today, key: "history.today" },
                        { period: HistoryPeriod.Value.yesterday, key: "history.yesterday" },
                        { period: HistoryPeriod.Value.last7, key: "history.last_7_days" },
                        { period: HistoryPeriod.Value.last30, key: "history.last_30_days" }
                    ]
                    ChoiceChip {
                        required property var modelData
                        objectName: "historyPeriod_" + modelData.period
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        text: Tr.t(modelData.key)
                        selected: vm.period === modelData.period
                        Accessible.name: text
                        Accessible.role: Accessible.RadioButton
                        action: () => vm.choosePeriod(modelData.period)
                    }
                }
                ChoiceChip {
                    objectName: "historyCustom"
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    icon: "date_range"
                    text: vm.customText
                    selected: vm.hasCustomRange
                    Accessible.name: text
                    Accessible.role: Accessible.RadioButton
                    action: () => screen.pickRange()
                }
            }

            BusyIndicator {
                objectName: "historyLoading"
                visible: vm.state === HistoryViewModel.State.loading
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
            }
            StateMessage {
                objectName: "historyNoBranch"
                visible: vm.state === HistoryViewModel.State.noBranch
                width: parent.width
                icon: "storefront"
                title: Tr.t("floor.no_branch")
                message: Tr.t("floor.no_branch_body")
            }
            StateMessage {
                objectName: "historyError"
                visible: vm.state === HistoryViewModel.State.error
                width: parent.width
                icon: "cloud_off"
                title: vm.errorText
                actionLabel: Tr.t("common.retry")
                action: () => vm.retry()
            }
            StateMessage {
                objectName: "historyEmpty"
                visible: vm.state === HistoryViewModel.State.empty
                width: parent.width
                icon: "receipt_long"
                title: Tr.t("history.empty")
                message: vm.emptyMessage
            }

            GlassPanel {
                id: summary
                objectName: "historySummary"
                visible: vm.state === HistoryViewModel.State.list
                width: parent.width
                height: summaryColumn.implicitHeight + 40
                radius: 24
                raised: true
                Accessible.role: Accessible.Pane
                Accessible.name: Tr.t("history.revenue")
                Column {
                    id: summaryColumn
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 12
                    Column {
                        width: parent.width
                        KitText {
                            width: parent.width
                            step: 12
                            color: Theme.palette.textSecondary
                            text: Tr.t("history.revenue")
                        }
                        MoneyText {
                            objectName: "historyRevenue"
                            width: parent.width
                            step: 2
                            font.weight: Font.Bold
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 18
                            amount: vm.revenue
                        }
                    }
                    Row {
                        width: parent.width
                        Repeater {
                            model: [
                                { name: "historyClosedCount", key: "history.closed_count", value: String(vm.closedCount) },
                                { name: "historyVoidCount", key: "history.void_count", value: String(vm.voidCount) },
                                { name: "historyAvgDuration", key: "history.avg_duration", value: vm.avgText }
                            ]
                            Column {
                                required property var modelData
                                width: summaryColumn.width / 3
                                Accessible.role: Accessible.StaticText
                                Accessible.name: Tr.t(modelData.key) + ", " + modelData.value
                                KitText {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    step: 11
                                    color: Theme.palette.textSecondary
                                    text: Tr.t(parent.modelData.key)
                                }
                                KitText {
                                    objectName: parent.modelData.name
                                    width: parent.width
                                    // Figures start where the label starts, in either direction.
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    step: 8
                                    font.weight: 600
                                    text: parent.modelData.value
                                }
                            }
                        }
                    }
                    Flow {
                        objectName: "historyMethods"
                        visible: vm.methodChips.length > 0
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: vm.methodChips
                            StatusPill {
                                required property string modelData
                                text: modelData
                                tone: "#3E7BFA"
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData
                            }
                        }
                    }
                    KitText {
                        objectName: "historyPartialHint"
                        visible: vm.truncated
                        width: parent.width
                        wrapMode: Text.Wrap
                        step: 11
                        color: Theme.palette.textSecondary
                        text: Tr.t("history.partial_hint")
                    }
                }
            }

            Repeater {
                model: vm.state === HistoryViewModel.State.list ? vm.days : []
                Column {
                    id: dayBlock
                    required property var modelData
                    objectName: "historyDay_" + modelData.day
                    width: body.width
                    spacing: 8
                    KitText {
                        objectName: "historyDayHeading"
                        leftPadding: 16
                        rightPadding: 16
                        width: parent.width
                        text: dayBlock.modelData.label
                        step: 12
                        font.weight: 600
                        color: Theme.palette.textSecondary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    GlassPanel {
                        width: parent.width
                        height: rows.implicitHeight
                        radius: 24
                        raised: true
                        Column {
                            id: rows
                            width: parent.width
                            Repeater {
                                model: dayBlock.modelData.rows
                                Item {
                                    id: slot
                                    required property var modelData
                                    required property int index
                                    width: rows.width
                                    height: Math.max(64, rowContent.implicitHeight + 24)
                                    Rectangle {
                                        visible: slot.index > 0
                                        x: slot.LayoutMirroring.enabled ? 0 : 16
                                        width: slot.width - 16
                                        height: 1
                                        color: Theme.palette.divider
                                    }
                                    PressableSurface {
                                        objectName: "historyBill_" + slot.modelData.billId
                                        anchors.fill: parent
                                        radius: 24
                                        pressedScale: 0.98
                                        label: slot.modelData.accessibleName
                                        Accessible.role: Accessible.Button
                                        Accessible.name: slot.modelData.accessibleName
                                        action: () => screen.openBill(slot.modelData.billId)
                                    }
                                    Item {
                                        id: rowContent
                                        x: 16
                                        width: parent.width - 32
                                        anchors.verticalCenter: parent.verticalCenter
                                        implicitHeight: Math.max(left.implicitHeight, right.implicitHeight)
                                        Column {
                                            id: left
                                            anchors.left: parent.left
                                            width: parent.width - right.width - chevron.width - 16
                                            spacing: 2
                                            Row {
                                                spacing: 8
                                                width: parent.width
                                                KitText {
                                                    objectName: "historyBillTable"
                                                    width: Math.min(implicitWidth, parent.width - (voidPill.visible ? voidPill.width + 8 : 0))
                                                    elide: Text.ElideRight
                                                    textFormat: Text.PlainText
                                                    step: 12
                                                    font.weight: 600
                                                    text: slot.modelData.table
                                                }
                                                StatusPill {
                                                    id: voidPill
                                                    objectName: "historyBillVoid"
                                                    visible: slot.modelData.voided
                                                    text: slot.modelData.status
                                                    tone: Theme.palette.textSecondary
                                                }
                                            }
                                            KitText {
                                                objectName: "historyBillMeta"
                                                width: parent.width
                                                horizontalAlignment: Text.AlignLeft
                                                wrapMode: Text.Wrap
                                                maximumLineCount: 2
                                                elide: Text.ElideRight
                                                textFormat: Text.PlainText
                                                step: 11
                                                color: Theme.palette.textSecondary
                                                text: slot.modelData.meta
                                            }
                                        }
                                        Column {
                                            id: right
                                            anchors.right: chevron.left
                                            anchors.rightMargin: 8
                                            MoneyText {
                                                objectName: "historyBillTotal"
                                                anchors.right: parent.right
                                                step: 12
                                                font.weight: 600
                                                amount: slot.modelData.total
                                            }
                                            KitText {
                                                visible: text !== ""
                                                anchors.right: parent.right
                                                step: 11
                                                color: Theme.palette.textSecondary
                                                text: slot.modelData.methods
                                            }
                                        }
                                        Icon {
                                            id: chevron
                                            anchors.right: parent.right
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: slot.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
                                            size: 22
                                            color: Theme.palette.textSecondary
                                            opacity: 0.6
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            GlassButton {
                objectName: "historyLoadMore"
                visible: vm.state === HistoryViewModel.State.list && vm.truncated
                anchors.horizontalCenter: parent.horizontalCenter
                variant: GlassButton.Glass
                icon: "expand_more"
                text: Tr.t("history.load_more")
                busy: vm.loadingMore
                enabled: !vm.loadingMore
                action: () => ops.loadMore()
            }
            Item { width: 1; height: 24 }
        }
    }
}
