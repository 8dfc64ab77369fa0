import QtQuick
import Pelvo.Core
import Pelvo.Ui

// One figure with its label, an optional second line and its change badge.
GlassPanel {
    id: tile
    // {label, value, secondary, badge}
    property var tileData: ({})
    radius: 24
    tintOpacity: 0.14
    raised: true
    implicitHeight: column.implicitHeight + 32
    Accessible.role: Accessible.StaticText
    Accessible.name: (tileData.label || "") + " " + (tileData.value || "")

    Column {
        id: column
        x: 16
        y: 16
        width: tile.width - 32
        spacing: 0
        KitText {
            width: parent.width
            text: tile.tileData.label || ""
            step: 12
            color: Theme.palette.textSecondary
        }
        Item { width: 1; height: 8 }
        KitText {
            width: parent.width
            text: tile.tileData.value || ""
            step: 4
            font.weight: Font.DemiBold
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
        }
        Item { width: 1; height: 2; visible: !!tile.tileData.secondary }
        KitText {
            visible: !!tile.tileData.secondary
            width: parent.width
            text: tile.tileData.secondary || ""
            step: 12
            color: Theme.palette.textSecondary
        }
        Item { width: 1; height: 4; visible: badge.visible }
        // A column places by x, which does not mirror.
        ChangeBadge { id: badge; x: LayoutMirroring.enabled ? parent.width - width : 0; badge: tile.tileData.badge || ({}) }
    }
}
