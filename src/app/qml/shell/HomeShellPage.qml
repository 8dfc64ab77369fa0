import QtQuick
import QtQuick.Layouts
import Pelvo.Core
import Pelvo.Ui
import Pelvo.App

// The signed-in frame: the banners above, the section switcher by window width, and one page per
// section, made when first selected and kept while the shell lives.
Item {
    id: page
    objectName: "homeShellPage"
    property var routeArgs: ({})
    property string titleKey: ""
    readonly property int windowClass: WindowClass.of(width)
    property var visited: ({})

    Accessible.role: Accessible.Pane
    Accessible.name: "Pelvo"

    ShellViewModel {
        id: shell
        objectName: "shellModel"
        onReadyToast: (text, chime) => {
            Kit.showToast(page, text, false)
            if (!chime)
                return
            const sound = chimeSound.item as ShellChime
            if (sound) {
                sound.play()
            } else {
                page.chimePending = true
                chimeSound.active = true
            }
        }
        onSelectionChanged: page.markVisited()
    }

    // The kitchen board keeps the display awake while it is the section shown.
    KeepAwake {
        objectName: "shellKeepAwake"
        active: shell.selectedRoute === "KitchenRoute"
    }

    // Made a moment after the shell is up, off the start's path; a chime asked for before then
    // plays once the sound is ready.
    property bool chimePending: false
    Loader {
        id: chimeSound
        active: false
        asynchronous: true
        source: "ShellChime.qml"
        onLoaded: {
            if (!page.chimePending)
                return
            page.chimePending = false
            const chime = item as ShellChime
            chime.play()
        }
    }
    Timer {
        interval: 2000
        running: true
        onTriggered: chimeSound.active = true
    }

    // The section list is one Tab stop (the open section); arrows move to the next one.
    function stepSection(event, forward, backward) {
        const delta = event.key === forward ? 1 : event.key === backward ? -1 : 0
        if (delta === 0)
            return
        const next = shell.selectedIndex + delta
        if (next >= 0 && next < shell.sections.length)
            shell.select(next)
        event.accepted = true
    }

    function markVisited() {
        const next = Object.assign({}, visited)
        next[shell.selectedRoute] = true
        visited = next
    }
    Component.onCompleted: markVisited()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        OfflineBanner {
            objectName: "shellOfflineBanner"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
        }
        CompanyDeletionBanner {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
        }

        // In a narrow window the floating bar covers the bottom; toasts keep above it.
        BottomBarInset {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            barHeight: page.windowClass === WindowClass.Compact ? 62 + 12 : 0

            Loader {
                id: switcher
                objectName: "shellSwitcher"
                sourceComponent: page.windowClass === WindowClass.Compact ? bottomBar
                                 : page.windowClass === WindowClass.Medium ? rail : sidebar
                // A width binding, not a right anchor: an anchor once dropped leaves the last full
                // width behind as the loader's own, and the rail or sidebar then spans the window.
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: page.windowClass === WindowClass.Compact ? parent.width : implicitWidth
                z: 2
            }

            Item {
                id: content
                objectName: "shellContent"
                anchors.fill: parent
                anchors.leftMargin: page.windowClass === WindowClass.Compact ? 0 : switcher.width
                clip: true
                // Over every section the shell can have, not the current list: a page stays
                // when permissions or flags rebuild the list.
                Repeater {
                    model: shell.pages
                    delegate: Loader {
                        required property var modelData
                        objectName: "sectionPage_" + modelData.route
                        anchors.fill: parent
                        active: page.visited[modelData.route] === true
                        visible: modelData.route === shell.selectedRoute
                        source: modelData.page
                        onLoaded: item.titleKey = modelData.labelKey
                    }
                }
            }
        }
    }

    Component {
        id: bottomBar
        FocusScope {
            objectName: "shellBottomBar"
            activeFocusOnTab: true
            Keys.onPressed: event => page.stepSection(event, Tr.rightToLeft ? Qt.Key_Left : Qt.Key_Right,
                                                      Tr.rightToLeft ? Qt.Key_Right : Qt.Key_Left)
            GlassPanel {
                id: bar
                objectName: "bottomBarPanel"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                width: parent.width - 32
                height: 62
                radius: 999
                padding: 5
                strong: true
                blur: true
                blurRadius: 24
                raised: true
                backdrop: Backdrops.content
                Row {
                    id: pills
                    anchors.centerIn: parent
                    scale: Math.min(1, (bar.width - 10) / Math.max(1, implicitWidth))
                    Repeater {
                        model: shell.sections
                        delegate: PressableSurface {
                            id: pill
                            required property var modelData
                            required property int index
                            readonly property bool selected: index === shell.selectedIndex
                            objectName: "navItem_" + modelData.route
                            label: Tr.t(modelData.labelKey)
                            Accessible.role: Accessible.PageTab
                            Accessible.name: label
                            Accessible.selectable: true
                            Accessible.selected: selected
                            // Reached through the list's one Tab stop: a tab of its own would
                            // put "SetFocus" before "Press" among its actions.
                            activeFocusOnTab: false
                            Accessible.focusable: false
                            focus: selected
                            radius: 999
                            pressedScale: 0.96
                            action: () => shell.select(index)
                            height: 52
                            width: pillRow.implicitWidth + (selected ? 36 : 32)
                            Behavior on width { NumberAnimation { duration: Theme.fadeDuration; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic } }
                            Rectangle {
                                anchors.fill: parent
                                radius: height / 2
                                color: pill.selected ? Theme.palette.accentFilled : "transparent"
                                Behavior on color { ColorAnimation { duration: Theme.fadeDuration } }
                            }
                            Row {
                                id: pillRow
                                anchors.centerIn: parent
                                spacing: pill.selected ? 8 : 0
                                Icon {
                                    name: pill.selected ? pill.modelData.selectedIcon : pill.modelData.icon
                                    size: 23
                                    color: pill.selected ? Theme.palette.onAccent : Theme.palette.textSecondary
                                }
                                KitText {
                                    visible: pill.selected
                                    step: 11
                                    text: pill.label
                                    color: Theme.palette.onAccent
                                    wrapMode: Text.NoWrap
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: rail
        FocusScope {
            objectName: "shellRail"
            activeFocusOnTab: true
            Keys.onPressed: event => page.stepSection(event, Qt.Key_Down, Qt.Key_Up)
            implicitWidth: 84 + 24
            GlassPanel {
                anchors.fill: parent
                anchors.margins: 12
                radius: 32
                strong: true
                raised: true
                Column {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.topMargin: 16
                    anchors.bottomMargin: 16
                    spacing: 0
                    BrandHeader { compact: true; tenantName: shell.tenantName; width: parent.width; height: 40 }
                    Item { width: 1; height: 24 }
                    Repeater {
                        model: shell.sections
                        delegate: Item {
                            id: railEntry
                            required property var modelData
                            required property int index
                            width: parent ? parent.width : 68
                            height: railItem.height + 8
                            PressableSurface {
                                id: railItem
                                readonly property bool selected: railEntry.index === shell.selectedIndex
                                objectName: "navItem_" + railEntry.modelData.route
                                label: Tr.t(railEntry.modelData.labelKey)
                                Accessible.role: Accessible.PageTab
                                Accessible.name: label
                                Accessible.selectable: true
                                Accessible.selected: selected
                                activeFocusOnTab: false
                                Accessible.focusable: false
                                focus: selected
                                radius: 18
                                pressedScale: 0.96
                                action: () => shell.select(railEntry.index)
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: Math.min(80, parent.width)
                                height: railColumn.implicitHeight + 20
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 18
                                    color: railItem.selected ? Theme.palette.accentFilled : "transparent"
                                    Behavior on color { ColorAnimation { duration: Theme.fadeDuration } }
                                }
                                Column {
                                    id: railColumn
                                    anchors.centerIn: parent
                                    width: parent.width - 8
                                    spacing: 4
                                    Icon {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        name: railItem.selected ? railEntry.modelData.selectedIcon : railEntry.modelData.icon
                                        color: railItem.selected ? Theme.palette.onAccent : Theme.palette.textSecondary
                                    }
                                    KitText {
                                        objectName: "navLabel_" + railEntry.modelData.route
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        step: 12
                                        font.weight: Font.DemiBold
                                        // Whole words only; a word longer than the rail shrinks
                                        // rather than breaking, and a third line ends in "…".
                                        wrapMode: Text.WordWrap
                                        maximumLineCount: 2
                                        height: Math.ceil(2 * style.size * style.lineHeight)
                                        fontSizeMode: Text.Fit
                                        minimumPixelSize: 9
                                        verticalAlignment: Text.AlignVCenter
                                        Accessible.ignored: true
                                        text: railItem.label
                                        color: railItem.selected ? Theme.palette.onAccent : Theme.palette.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: sidebar
        FocusScope {
            objectName: "shellSidebar"
            activeFocusOnTab: true
            Keys.onPressed: event => page.stepSection(event, Qt.Key_Down, Qt.Key_Up)
            implicitWidth: 232 + 24
            GlassPanel {
                anchors.fill: parent
                anchors.margins: 12
                radius: 32
                padding: 12
                strong: true
                raised: true
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    BrandHeader {
                        Layout.fillWidth: true
                        Layout.leftMargin: 8
                        Layout.rightMargin: 8
                        Layout.topMargin: 8
                        Layout.bottomMargin: 24
                        tenantName: shell.tenantName
                        compact: false
                    }
                    // The entries sit in a column of their own: under Qt 6.4 a Repeater straight
                    // inside a layout can leave the layout holding a freed entry when its model
                    // changes (a flag or a permission takes a section away), and the next layout
                    // pass crashes.
                    Column {
                        Layout.fillWidth: true
                        spacing: 4
                        bottomPadding: 4
                        Repeater {
                            model: shell.sections
                            delegate: PressableSurface {
                                id: sideItem
                                required property var modelData
                                required property int index
                                readonly property bool selected: index === shell.selectedIndex
                                objectName: "navItem_" + modelData.route
                                label: Tr.t(modelData.labelKey)
                                Accessible.role: Accessible.PageTab
                                Accessible.name: label
                                Accessible.selectable: true
                                Accessible.selected: selected
                                // Reached through the list's one Tab stop: a tab of its own would
                                // put "SetFocus" before "Press" among its actions.
                                activeFocusOnTab: false
                                Accessible.focusable: false
                                focus: selected
                                radius: 18
                                pressedScale: 0.98
                                action: () => shell.select(index)
                                width: parent ? parent.width : 0
                                implicitHeight: 44 + 2
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 18
                                    color: sideItem.selected ? Theme.palette.accentFilled : "transparent"
                                    Behavior on color { ColorAnimation { duration: Theme.fadeDuration } }
                                }
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 12
                                    anchors.rightMargin: 12
                                    spacing: 12
                                    Icon {
                                        size: 21
                                        name: sideItem.selected ? sideItem.modelData.selectedIcon : sideItem.modelData.icon
                                        color: sideItem.selected ? Theme.palette.onAccent : Theme.palette.textSecondary
                                    }
                                    KitText {
                                        Layout.fillWidth: true
                                        step: 11
                                        text: sideItem.label
                                        wrapMode: Text.NoWrap
                                        color: sideItem.selected ? Theme.palette.onAccent : Theme.palette.text
                                    }
                                }
                            }
                        }
                    }
                    Item { Layout.fillHeight: true }
                    Column {
                        objectName: "userBadge"
                        visible: shell.hasUser
                        Layout.fillWidth: true
                        padding: 8
                        spacing: 2
                        KitText { objectName: "userBadgeName"; width: parent.width - 16; step: 11; maximumLineCount: 2; text: shell.userName }
                        KitText {
                            objectName: "userBadgeRole"
                            width: parent.width - 16
                            step: 13
                            text: shell.roleKey ? Tr.t(shell.roleKey) : ""
                            color: Theme.palette.textSecondary
                        }
                    }
                }
            }
        }
    }
}
