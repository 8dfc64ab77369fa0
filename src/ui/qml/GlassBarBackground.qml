import QtQuick
import Qt5Compat.GraphicalEffects
import Pelvo.Ui

// The background of a glass bar: strong glass (or surface), blurred backdrop, bottom hairline.
Item {
    id: bar
    property Item backdrop: Backdrops.content
    readonly property int quality: Glass.panelQuality
    readonly property bool blurring: quality !== Glass.Solid && backdrop !== null && visible && opacity > 0
                                     && GraphicsInfo.api !== GraphicsInfo.Software && width > 0 && height > 0
    clip: true

    // Made the first time the bar blurs and kept, hidden, while it does not: a bar that fades out
    // at the top of a page and in again at the first scroll would otherwise make and drop its
    // whole blur each time, and each time drop a frame.
    property bool blurMade: false
    onBlurringChanged: if (blurring) blurMade = true
    Component.onCompleted: if (blurring) blurMade = true
    Loader {
        objectName: "barBlur"
        anchors.fill: parent
        active: bar.blurMade && bar.quality !== Glass.Solid && GraphicsInfo.api !== GraphicsInfo.Software
        visible: bar.blurring
        sourceComponent: Item {
            BackdropTracker { id: tracker; target: bar; backdrop: bar.backdrop }
            ShaderEffectSource {
                id: behind
                anchors.fill: parent
                // Held only while shown: a source keeps the backdrop's whole tree marked as
                // drawn into a texture.
                sourceItem: bar.blurring ? bar.backdrop : null
                sourceRect: tracker.rect
                visible: false
            }
            FastBlur {
                anchors.fill: parent
                source: behind
                radius: bar.quality === Glass.Reduced ? 24 : 48
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: bar.quality === Glass.Solid ? Theme.palette.surface : Theme.palette.glassStrong
    }
    // Pinned over content: a veil of the surface so close that scrolled words no longer read
    // through, behind text of the bar's own.
    Rectangle {
        objectName: "barVeil"
        anchors.fill: parent
        color: Theme.alpha(Theme.surfaceColor, 0.9)
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: Theme.palette.divider
    }
}
