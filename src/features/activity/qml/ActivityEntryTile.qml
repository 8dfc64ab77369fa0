import QtQuick
import Pelvo.Core
import Pelvo.Ui

// One audit entry: kind icon tinted by outcome, title, who/when/where; opened, its changed fields,
// the address and, on request, the raw data before and after.
PressableSurface {
    id: tile
    property var entry: ({})
    property bool expanded: false
    property bool rawShown: false
    property var toggle: null
    property var toggleRaw: null
    property string accessibleName
    readonly property color tone: entry.neutral ? Theme.palette.textSecondary : (entry.toneColor || Theme.palette.textSecondary)
    objectName: "activityTile_" + (entry.entryId || "")
    label: accessibleName
    radius: 24
    pressedScale: 0.99
    action: toggle
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(60, body.implicitHeight + 24)

    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 15
        width: 30; height: 30
        radius: 8
        color: Theme.alpha(tile.tone, 0.16)
        Icon {
            anchors.centerIn: parent
            name: tile.entry.icon || "history"
            size: 18
            color: Theme.onSurfaces(tile.tone)
        }
    }
    Column {
        id: body
        anchors.left: badge.right
        anchors.leftMargin: 14
        anchors.right: chevron.visible ? chevron.left : parent.right
        anchors.rightMargin: chevron.visible ? 8 : 16
        y: 12
        spacing: 2
        KitText {
            objectName: "activityTileTitle"
            width: parent.width
            text: tile.entry.title || ""
            font.weight: 600
        }
        KitText {
            objectName: "activityTileSubtitle"
            width: parent.width
            text: tile.entry.subtitle || ""
            step: 11
            color: Theme.palette.textSecondary
        }
        Item { visible: tile.expanded && changeLines.count > 0; width: 1; height: 6 }
        Repeater {
            id: changeLines
            model: tile.expanded ? (tile.entry.changes || []) : []
            Row {
                id: line
                required property var modelData
                required property int index
                objectName: "activityChange_" + index
                width: parent ? parent.width : 0
                KitText {
                    id: changeLabel
                    width: Math.min(implicitWidth, line.width * 0.45)
                    text: line.modelData.label + ": "
                    step: 11
                    color: Theme.palette.textSecondary
                }
                KitText {
                    objectName: "activityChangeValue"
                    width: line.width - changeLabel.width
                    text: line.modelData.value
                    step: 11
                }
            }
        }
        KitText {
            objectName: "activityTileIp"
            visible: tile.expanded && (tile.entry.ip || "") !== ""
            width: parent.width
            text: "IP: " + (tile.entry.ip || "")
            step: 11
            color: Theme.palette.textSecondary
        }
        GlassButton {
            objectName: "activityRawToggle_" + (tile.entry.entryId || "")
            visible: tile.expanded && tile.entry.hasRaw === true
            variant: GlassButton.Ghost
            text: tile.rawShown ? Tr.t("activity.hide_raw") : Tr.t("activity.show_raw")
            action: tile.toggleRaw
        }
        Repeater {
            model: tile.expanded && tile.rawShown && tile.entry.hasRaw === true
                   ? [{ key: "before", heading: Tr.t("activity.before"), text: tile.entry.rawBefore || "" },
                      { key: "after", heading: Tr.t("activity.after"), text: tile.entry.rawAfter || "" }]
                   : []
            Column {
                id: rawBlock
                required property var modelData
                width: parent ? parent.width : 0
                spacing: 2
                topPadding: 4
                KitText {
                    width: parent.width
                    text: rawBlock.modelData.heading
                    step: 11
                    font.weight: 600
                    color: Theme.palette.textSecondary
                }
                TextEdit {
                    objectName: "activityRaw_" + rawBlock.modelData.key
                    width: parent.width
                    text: rawBlock.modelData.text
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: "monospace"
                    font.pixelSize: 12
                    color: Theme.palette.text
                    selectionColor: Theme.palette.accentFilled
                    activeFocusOnPress: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: rawBlock.modelData.heading
                    Accessible.readOnly: true
                }
            }
        }
    }
    Icon {
        id: chevron
        visible: typeof tile.toggle === "function"
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 19
        name: tile.expanded ? "expand_less" : "expand_more"
        size: 22
        color: Theme.palette.textSecondary
    }
}
