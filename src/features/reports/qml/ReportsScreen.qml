pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Reports

// The reports dashboard: the period and scope, the download, and the sections of the report.
Item {
    id: screen
    objectName: "reportsScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    readonly property var filter: ReportsServices.filter

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("reports.heading")

    ReportsViewModel {
        id: vm
        objectName: "reportsViewModel"
        onToast: (message, isError) => Kit.showToast(screen, message, isError)
    }

    readonly property var sections: [
        { value: "overview", label: Tr.t("reports.section_overview") },
        { value: "products", label: Tr.t("reports.section_products") },
        { value: "staff", label: Tr.t("reports.section_staff") },
        { value: "hours", label: Tr.t("reports.section_hours") },
        { value: "cash", label: Tr.t("reports.section_cash") }
    ]
    function anchorFor(id) {
        switch (id) {
        case "overview": return overviewHeading
        case "products": return productsHeading
        case "staff": return staffHeading
        case "hours": return hoursHeading
        case "cash": return cashHeading
        }
        return null
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("reports.heading")
        subtitle: vm.subtitle
        refreshing: vm.refreshing
        refresh: () => vm.refresh()
        actions: [
            IconSquareButton {
                id: downloadButton
                objectName: "reportsDownload"
                visible: vm.canDownload
                enabled: !vm.files.exporting
                icon: "ios_share"
                size: 48
                tooltip: Tr.t("reports.download")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => screen.openDownload()
            }
        ]

        Column {
            id: body
            objectName: "reportsBody"
            x: scaffold.pad.left
            width: scaffold.contentWidth - scaffold.pad.left - scaffold.pad.right
            spacing: 8

            ChipRow {
                objectName: "reportsPeriodChips"
                label: Tr.t("reports.period")
                Repeater {
                    model: [
                        { preset: ReportPreset.Value.today, key: "reports.today" },
                        { preset: ReportPreset.Value.yesterday, key: "reports.yesterday" },
                        { preset: ReportPreset.Value.last7, key: "reports.last_7_days" },
                        { preset: ReportPreset.Value.last30, key: "reports.last_30_days" }
                    ]
                    ChoiceChip {
                        required property var modelData
                        objectName: "reportsPreset_" + modelData.preset
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        text: Tr.t(modelData.key)
                        selected: screen.filter.preset === modelData.preset
                        Accessible.name: text
                        Accessible.role: Accessible.RadioButton
                        action: () => vm.setPreset(modelData.preset)
                    }
                }
                ChoiceChip {
                    objectName: "reportsCustom"
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    icon: "date_range"
                    text: vm.customChipLabel
                    selected: vm.customChipSelected
                    Accessible.name: text
                    Accessible.role: Accessible.RadioButton
                    action: () => screen.pickRange()
                }
            }
            ChipRow {
                objectName: "reportsScopeChips"
                visible: vm.showScopeChips
                label: Tr.t("reports.scope")
                ChoiceChip {
                    objectName: "reportsThisBranch"
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    icon: "storefront"
                    text: Tr.t("reports.this_branch")
                    selected: !screen.filter.allBranches
                    Accessible.name: text
                    Accessible.role: Accessible.RadioButton
                    action: () => vm.setAllBranches(false)
                }
                ChoiceChip {
                    objectName: "reportsAllBranches"
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    icon: "local_mall"
                    text: Tr.t("reports.all_branches")
                    selected: screen.filter.allBranches
                    Accessible.name: text
                    Accessible.role: Accessible.RadioButton
                    action: () => vm.setAllBranches(true)
                }
            }

            StateMessage {
                objectName: "reportsError"
                visible: vm.bodyState === ReportsViewModel.BodyState.Error
                width: parent.width
                icon: "cloud_off"
                title: vm.errorText
                actionLabel: Tr.t("common.retry")
                action: () => vm.refresh()
            }
            Item {
                visible: vm.bodyState === ReportsViewModel.BodyState.Loading
                width: parent.width
                height: 160
                BusyIndicator {
                    objectName: "reportsLoading"
                    anchors.centerIn: parent
                    running: parent.visible
                    Accessible.role: Accessible.Indicator
                    Accessible.name: Tr.t("common.loading")
                }
            }

            Column {
                id: report
                objectName: "reportsReport"
                visible: vm.bodyState === ReportsViewModel.BodyState.Report
                width: parent.width
                spacing: 12

                SectionJumpBar {
                    objectName: "reportsSectionBar"
                    width: parent.width
                    items: screen.sections
                    anchorFor: id => screen.anchorFor(id)
                    flickable: scaffold.flickable
                }

                // Overview
                SectionHeading { id: overviewHeading; objectName: "reportsHeading_overview"; text: Tr.t("reports.section_overview") }
                GlassPanel {
                    id: revenueCard
                    objectName: "reportsRevenueCard"
                    width: parent.width
                    radius: 24
                    tint: Theme.palette.accent
                    tintOpacity: 0.14
                    raised: true
                    implicitHeight: revenueColumn.implicitHeight + 48
                    height: implicitHeight
                    Accessible.role: Accessible.Grouping
                    Accessible.name: Tr.t("reports.revenue")
                    Column {
                        id: revenueColumn
                        x: 24
                        y: 24
                        width: revenueCard.width - 48
                        KitText {
                            width: parent.width
                            text: Tr.t("reports.revenue")
                            step: 12
                            color: Theme.palette.textSecondary
                        }
                        Item { width: 1; height: 8 }
                        KitText {
                            objectName: "reportsRevenue"
                            width: parent.width
                            text: vm.overview.revenue || ""
                            step: 2
                            font.weight: Font.Bold
                            wrapMode: Text.NoWrap
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 14
                        }
                        Row {
                            // Not the badge's own visibility: a child of a hidden row reads as hidden.
                            visible: !!(vm.overview.badge && vm.overview.badge.text)
                            width: parent.width
                            spacing: 8
                            ChangeBadge { id: revenueBadge; objectName: "reportsRevenueBadge"; badge: vm.overview.badge || ({}) }
                            KitText {
                                objectName: "reportsCompare"
                                width: parent.width - revenueBadge.width - 8
                                text: vm.overview.compareText || ""
                                step: 12
                                color: Theme.palette.textSecondary
                            }
                        }
                        Item { width: 1; height: 16; visible: stack.visible }
                        Item {
                            id: stack
                            objectName: "reportsMethodBar"
                            visible: (vm.overview.segments || []).length > 0
                            width: parent.width
                            height: 8
                            Rectangle { anchors.fill: parent; radius: 4; color: Theme.palette.divider }
                            Row {
                                anchors.fill: parent
                                Repeater {
                                    model: vm.overview.segments || []
                                    Rectangle {
                                        required property var modelData
                                        width: stack.width * modelData.fraction
                                        height: 8
                                        color: modelData.colour ? modelData.colour : Theme.palette.accent
                                    }
                                }
                            }
                        }
                        Item { width: 1; height: 12 }
                        Flow {
                            objectName: "reportsLegend"
                            width: parent.width
                            spacing: 16
                            Repeater {
                                model: vm.overview.legend || []
                                Row {
                                    required property var modelData
                                    objectName: "reportsLegend_" + modelData.key
                                    spacing: 6
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: modelData.label + " " + modelData.amount
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 8; height: 8; radius: 4
                                        color: parent.modelData.colour ? parent.modelData.colour : Theme.palette.accent
                                    }
                                    KitText {
                                        text: parent.modelData.label + "  " + parent.modelData.amount
                                        step: 11
                                        wrapMode: Text.NoWrap
                                    }
                                }
                            }
                        }
                        Item { width: 1; height: 12; visible: !!vm.overview.receivables }
                        ValueLine {
                            objectName: "reportsReceivables"
                            visible: !!vm.overview.receivables
                            label: Tr.t("reports.receivables_open")
                            value: vm.overview.receivables || ""
                        }
                    }
                }
                ReportCard {
                    objectName: "reportsAdjustments"
                    visible: vm.overview.showAdjustments === true
                    width: parent.width
                    title: Tr.t("reports.adjustments")
                    Repeater {
                        model: vm.overview.adjustLines || []
                        ValueLine { required property var modelData; label: modelData.label; value: modelData.value }
                    }
                    Rectangle { width: parent.width; height: 1; color: Theme.palette.divider }
                    ValueLine { objectName: "reportsNet"; strong: true; label: Tr.t("reports.net_revenue"); value: vm.overview.net || "" }
                    KitText {
                        width: parent.width
                        text: Tr.t("reports.net_hint")
                        step: 12
                        color: Theme.palette.textSecondary
                    }
                    ValueLine { visible: !!vm.overview.tips; label: Tr.t("reports.tips"); value: vm.overview.tips || "" }
                    Item { width: 1; height: 12; visible: (vm.overview.reasonLines || []).length > 0 }
                    Repeater {
                        model: vm.overview.reasonLines || []
                        ValueLine { required property var modelData; muted: true; label: modelData.label; value: modelData.value }
                    }
                }
                RevenueChart {
                    visible: vm.overview.showChart === true
                    width: parent.width
                    chartModel: vm.chart
                }
                ReportCard {
                    objectName: "reportsBranches"
                    visible: (vm.overview.branches || []).length > 0
                    width: parent.width
                    title: Tr.t("reports.branches")
                    Repeater {
                        model: vm.overview.branches || []
                        ShareBar { required property var modelData; row: modelData }
                    }
                }
                Repeater {
                    model: vm.overview.tiles || []
                    MetricRow {
                        required property var modelData
                        required property int index
                        objectName: "reportsMetrics_" + index
                        namePrefix: "reportsTile_" + index
                        width: report.width
                        tiles: modelData
                    }
                }

                // Products
                SectionHeading { id: productsHeading; objectName: "reportsHeading_products"; text: Tr.t("reports.section_products") }
                ReportCard {
                    objectName: "reportsCategories"
                    visible: (vm.products.categories || []).length > 0
                    width: parent.width
                    title: Tr.t("reports.categories")
                    Repeater {
                        model: vm.products.categories || []
                        ShareBar { required property var modelData; row: modelData }
                    }
                }
                SearchField {
                    objectName: "reportsProductSearch"
                    visible: vm.products.hasProducts === true
                    width: parent.width
                    hint: Tr.t("reports.search_products")
                    text: vm.productQuery
                    onTextChanged: vm.productQuery = text
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.t("reports.search_products")
                }
                RankedList {
                    objectName: "reportsProducts"
                    namePrefix: "reportsProduct"
                    width: parent.width
                    rows: vm.products.rows || []
                    emptyText: vm.products.emptyText || ""
                }
                GlassButton {
                    objectName: "reportsShowAll"
                    visible: vm.products.showAllVisible === true
                    anchors.horizontalCenter: parent.horizontalCenter
                    variant: GlassButton.Ghost
                    text: vm.products.showAllLabel || ""
                    Accessible.name: text
                    Accessible.role: Accessible.Button
                    action: () => vm.toggleShowAllProducts()
                }

                // Staff
                SectionHeading { id: staffHeading; objectName: "reportsHeading_staff"; text: Tr.t("reports.section_staff") }
                RankedList {
                    objectName: "reportsWaiters"
                    namePrefix: "reportsWaiter"
                    width: parent.width
                    rows: vm.staff.waiters || []
                    emptyText: vm.staff.emptyText || ""
                }
                ReportCard {
                    objectName: "reportsStaffAdjustments"
                    visible: (vm.staff.adjustLines || []).length > 0
                    width: parent.width
                    title: Tr.t("reports.adjustments")
                    Repeater {
                        model: vm.staff.adjustLines || []
                        ValueLine { required property var modelData; label: modelData.label; value: modelData.value }
                    }
                }

                // Hours
                SectionHeading { id: hoursHeading; objectName: "reportsHeading_hours"; text: Tr.t("reports.section_hours") }
                ReportCard {
                    objectName: "reportsBusyHours"
                    width: parent.width
                    title: Tr.t("reports.busy_hours")
                    HourHeatMap { visible: vm.hours.hasHours === true; width: parent.width; grid: vm.heat; hint: vm.hours.hint || "" }
                    KitText {
                        objectName: "reportsHoursEmpty"
                        visible: vm.hours.hasHours !== true
                        width: parent.width
                        text: Tr.t("reports.no_sales")
                        step: 10
                        color: Theme.palette.textSecondary
                    }
                }
                ReportCard {
                    objectName: "reportsAreas"
                    visible: (vm.hours.areas || []).length > 0
                    width: parent.width
                    title: Tr.t("reports.areas")
                    Repeater {
                        model: vm.hours.areas || []
                        ShareBar { required property var modelData; row: modelData }
                    }
                }
                ReportCard {
                    objectName: "reportsPrep"
                    visible: (vm.hours.prep || []).length > 0
                    width: parent.width
                    title: Tr.t("reports.prep")
                    Repeater {
                        model: vm.hours.prep || []
                        ValueLine { required property var modelData; label: modelData.label; value: modelData.value }
                    }
                }

                // Payments
                SectionHeading { id: cashHeading; objectName: "reportsHeading_cash"; text: Tr.t("reports.section_cash") }
                ReportCard {
                    objectName: "reportsPayments"
                    width: parent.width
                    title: Tr.t("reports.payments")
                    Repeater {
                        model: vm.payments.bars || []
                        ShareBar { required property var modelData; row: modelData }
                    }
                    ValueLine { objectName: "reportsPaymentsNoSales"; visible: vm.payments.noSales === true; label: Tr.t("reports.no_sales"); value: "" }
                    ValueLine { visible: !!vm.payments.collected; label: Tr.t("reports.collected"); value: vm.payments.collected || "" }
                }
                ReportCard {
                    objectName: "reportsCancellations"
                    width: parent.width
                    title: Tr.t("reports.cancellations")
                    ValueLine { label: Tr.t("reports.cancelled"); value: vm.payments.cancelled || "" }
                    ValueLine { label: Tr.t("reports.void_bills_label"); value: vm.payments.voidBills || "" }
                    Repeater {
                        model: vm.payments.cancelLines || []
                        ValueLine { required property var modelData; muted: true; label: modelData.label; value: modelData.value }
                    }
                }
                Item { width: 1; height: 32 }
            }
        }
    }

    property Component pickerContent: null
    property Component exportContent: null
    function pickRange() {
        if (!pickerContent)
            pickerContent = Qt.createComponent("qrc:/qt/qml/Pelvo/Ui/qml/DateRangePickerContent.qml", Component.PreferSynchronous, screen)
        const setup = vm.customPickerSetup()
        Kit.showAdaptiveSheet(screen, pickerContent, Tr.t("reports.custom"), {
            current: setup.current, minimumDate: setup.min, maximumDate: setup.max,
            first: setup.first, last: setup.last, helpText: Tr.t("reports.custom_pick"), confirmLabel: Tr.t("common.save")
        }).then(range => { if (range) vm.applyCustomRange(range.first, range.last) })
    }
    function openDownload() {
        if (!exportContent)
            exportContent = Qt.createComponent("ReportExportMenu.qml", Component.PreferSynchronous, screen)
        Kit.showAdaptiveSheet(screen, exportContent, Tr.t("reports.download"), { entries: vm.files.entries(), hint: vm.files.hint() })
            .then(kind => {
                if (kind === undefined)
                    return
                const w = screen.Window.width
                vm.files.download(kind, Qt.rect(LayoutMirroring.enabled ? 8 : w - 52, 0, 44, 44))
            })
    }
}
