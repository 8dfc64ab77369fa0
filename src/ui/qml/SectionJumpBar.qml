import QtQuick
import Pelvo.Ui

// Chips that jump the page to a section and highlight the section being read.
Item {
    id: bar
    objectName: "sectionJumpBar"
    // [{ value, label, count }]
    property var items: []
    // value -> the section's anchor Item (or null when it is not laid out)
    property var anchorFor: null
    property Flickable flickable: null
    property bool onGlass: false
    property var highlighted: undefined
    property bool jumping: false
    signal selected(var value)
    readonly property var pad: WindowClass.pagePadding(Window.width)
    readonly property var shown: {
        for (const item of items)
            if (item.value === highlighted)
                return highlighted
        return items.length > 0 ? items[0].value : undefined
    }
    implicitHeight: chips.implicitHeight + 16
    height: implicitHeight

    function anchorOffset(value) {
        if (!flickable || typeof anchorFor !== "function")
            return undefined
        const anchor = anchorFor(value)
        if (!anchor || !anchor.visible)
            return undefined
        return anchor.mapToItem(flickable.contentItem, 0, 0).y - bar.height
    }
    function highlight(value) {
        if (value === highlighted)
            return
        highlighted = value
        selected(value)
        for (let i = 0; i < repeater.count; ++i) {
            const chip = repeater.itemAt(i)
            if (chip && chip.value === value && row.contentWidth > row.width) {
                const target = Math.max(0, Math.min(chip.x + chip.width / 2 - row.width / 2, row.contentWidth - row.width))
                chipScroll.to = target
                chipScroll.restart()
            }
        }
    }
    function jump(value) {
        const offset = anchorOffset(value)
        if (offset === undefined)
            return
        highlight(value)
        jumping = true
        pageScroll.to = Math.max(0, Math.min(offset, flickable.contentHeight - flickable.height))
        pageScroll.restart()
    }
    function follow() {
        if (jumping || items.length === 0 || !flickable)
            return
        const y = flickable.contentY
        if (y > 0 && flickable.contentHeight - flickable.height - y < 4) {
            highlight(items[items.length - 1].value)
            return
        }
        let chosen = items[0].value
        for (const item of items) {
            const o = anchorOffset(item.value)
            if (o === undefined || o > y + 24)
                break
            chosen = item.value
        }
        highlight(chosen)
    }
    Connections { target: bar.flickable; function onContentYChanged() { bar.follow() } }

    NumberAnimation {
        id: pageScroll
        target: bar.flickable
        property: "contentY"
        duration: Theme.motionDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.easeOutCubic
        onFinished: bar.jumping = false
        onStopped: bar.jumping = false
    }
    NumberAnimation {
        id: chipScroll
        target: row
        property: "contentX"
        duration: Theme.motionDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.easeOutCubic
    }

    GlassBarBackground {
        anchors.fill: parent
        opacity: bar.onGlass ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Theme.fadeDuration } }
    }
    OnGlassScope {
        anchors.fill: parent
        onGlass: bar.onGlass
        Flickable {
            id: row
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            contentWidth: chips.implicitWidth + bar.pad.left + bar.pad.right
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chips
                x: bar.pad.left
                spacing: 8
                Repeater {
                    id: repeater
                    model: bar.items
                    ChoiceChip {
                        required property var modelData
                        required property int index
                        readonly property var value: modelData.value
                        objectName: "jumpChip_" + index
                        text: modelData.label
                        count: modelData.count
                        selected: modelData.value === bar.shown
                        action: () => bar.jump(modelData.value)
                    }
                }
            }
        }
    }
}
