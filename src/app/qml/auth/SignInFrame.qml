import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// The shared layout of the sign-in screens: a scrolling column centred and limited in width.
Item {
    id: frame
    property real maxWidth: 440
    default property alias content: column.data
    property alias topRight: corner.data

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.y + column.implicitHeight + 24)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: Math.min(frame.maxWidth, flick.width - 48)
            x: (flick.width - width) / 2
            // Starts below the corner's button, which would otherwise cover the top of a narrow form.
            y: Math.max(corner.height > 0 ? corner.height + 24 : 24, (flick.height - implicitHeight) / 2)
            spacing: 0
        }
    }
    Item {
        id: corner
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        width: childrenRect.width
        height: childrenRect.height
    }

    function pickLanguage() {
        const translator = AppContainer.translator
        Kit.showOptionSheet(frame, Tr.t("common.language"), translator.languageOptions(), translator.language)
            .then(value => {
                if (value !== undefined && frame.visible)
                    translator.setLanguage(value)
            })
    }
}
