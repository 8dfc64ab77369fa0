pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Ui

// Equal segments with a sliding thumb; no thumb inside the track when nothing known is selected.
GlassPanel {
    id: control
    // [{ value, label }] in order.
    property var options: []
    property var selected: undefined
    property var onChange: null
    readonly property int selectedIndex: {
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === selected)
                return i
        return -1
    }
    readonly property real segmentWidth: options.length > 0 ? inner.width / options.length : 0
    property alias thumb: thumbItem

    radius: 999
    padding: 3
    blurRadius: 12
    implicitHeight: 48
    implicitWidth: 240

    Item {
        id: inner
        anchors.fill: parent
        clip: true
        Rectangle {
            id: thumbItem
            objectName: "segmentedThumb"
            visible: control.selectedIndex >= 0 && control.options.length > 0
            // The segments' row mirrors by itself; the thumb is placed by x and follows it.
            x: (LayoutMirroring.enabled ? control.options.length - 1 - control.selectedIndex : control.selectedIndex)
               * control.segmentWidth
            width: control.segmentWidth
            height: parent.height
            radius: height / 2
            color: Theme.dark ? Theme.alpha("#ffffff", 0.16) : "#ffffff"
            Behavior on x {
                NumberAnimation { duration: 360; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.springCurve }
            }
        }
        Row {
            anchors.fill: parent
            Repeater {
                model: control.options
                PressableSurface {
                    id: segment
                    required property var modelData
                    required property int index
                    objectName: "segment_" + index
                    width: control.segmentWidth
                    height: inner.height
                    radius: 999
                    pressedScale: 0.98
                    label: modelData.label
                    checkable: true
                    checked: index === control.selectedIndex
                    action: () => { if (typeof control.onChange === "function") control.onChange(modelData.value) }
                    KitText {
                        anchors.centerIn: parent
                        width: parent.width - 8
                        horizontalAlignment: Text.AlignHCenter
                        text: segment.modelData.label
                        step: 12
                        wrapMode: Text.NoWrap
                        font.weight: segment.index === control.selectedIndex ? 600 : 500
                        color: segment.index === control.selectedIndex ? Theme.palette.text : Theme.palette.textSecondary
                    }
                }
            }
        }
    }
}
