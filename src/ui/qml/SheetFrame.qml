import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui

// The common frame of dialogs and bottom sheets: handle, title, close button and a scrolling body
// that closes the sheet when pulled down past 72 at its top.
Item {
    id: frame
    property bool showHandle: false
    property string title
    property Component content
    property var contentProps: ({})
    property var sheet: null
    property real maxHeight: 600
    property alias body: body
    property alias loadedContent: loader.item
    property bool closedByDrag: false
    implicitHeight: Math.min(maxHeight, header.implicitHeight + loader.implicitHeight + 32)
    implicitWidth: 480

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 12
        topPadding: 12
        bottomPadding: 8
        spacing: 8
        Rectangle {
            visible: frame.showHandle
            objectName: "sheetHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 5; radius: 3
            color: Theme.alpha(Theme.palette.textTertiary, 0.4 * Theme.palette.textTertiary.a)
        }
        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, closeButton.height)
            KitText {
                id: titleText
                objectName: "sheetTitle"
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: frame.title
                step: 6
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconSquareButton {
                id: closeButton
                objectName: "sheetClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                icon: "close"
                iconColor: Theme.palette.textSecondary
                background: Theme.alpha(Theme.palette.text, 0.06)
                tooltip: Tr.t("common.close")
                action: frame.sheet && frame.sheet.locked ? null : () => { if (frame.sheet) frame.sheet.done(undefined) }
            }
        }
    }

    Flickable {
        id: body
        objectName: "sheetBody"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: loader.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        // Always vertical: content that fits would otherwise give no drag, and no pull to close.
        flickableDirection: Flickable.VerticalFlick
        // Pulling the top of the body down by more than 72 closes the sheet, once.
        onContentYChanged: {
            if (dragging && contentY < -72 && !frame.closedByDrag && frame.sheet && !frame.sheet.locked) {
                frame.closedByDrag = true
                frame.sheet.done(undefined)
            }
        }
        Loader {
            id: loader
            x: 24; y: 8
            width: body.width - 48
            sourceComponent: frame.content
            onLoaded: {
                for (const key in frame.contentProps)
                    item[key] = frame.contentProps[key]
                if (item.hasOwnProperty("sheet"))
                    item.sheet = frame.sheet
            }
        }
        ScrollIndicator.vertical: ScrollIndicator {}
    }
}
