pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// Reorder mode: chips choose what is ordered (the categories, or one category's products); rows
// are dragged by their handle or moved with the arrow keys.
Item {
    id: panel
    property var viewModel: null
    readonly property real itemHeight: 60

    ListView {
        id: chips
        objectName: "reorderChips"
        width: parent.width
        height: 40
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: panel.viewModel ? panel.viewModel.reorderChips : []
        Accessible.role: Accessible.PageTabList
        Accessible.name: Tr.t("menu.reorder")
        delegate: ChoiceChip {
            required property var modelData
            required property int index
            objectName: "reorderChip_" + (modelData.value === "" ? "categories" : modelData.value)
            icon: index === 0 ? "folder" : ""
            text: modelData.label
            selected: panel.viewModel.scopeInForce === modelData.value
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.label
            action: () => { panel.viewModel.reorderScope = modelData.value }
        }
    }
    KitText {
        id: hint
        anchors.top: chips.bottom
        anchors.topMargin: 8
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        step: 12
        color: Theme.palette.textSecondary
        text: Tr.t(panel.viewModel && panel.viewModel.scopeInForce !== "" ? "menu.reorder_hint_products" : "menu.reorder_hint_categories")
    }
    KitText {
        objectName: "reorderNoProducts"
        visible: panel.viewModel && panel.viewModel.reorderCount === 0
        anchors.top: hint.bottom
        anchors.topMargin: 16
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        color: Theme.palette.textSecondary
        text: Tr.t("menu.no_products")
    }
    Flickable {
        anchors.top: hint.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentHeight: lane.height
        interactive: !dragging
        property bool dragging: false
        ScrollBar.vertical: ScrollBar {}
        Item {
            id: lane
            width: parent.width
            height: (panel.viewModel ? panel.viewModel.reorderCount : 0) * (panel.itemHeight + 8) + WindowClass.shellBottomPadding(Window.width)
            Repeater {
                model: panel.viewModel ? panel.viewModel.reorderItems : null
                delegate: Item {
                    id: item
                    required property var model
                    required property int index
                    objectName: "reorderItem_" + model.itemId
                    width: lane.width
                    height: panel.itemHeight
                    y: handle.drag.active ? y : index * (panel.itemHeight + 8)
                    z: handle.drag.active ? 2 : 1
                    Accessible.role: Accessible.ListItem
                    Accessible.name: model.hidden ? model.label + ", " + Tr.t("menu.hidden") : model.label
                    GlassPanel {
                        anchors.fill: parent
                        radius: 18
                        Row {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            spacing: 12
                            Item {
                                width: item.model.imageUrl !== "" || item.model.icon !== "" ? 36 : 0
                                height: 36
                                anchors.verticalCenter: parent.verticalCenter
                                Rectangle {
                                    visible: item.model.imageUrl !== ""
                                    anchors.fill: parent
                                    radius: 8
                                    clip: true
                                    color: "transparent"
                                    Image {
                                        anchors.fill: parent
                                        source: item.model.imageUrl
                                        sourceSize.width: 36 * Screen.devicePixelRatio
                                        fillMode: Image.PreserveAspectCrop
                                        asynchronous: true
                                    }
                                }
                                KitText {
                                    visible: item.model.imageUrl === "" && item.model.icon !== ""
                                    anchors.centerIn: parent
                                    font.pixelSize: 22
                                    text: item.model.icon
                                }
                            }
                            KitText {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 36 - 56 - 48 - (hiddenChip.visible ? hiddenChip.width + 12 : 0)
                                horizontalAlignment: Text.AlignLeft
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                wrapMode: Text.NoWrap
                                color: item.model.hidden ? Theme.palette.textSecondary : Theme.palette.text
                                text: item.model.label
                            }
                            StatusPill {
                                id: hiddenChip
                                visible: item.model.hidden
                                anchors.verticalCenter: parent.verticalCenter
                                tone: Theme.palette.textSecondary
                                text: Tr.t("menu.hidden")
                            }
                        }
                        Item {
                            id: handleBox
                            objectName: "reorderHandle_" + item.model.itemId
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 56; height: 56
                            activeFocusOnTab: true
                            enabled: !panel.viewModel.reorderSaving
                            opacity: enabled ? 1 : 0.5
                            Accessible.role: Accessible.Button
                            Accessible.name: Tr.t("menu.drag", { name: item.model.label })
                            Keys.onUpPressed: panel.viewModel.moveBy(item.model.itemId, -1)
                            Keys.onDownPressed: panel.viewModel.moveBy(item.model.itemId, 1)
                            Icon { anchors.centerIn: parent; name: "drag_indicator"; size: 24; color: Theme.palette.textSecondary }
                            Rectangle {
                                anchors.fill: parent; radius: 12; color: "transparent"
                                border.width: handleBox.activeFocus ? 2 : 0; border.color: Theme.palette.accent
                            }
                            ToolTip.visible: handle.containsMouse
                            ToolTip.text: Tr.t("menu.drag", { name: item.model.label })
                            MouseArea {
                                id: handle
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.OpenHandCursor
                                drag.target: item
                                drag.axis: Drag.YAxis
                                onPressed: handleBox.forceActiveFocus()
                                onReleased: {
                                    const count = panel.viewModel.reorderCount
                                    const to = Math.max(0, Math.min(count - 1, Math.round(item.y / (panel.itemHeight + 8))))
                                    const from = item.index
                                    item.y = Qt.binding(() => handle.drag.active ? item.y : item.index * (panel.itemHeight + 8))
                                    panel.viewModel.move(from, to)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
