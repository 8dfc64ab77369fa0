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
    // The sections' values, taken once per list: a list from C++ makes a new script object of an
    // entry each time one is read, and following the scroll reads them on every step.
    readonly property var values: valuesOf(items)
    readonly property var shown: values.indexOf(highlighted) >= 0 ? highlighted
                                 : values.length > 0 ? values[0] : undefined
    implicitHeight: chips.implicitHeight + 16
    height: implicitHeight

    // The sections' anchors by index, looked up once and again only when one is gone: following
    // the scroll then reads numbers on every step instead of searching and making objects, whose
    // collection stalled a frame now and then on a large page.
    property var anchorItems: []
    function valuesOf(list) {
        const out = []
        for (let i = 0; i < list.length; ++i)
            out.push(list[i].value)
        return out
    }
    // What was looked up and measured for other sections or another layout.
    function forget() {
        anchorItems = []
        offsets = []
    }
    onItemsChanged: forget()
    onAnchorForChanged: forget()
    function anchorAt(index) {
        let anchor = anchorItems[index]
        if (!anchor && typeof anchorFor === "function") {
            anchor = anchorFor(values[index])
            anchorItems[index] = anchor
        }
        return anchor || null
    }
    function offsetAt(index) {
        const anchor = flickable ? anchorAt(index) : null
        if (!anchor || !anchor.visible)
            return undefined
        return WindowClass.topIn(anchor, flickable.contentItem) - bar.height
    }
    // Where each section starts, measured once per layout: a call into C++ from script makes an
    // object each time, and following the scroll would make one per section on every step.
    property var offsets: []
    onHeightChanged: offsets = []
    function currentOffsets() {
        if (offsets.length === values.length)
            return offsets
        const next = []
        let complete = true
        for (let i = 0; i < values.length; ++i) {
            const o = offsetAt(i)
            complete = complete && o !== undefined
            next.push(o === undefined ? NaN : o)
        }
        // A section not laid out yet is measured again at the next step.
        if (complete)
            offsets = next
        return next
    }
    function anchorOffset(value) {
        const i = values.indexOf(value)
        return i >= 0 ? offsetAt(i) : undefined
    }
    function highlight(value) {
        if (value === highlighted)
            return
        highlighted = value
        selected(value)
        for (let i = 0; i < repeater.count; ++i) {
            const chip = repeater.itemAt(i)
            if (chip && chip.value === value && row.contentWidth > row.width) {
                const target = Math.max(0, Math.min(chips.x + chip.x + chip.width / 2 - row.width / 2,
                                                    row.contentWidth - row.width))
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
        if (jumping || values.length === 0 || !flickable)
            return
        const y = flickable.contentY
        if (y > 0 && flickable.contentHeight - flickable.height - y < 4) {
            highlight(values[values.length - 1])
            return
        }
        const starts = currentOffsets()
        let chosen = 0
        for (let i = 0; i < starts.length; ++i) {
            if (isNaN(starts[i]) || starts[i] > y + 24)
                break
            chosen = i
        }
        highlight(values[chosen])
    }
    Connections {
        target: bar.flickable
        function onContentYChanged() { bar.follow() }
        function onContentHeightChanged() { bar.offsets = [] }
        function onWidthChanged() { bar.offsets = [] }
    }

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
            contentWidth: Math.max(width, chips.implicitWidth + bar.pad.left + bar.pad.right)
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            // The chips start where the page reads from: at the right end in a right-to-left
            // language, which a flickable's content does not follow by itself.
            readonly property bool mirrored: LayoutMirroring.enabled
            function showStart() {
                if (mirrored)
                    contentX = contentWidth - width
            }
            onContentWidthChanged: showStart()
            onWidthChanged: showStart()
            Row {
                id: chips
                x: row.mirrored ? row.contentWidth - bar.pad.left - width : bar.pad.left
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
