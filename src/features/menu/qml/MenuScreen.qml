pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Menu

// Menu administration: every category with the selected branch's products, search, the
// editors, the branch's prices and availability, and the reorder mode.
FocusScope {
    id: screen
    objectName: "menuScreen"
    property var routeArgs: ({})
    property string titleKey: ""

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("menu.title")

    MenuAdminViewModel {
        id: vm
        objectName: "menuViewModel"
        searchText: search.text
        onToast: (message, isError) => Kit.showToast(screen, message, isError)
        onRevealRow: row => list.positionViewAtIndex(row, ListView.Beginning)
    }

    // Made with the screen as their parent: see the kit's note on sheet components.
    property Component productContent: null
    property Component categoryContent: null
    property Component priceContent: null
    function openProduct(productId, categoryId) {
        if (!productContent)
            productContent = Qt.createComponent("ProductEditorContent.qml", Component.PreferSynchronous, screen)
        const product = productId ? vm.productData(productId) : ({})
        Kit.showAdaptiveSheet(screen, productContent, Tr.t(productId ? "menu.edit_product" : "menu.add_product"),
                              { menu: vm, product: product, categoryId: categoryId, categories: vm.categoryChoices() })
    }
    function openCategory(categoryId) {
        if (!categoryContent)
            categoryContent = Qt.createComponent("CategoryEditorContent.qml", Component.PreferSynchronous, screen)
        const category = categoryId ? vm.categoryData(categoryId) : ({})
        Kit.showAdaptiveSheet(screen, categoryContent, Tr.t(categoryId ? "menu.edit_category" : "menu.add_category"),
                              { menu: vm, category: category })
    }
    function openPrice(productId, name) {
        if (!vm.hasBranch)
            return
        if (!priceContent)
            priceContent = Qt.createComponent("BranchPriceContent.qml", Component.PreferSynchronous, screen)
        const product = vm.productData(productId)
        Kit.showAdaptiveSheet(screen, priceContent, Tr.t("menu.branch_price_title", { name: name }),
                              { branchId: vm.branchId, product: product })
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("menu.title")
        subtitle: Tr.t("menu.subtitle")
        actions: [
            IconSquareButton {
                objectName: "menuReorder"
                visible: vm.canReorder || vm.reorderMode
                icon: vm.reorderMode ? "check" : "swap_vert"
                size: 48
                tooltip: Tr.t(vm.reorderMode ? "menu.reorder_done" : "menu.reorder")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => { vm.reorderMode = !vm.reorderMode }
            },
            IconSquareButton {
                objectName: "menuAddCategory"
                visible: !vm.reorderMode
                icon: "create_new_folder"
                size: 48
                tooltip: Tr.t("menu.add_category")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => screen.openCategory("")
            },
            IconSquareButton {
                objectName: "menuAddProduct"
                visible: !vm.reorderMode && vm.effectiveCategoryId !== ""
                icon: "add"
                size: 48
                tooltip: Tr.t("menu.add_product")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => screen.openProduct("", vm.effectiveCategoryId)
            }
        ]

        body: Item {
            id: body
            objectName: "menuBody"
            // The scaffold takes the body into its own holder.
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0

            SearchField {
                id: search
                objectName: "menuSearch"
                visible: !vm.reorderMode && vm.categoryCount > 0
                width: parent.width
                hint: Tr.t("menu.search")
                Accessible.role: Accessible.EditableText
                Accessible.name: Tr.t("menu.search")
                Component.onCompleted: search.input.forceActiveFocus()
            }
            ListView {
                id: jumpBar
                objectName: "menuJumpBar"
                visible: vm.bodyState === MenuAdminViewModel.BodyState.Sections && vm.sections.length > 0
                anchors.top: search.visible ? search.bottom : parent.top
                anchors.topMargin: search.visible ? 10 : 0
                width: parent.width
                height: visible ? 40 : 0
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: vm.sections
                Accessible.role: Accessible.PageTabList
                Accessible.name: Tr.t("menu.sections")
                delegate: ChoiceChip {
                    required property var modelData
                    objectName: "menuJump_" + modelData.value
                    text: modelData.label
                    selected: vm.selectedCategoryId === modelData.value
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label
                    action: () => {
                        vm.selectedCategoryId = modelData.value
                        list.positionViewAtIndex(modelData.row, ListView.Beginning)
                    }
                }
            }

            Item {
                id: area
                anchors.top: jumpBar.visible ? jumpBar.bottom : (search.visible ? search.bottom : parent.top)
                anchors.topMargin: 12
                anchors.bottom: parent.bottom
                width: parent.width

                BusyIndicator {
                    objectName: "menuLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 48
                    visible: vm.bodyState === MenuAdminViewModel.BodyState.Loading
                    running: visible
                    Accessible.role: Accessible.Indicator
                    Accessible.name: Tr.t("common.loading")
                }
                StateMessage {
                    objectName: "menuError"
                    visible: vm.bodyState === MenuAdminViewModel.BodyState.Error
                    width: parent.width
                    icon: "cloud_off"
                    title: vm.errorMessage
                    actionLabel: Tr.t("common.retry")
                    action: () => vm.retry()
                }
                StateMessage {
                    objectName: "menuSearchEmpty"
                    visible: vm.bodyState === MenuAdminViewModel.BodyState.SearchEmpty
                    width: parent.width
                    icon: "search_off"
                    title: Tr.t("menu.search_empty")
                }
                StateMessage {
                    objectName: "menuEmpty"
                    visible: vm.bodyState === MenuAdminViewModel.BodyState.Empty
                    width: parent.width
                    icon: "restaurant_menu"
                    title: Tr.t("menu.empty")
                    message: Tr.t("menu.empty_body")
                    actionLabel: Tr.t("menu.add_category")
                    action: () => screen.openCategory("")
                }

                ListView {
                    id: list
                    objectName: "menuList"
                    anchors.fill: parent
                    visible: vm.bodyState === MenuAdminViewModel.BodyState.Sections
                    clip: true
                    model: vm.rows
                    cacheBuffer: 400
                    reuseItems: true
                    bottomMargin: WindowClass.shellBottomPadding(Window.width) + 16
                    boundsBehavior: Flickable.DragOverBounds
                    ScrollBar.vertical: ScrollBar {}
                    Accessible.role: Accessible.List
                    Accessible.name: Tr.t("menu.title")
                    // Pull to refresh: the reloads run on their own.
                    onDragEnded: { if (contentY < -40) vm.refresh() }
                    delegate: MenuRow {
                        width: list.width
                        viewModel: vm
                        hasBranch: vm.hasBranch
                        openProduct: (id, categoryId) => screen.openProduct(id, categoryId)
                        openCategory: id => screen.openCategory(id)
                        openPrice: (id, name) => screen.openPrice(id, name)
                    }
                }

                ReorderPanel {
                    objectName: "menuReorderPanel"
                    visible: vm.bodyState === MenuAdminViewModel.BodyState.Reorder
                    anchors.fill: parent
                    viewModel: vm
                }
            }
        }
    }
}
