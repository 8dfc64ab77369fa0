pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A calendar for picking a range of days, for showAdaptiveSheet: the first tap starts the
// range, the second ends it; arrows move, Enter picks, Escape dismisses. finished gives
// { first, last } or undefined.
FocusScope {
    id: picker
    objectName: "dateRangePicker"
    property var sheet: null
    property date current
    property date minimumDate
    property date maximumDate
    property date first
    property date last
    property string helpText
    property string confirmLabel: Tr.t("common.save")
    implicitHeight: column.implicitHeight
    width: parent ? parent.width : 360
    focus: true

    // The sheet sets the properties after the picker is made: the model takes them again on
    // every change, so it opens on the caller's range and bounds.
    DateRangeViewModel { id: range }
    function takeSetup() { range.setup(picker.current, picker.minimumDate, picker.maximumDate, picker.first, picker.last) }
    onCurrentChanged: takeSetup()
    onMinimumDateChanged: takeSetup()
    onMaximumDateChanged: takeSetup()
    onFirstChanged: takeSetup()
    onLastChanged: takeSetup()
    Component.onCompleted: {
        takeSetup()
        forceActiveFocus()
    }

    Keys.onLeftPressed: range.moveFocus(LayoutMirroring.enabled ? 1 : -1)
    Keys.onRightPressed: range.moveFocus(LayoutMirroring.enabled ? -1 : 1)
    Keys.onUpPressed: range.moveFocus(-7)
    Keys.onDownPressed: range.moveFocus(7)
    Keys.onSpacePressed: range.pickFocused()
    Keys.onReturnPressed: confirm()
    Keys.onEnterPressed: confirm()
    Keys.onEscapePressed: if (picker.sheet) picker.sheet.done(undefined)

    function confirm() {
        if (range.complete && picker.sheet)
            picker.sheet.done(range.chosen())
        else
            range.pickFocused()
    }

    Column {
        id: column
        width: parent.width
        spacing: 12

        KitText {
            objectName: "dateRangeHelp"
            width: parent.width
            text: picker.helpText
            step: 12
            color: Theme.palette.textSecondary
            wrapMode: Text.WordWrap
        }
        KitText {
            objectName: "dateRangeText"
            width: parent.width
            text: range.rangeText !== "" ? range.rangeText : Tr.t("date_range.pick_start")
            step: 7
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            width: parent.width
            height: 48
            IconSquareButton {
                objectName: "dateRangePrevious"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                icon: LayoutMirroring.enabled ? "chevron_right" : "chevron_left"
                enabled: range.canPrevious
                tooltip: Tr.t("date_range.previous_month")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => range.previousMonth()
            }
            KitText {
                objectName: "dateRangeMonth"
                anchors.centerIn: parent
                text: range.monthTitle
                step: 9
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconSquareButton {
                objectName: "dateRangeNext"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
                enabled: range.canNext
                tooltip: Tr.t("date_range.next_month")
                Accessible.name: tooltip
                Accessible.role: Accessible.Button
                action: () => range.nextMonth()
            }
        }
        Grid {
            id: grid
            objectName: "dateRangeGrid"
            columns: 7
            width: parent.width
            readonly property real cell: Math.floor(width / 7)
            Accessible.role: Accessible.Table
            Accessible.name: range.monthTitle
            Repeater {
                model: range.weekdayNames
                KitText {
                    id: weekday
                    required property var modelData
                    width: grid.cell
                    height: 28
                    horizontalAlignment: Text.AlignHCenter
                    text: weekday.modelData
                    step: 12
                    color: Theme.palette.textSecondary
                }
            }
            Repeater {
                model: range.cells
                PressableSurface {
                    id: day
                    required property var modelData
                    required property int index
                    objectName: "dateRangeDay_" + day.index
                    width: grid.cell
                    height: Math.max(40, grid.cell * 0.8)
                    radius: height / 2
                    enabled: day.modelData.enabled
                    opacity: day.modelData.enabled ? (day.modelData.inMonth ? 1 : 0.45) : 0.3
                    label: day.modelData.label
                    checkable: true
                    checked: day.modelData.selected
                    action: () => range.pickCell(day.index)
                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 2
                        anchors.bottomMargin: 2
                        color: Theme.alpha(Theme.palette.accentFilled, 0.18)
                        visible: day.modelData.inRange && !day.modelData.selected
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: Math.min(parent.width, parent.height) - 4
                        height: width
                        radius: width / 2
                        color: day.modelData.selected ? Theme.palette.accentFilled : "transparent"
                        border.width: day.modelData.focused && picker.activeFocus ? 2 : 0
                        border.color: Theme.palette.text
                    }
                    // Today: a ring in the accent colour and a bold number.
                    Rectangle {
                        objectName: "dateRangeTodayMark"
                        visible: day.modelData.today
                        anchors.centerIn: parent
                        width: Math.min(parent.width, parent.height) - 8
                        height: width
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: day.modelData.selected ? Theme.palette.onAccent : Theme.palette.accent
                    }
                    KitText {
                        anchors.centerIn: parent
                        text: day.modelData.day
                        step: 11
                        font.weight: day.modelData.today ? Font.Bold : Font.Normal
                        color: day.modelData.selected ? Theme.palette.onAccent : Theme.palette.text
                    }
                }
            }
        }
        GlassButton {
            objectName: "dateRangeConfirm"
            width: parent.width
            expand: true
            text: picker.confirmLabel
            enabled: range.complete
            Accessible.name: text
            Accessible.role: Accessible.Button
            action: () => picker.confirm()
        }
    }
}
