pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// The average with its stars, how many reviews there are and how many are hidden, and a bar per
// star value scaled to the most frequent one.
GlassPanel {
    id: panel
    property var summary: ({})
    readonly property bool wide: width >= 340
    readonly property real averageWidth: wide ? Math.max(120, Math.min(200, (width - 32 - 24) * 0.4)) : width - 32

    objectName: "reviewSummary"
    radius: 24
    padding: 0
    implicitHeight: (wide ? Math.max(averageBlock.implicitHeight, bars.implicitHeight)
                          : averageBlock.implicitHeight + 16 + bars.implicitHeight) + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.t("reviews.title")

    Column {
        id: averageBlock
        x: LayoutMirroring.enabled ? panel.width - 16 - width : 16
        y: 16
        width: panel.averageWidth
        spacing: 4
        Row {
            objectName: "reviewAverage"
            visible: !panel.summary.noRatings
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: panel.summary.aria || ""
            KitText {
                objectName: "reviewAverageText"
                step: 4
                font.weight: Font.Bold
                wrapMode: Text.NoWrap
                text: panel.summary.averageText || ""
            }
            StarRating {
                anchors.verticalCenter: parent.verticalCenter
                value: panel.summary.rounded || 0
                size: 20
                Accessible.ignored: true
            }
        }
        KitText {
            objectName: "reviewNoRatings"
            visible: panel.summary.noRatings === true
            width: parent.width
            step: 8
            font.weight: Font.DemiBold
            text: Tr.t("reviews.no_ratings")
        }
        KitText {
            objectName: "reviewCount"
            width: parent.width
            step: 11
            color: Theme.palette.textSecondary
            text: panel.summary.countText || ""
        }
        Row {
            objectName: "reviewHiddenCount"
            visible: (panel.summary.hiddenCount || 0) > 0
            spacing: 4
            Icon { name: "visibility_off"; size: 16; color: Theme.palette.textSecondary; anchors.verticalCenter: parent.verticalCenter }
            KitText {
                step: 11
                color: Theme.palette.textSecondary
                wrapMode: Text.NoWrap
                text: panel.summary.hiddenText || ""
            }
        }
    }

    Column {
        id: bars
        x: panel.wide ? (LayoutMirroring.enabled ? 16 : 16 + panel.averageWidth + 24) : 16
        y: panel.wide ? 16 : 16 + averageBlock.implicitHeight + 16
        width: panel.wide ? panel.width - 32 - panel.averageWidth - 24 : panel.width - 32
        spacing: 6
        Repeater {
            model: panel.summary.bars || []
            Row {
                id: bar
                required property var modelData
                objectName: "reviewBar_" + modelData.stars
                width: bars.width
                height: 20
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label
                KitText {
                    width: 14
                    step: 11
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.NoWrap
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(bar.modelData.stars)
                }
                Icon { name: "star"; size: 14; color: "#F2A93B"; anchors.verticalCenter: parent.verticalCenter }
                Rectangle {
                    id: track
                    width: bar.width - 14 - 14 - 32 - 18
                    height: 8
                    radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.alpha(Theme.palette.text, 0.08)
                    Rectangle {
                        objectName: "reviewBarFill"
                        readonly property real fill: bar.modelData.fill
                        x: LayoutMirroring.enabled ? track.width - width : 0
                        width: track.width * fill
                        height: parent.height
                        radius: 4
                        color: "#F2A93B"
                        visible: fill > 0
                    }
                }
                KitText {
                    width: 32
                    step: 11
                    color: Theme.palette.textSecondary
                    wrapMode: Text.NoWrap
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(bar.modelData.count)
                }
            }
        }
    }
}
