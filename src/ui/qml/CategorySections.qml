pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Ui

// A list of categories: a jump bar that sticks under the page header, then one titled block each.
// sections: [{ id, label, icon, imageUrl, onEdit, editLabel, content: Component }]
Column {
    id: list
    property var sections: []
    property Flickable flickable: null
    property var onJump: null
    property real stickyTop: 56
    readonly property var pad: WindowClass.pagePadding(Window.width)
    property var sectionKeys: ({})
    width: parent ? parent.width : 0

    // The anchor of a category's header; the same one on every call for the same id.
    function sectionAnchorFor(id) {
        return sectionKeys[id] === undefined ? null : sectionKeys[id]
    }

    Item {
        id: barSlot
        visible: list.sections.length > 0
        width: parent.width
        height: visible ? jumpBar.height : 0
        z: 10
        SectionJumpBar {
            id: jumpBar
            width: parent.width
            flickable: list.flickable
            anchorFor: list.sectionAnchorFor
            y: list.flickable ? Math.max(0, list.flickable.contentY + list.stickyTop - barSlot.mapToItem(list.flickable.contentItem, 0, 0).y) : 0
            onGlass: y > 0
            items: list.sections.map(s => ({ value: s.id, label: s.icon ? s.icon + " " + s.label : s.label }))
            onSelected: value => { if (typeof list.onJump === "function") list.onJump(value) }
        }
    }
    Repeater {
        model: list.sections
        Column {
            id: sectionEntry
            required property var modelData
            width: list.width
            SectionHeader {
                x: list.pad.left
                width: list.width - list.pad.left - list.pad.right
                section: sectionEntry.modelData
                Component.onCompleted: list.sectionKeys[sectionEntry.modelData.id] = this
            }
            Loader {
                x: list.pad.left
                width: list.width - list.pad.left - list.pad.right
                sourceComponent: sectionEntry.modelData.content === undefined ? null : sectionEntry.modelData.content
            }
            Item { width: 1; height: 16 }
        }
    }
}
