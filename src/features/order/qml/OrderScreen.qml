pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Order

// Taking an order for one table: the branch's menu by category (or the search results), the
// table's cart beside it or in a bar at the bottom, and the send.
FocusScope {
    id: screen
    objectName: "orderScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    // The padding as it lies (the narrow side next to the rail, on the right of a right-to-left
    // page) for what is placed by x; anchors mirror by themselves and take anchorPad.
    readonly property var pad: WindowClass.pagePadding(Window.width, LayoutMirroring.enabled)
    readonly property var anchorPad: WindowClass.pagePadding(Window.width)
    property var reviewSheet: null
    property var lineSheet: null

    Accessible.role: Accessible.Pane
    Accessible.name: screen.routeArgs.tableName === undefined ? Tr.t("order.title") : screen.routeArgs.tableName

    focus: true
    // The search field holds the keyboard from the start: typing searches, Ctrl+Enter sends.
    Component.onCompleted: search.input.forceActiveFocus()

    OrderViewModel {
        id: order
        objectName: "orderViewModel"
        tableId: screen.routeArgs.tableId === undefined ? "" : screen.routeArgs.tableId
        branchId: screen.routeArgs.branchId === undefined ? "" : screen.routeArgs.branchId
        tableName: screen.routeArgs.tableName === undefined ? "" : screen.routeArgs.tableName
        searchText: search.text
        windowWidth: screen.Window.width
        availableWidth: menuArea.width - screen.pad.left - screen.pad.right
        nameLineHeight: nameMetrics.height * 1.2
        priceLineHeight: priceMetrics.height
    }
    FontMetrics { id: nameMetrics; font.family: Theme.fontFamily; font.pixelSize: Theme.typeScale.length > 10 ? Theme.typeScale[10].size : 15 }
    FontMetrics { id: priceMetrics; font.family: Theme.fontFamily; font.pixelSize: Theme.typeScale.length > 11 ? Theme.typeScale[11].size : 14 }

    Connections {
        target: order
        function onToast(message, isError) { Kit.showToast(screen, message, isError) }
    }

    function leave() {
        if (order.mayLeave()) {
            order.close()
            return
        }
        const sheet = Kit.confirmDestructive(screen, Tr.t("order.leave"), Tr.t("order.leave_title"),
                                             Tr.t("order.leave_body", { n: order.itemCount }))
        sheet.finished.connect(yes => {
            if (yes === true && screen.visible) {
                order.leaveConfirmed()
                Qt.callLater(() => order.close())
            }
        })
    }
    function openReview() {
        const sheet = Kit.showAdaptiveSheet(screen, screen.reviewContent, Tr.t("order.review_title", { table: order.tableName }),
                                            { viewModel: order })
        screen.reviewSheet = sheet
        sheet.finished.connect(yes => {
            screen.reviewSheet = null
            if (yes === true && screen.visible)
                order.submit()
        })
    }
    function openLineSheet(productId) {
        if (order.quantityOf(productId) === 0)
            order.addProduct(productId)
        screen.lineSheet = Kit.showAdaptiveSheet(screen, screen.lineContent, order.productName(productId),
                                                 { viewModel: order, productId: productId })
        screen.lineSheet.finished.connect(() => screen.lineSheet = null)
    }

    Keys.onPressed: event => {
        const command = (event.modifiers & Qt.ControlModifier) || (event.modifiers & Qt.MetaModifier)
        if (command && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            order.submit()
            event.accepted = true
        } else if (command && event.key === Qt.Key_F) {
            search.input.forceActiveFocus()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            screen.leave()
            event.accepted = true
        }
    }

    // By URL: the sheet instantiates them in its own context, which a bound inline component refuses.
    readonly property Component reviewContent: Qt.createComponent("ReviewSheetContent.qml")
    readonly property Component lineContent: Qt.createComponent("LineSheetContent.qml")

    Item {
        id: menuArea
        objectName: "orderMenuArea"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width - (order.compact ? 0 : order.orderColumnWidth + 16)

        Column {
            id: header
            objectName: "orderHeader"
            x: screen.pad.left
            y: 8
            width: parent.width - screen.pad.left - screen.pad.right
            spacing: 10
            Item {
                width: parent.width
                height: 56
                BackButton {
                    id: back
                    objectName: "orderBack"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.Button
                    Accessible.name: Tr.t("common.back")
                    action: () => screen.leave()
                }
                Column {
                    anchors.left: back.right
                    anchors.leftMargin: 8
                    anchors.right: billButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    KitText {
                        objectName: "orderTitle"
                        width: parent.width
                        step: 6
                        font.weight: Font.DemiBold
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        text: order.tableName
                    }
                    KitText {
                        objectName: "orderSubtitle"
                        width: parent.width
                        step: 12
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        color: Theme.alpha(Theme.palette.text, 0.65)
                        text: order.billOpen && Money.revision >= 0
                              ? Tr.t("order.bill_open", { total: Money.format(order.billTotal) })
                              : Tr.t("order.table_free")
                    }
                }
                GlassButton {
                    id: billButton
                    objectName: "orderViewBill"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: order.billOpen
                    width: visible ? implicitWidth : 0
                    variant: GlassButton.Glass
                    icon: "receipt_long"
                    // The compact header keeps its room for the table's name: the icon alone.
                    text: order.compact ? "" : Tr.t("order.view_bill")
                    action: () => order.openBill()
                    Accessible.role: Accessible.Button
                    Accessible.name: Tr.t("order.view_bill")
                }
            }
            SearchField {
                id: search
                objectName: "orderSearch"
                width: parent.width
                hint: Tr.t("order.search")
                Accessible.role: Accessible.EditableText
                Accessible.name: Tr.t("order.search")
            }
            ListView {
                id: jumpBar
                objectName: "orderJumpBar"
                visible: order.content === OrderViewModel.Content.Sections && order.sections.length > 0
                width: parent.width
                height: visible ? 40 : 0
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: order.sections
                Accessible.role: Accessible.PageTabList
                Accessible.name: Tr.t("order.sections")
                property string current: order.sectionAtRow(menu.indexAt(0, menu.contentY + 1) < 0 ? 0 : menu.indexAt(0, menu.contentY + 1))
                delegate: ChoiceChip {
                    required property var modelData
                    objectName: "orderJump-" + modelData.value
                    text: modelData.label
                    selected: jumpBar.current === modelData.value
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label
                    action: () => menu.positionViewAtIndex(modelData.row, ListView.Beginning)
                }
            }
        }

        Item {
            id: body
            objectName: "orderBody"
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            BusyIndicator {
                objectName: "orderLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 48
                visible: order.content === OrderViewModel.Content.Loading
                running: visible
                Accessible.role: Accessible.Indicator
                Accessible.name: Tr.t("common.loading")
            }
            StateMessage {
                objectName: "orderProductsError"
                visible: order.content === OrderViewModel.Content.Error
                x: screen.pad.left
                width: parent.width - screen.pad.left - screen.pad.right
                icon: "cloud_off"
                title: order.errorMessage
                actionLabel: Tr.t("common.retry")
                action: () => order.retryProducts()
            }
            StateMessage {
                objectName: "orderNoProducts"
                visible: order.content === OrderViewModel.Content.Empty
                x: screen.pad.left
                width: parent.width - screen.pad.left - screen.pad.right
                icon: "search_off"
                title: Tr.t("order.no_products")
            }
            StateMessage {
                objectName: "orderTableMissing"
                visible: order.content === OrderViewModel.Content.TableMissing
                x: screen.pad.left
                width: parent.width - screen.pad.left - screen.pad.right
                icon: "table_restaurant"
                title: Tr.t("order.table_missing")
                message: Tr.t("order.table_missing_body")
            }

            ListView {
                id: menu
                objectName: "orderMenu"
                anchors.fill: parent
                visible: order.content === OrderViewModel.Content.Sections || order.content === OrderViewModel.Content.Search
                clip: true
                model: order.rows
                bottomMargin: order.compact && order.itemCount > 0 ? cartBar.height + 12 + 24 : 16
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 400
                reuseItems: true
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: Tr.t("order.title")
                delegate: Item {
                    id: row
                    required property string kind
                    required property string label
                    required property string icon
                    required property var cells
                    width: menu.width
                    height: kind === "header" ? 44 : order.tileHeight + 12
                    // A row waiting in the reuse pool is hidden, so nothing finds or draws it there.
                    ListView.onPooled: row.visible = false
                    ListView.onReused: row.visible = true
                    // The cards a row has made, kept (hidden) while it shows fewer or a heading: a
                    // pooled heading or short row reused for a full row then makes them once, not
                    // on every pass of a scroll.
                    property int made: 0
                    function grow() {
                        // A reused row hears of its new kind before its new cells have come.
                        if (kind === "cards" && cells && cells.length > made)
                            made = cells.length
                    }
                    onKindChanged: grow()
                    onCellsChanged: grow()
                    Component.onCompleted: grow()
                    KitText {
                        objectName: "orderSectionHeader"
                        visible: row.kind === "header"
                        anchors.left: parent.left
                        anchors.leftMargin: screen.anchorPad.left
                        anchors.verticalCenter: parent.verticalCenter
                        step: 8
                        font.weight: Font.DemiBold
                        text: row.icon ? row.icon + " " + row.label : row.label
                        Accessible.role: Accessible.Heading
                        Accessible.name: row.label
                    }
                    Row {
                        visible: row.kind === "cards"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: screen.anchorPad.left
                        anchors.rightMargin: screen.anchorPad.right
                        spacing: 12
                        Repeater {
                            // By count, so a change of one card (its quantity) keeps every card in place.
                            model: row.made
                            ProductCard {
                                required property int index
                                readonly property bool used: row.kind === "cards" && index < row.cells.length
                                visible: used
                                product: used ? row.cells[index] : order.blankCell
                                viewModel: order
                                width: order.tileWidth
                                height: order.tileHeight
                                nameLines: order.nameLines
                                openLineSheet: id => screen.openLineSheet(id)
                            }
                        }
                    }
                }
            }
        }

        ToastAvoidArea {
            objectName: "orderCartBarAvoid"
            anchors.fill: cartBar
            visible: cartBar.visible
        }
        CartBar {
            id: cartBar
            visible: order.compact && order.itemCount > 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            viewModel: order
            openReview: () => screen.openReview()
        }
    }

    ToastAvoidArea {
        objectName: "orderColumnAvoid"
        anchors.fill: orderColumn
        visible: orderColumn.visible
    }
    OrderColumn {
        id: orderColumn
        objectName: "orderColumn"
        visible: !order.compact
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 12
        width: order.orderColumnWidth
        viewModel: order
        send: () => order.submit()
    }
}
