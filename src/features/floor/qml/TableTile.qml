pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// One table of the floor: a glass card tinted by its state, with the name and a status dot (a
// clock when it asks for attention) on top and the bill or "free" at the bottom.
PressableSurface {
    id: tile
    property string name
    // 0 free, 1 occupied, 2 attention.
    property int status: 0
    property bool hasBill: false
    property real total: 0
    property int itemCount: 0
    property int minutes: -1
    property int capacity: -1
    // The page background the tile lies on, if any.
    property Item backdrop: null

    readonly property color freeColor: "#2FB67C"
    readonly property color attentionColor: "#F2A93B"
    readonly property color statusColor: status === 2 ? attentionColor : status === 1 ? Theme.palette.accent : freeColor
    readonly property color statusText: Theme.ensureContrast(statusColor, Theme.surfaceColor, 4.6)
    readonly property string money: Money.revision >= 0 ? Money.format(total) : ""

    objectName: "tableTile"
    radius: 24
    pressedScale: 0.96
    label: status === 0 ? Tr.t("floor.tile_free_label", { name: name })
                        : Tr.t("floor.tile_busy_label", { name: name, total: money })
    Accessible.role: Accessible.Button

    GlassPanel {
        anchors.fill: parent
        radius: 24
        tint: tile.status === 0 ? "transparent" : tile.statusColor
        tintOpacity: Theme.dark ? 0.16 : 0.10
        backdrop: tile.backdrop !== null ? tile.backdrop : Backdrops.ambient
        liesOnBackdrop: tile.backdrop !== null
    }

    Item {
        anchors.fill: parent
        anchors.margins: 16

        Row {
            id: top
            width: parent.width
            spacing: 8
            KitText {
                objectName: "tileName"
                width: parent.width - 8 - 18
                text: Tr.keepTogether(tile.name)
                step: 8
                font.weight: Font.DemiBold
                maximumLineCount: 2
                Accessible.ignored: true
            }
            Item {
                width: 18; height: 18
                anchors.verticalCenter: parent.verticalCenter
                Icon {
                    objectName: "tileAttentionIcon"
                    visible: tile.status === 2
                    anchors.centerIn: parent
                    name: "schedule"
                    size: 18
                    color: tile.statusColor
                }
                // The dot's glow as two soft rings: a blur layer per tile would be redrawn for
                // every tile that scrolls into view.
                Rectangle {
                    visible: tile.status !== 2
                    anchors.centerIn: parent
                    width: 18; height: 18; radius: 9
                    color: Theme.alpha(tile.statusColor, 0.18)
                }
                Rectangle {
                    visible: tile.status !== 2
                    anchors.centerIn: parent
                    width: 14; height: 14; radius: 7
                    color: Theme.alpha(tile.statusColor, 0.30)
                }
                Rectangle {
                    objectName: "tileStatusDot"
                    visible: tile.status !== 2
                    anchors.centerIn: parent
                    width: 10; height: 10; radius: 5
                    color: tile.statusColor
                }
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 2

            KitText {
                objectName: "tileBigLine"
                width: parent.width
                text: tile.hasBill ? tile.money : Tr.t("floor.filter_free")
                step: 4
                font.weight: 700
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                wrapMode: Text.NoWrap
                horizontalAlignment: Text.AlignLeft
                color: tile.hasBill ? Theme.palette.text : tile.statusText
                Accessible.ignored: true
            }
            KitText {
                objectName: "tileSmallLine"
                width: parent.width
                visible: !tile.hasBill
                text: Tr.keepTogether(Tr.t("floor.take_order") + (tile.capacity >= 0 ? " · " + Tr.t("floor.seats", { n: tile.capacity }) : ""))
                step: 12
                maximumLineCount: 2
                Accessible.ignored: true
            }
            Row {
                visible: tile.hasBill
                width: parent.width
                KitText {
                    objectName: "tileItems"
                    text: Tr.t("order.items", { n: tile.itemCount }) + (tile.minutes >= 0 ? "  ·  " : "")
                    step: 12
                    wrapMode: Text.NoWrap
                    Accessible.ignored: true
                }
                KitText {
                    objectName: "tileMinutes"
                    visible: tile.minutes >= 0
                    text: Tr.t("kitchen.minutes", { n: tile.minutes })
                    step: 12
                    wrapMode: Text.NoWrap
                    font.weight: tile.status === 2 ? 600 : 400
                    color: tile.status === 2 ? tile.statusText : Theme.palette.textSecondary
                    Accessible.ignored: true
                }
            }
        }
    }
}
