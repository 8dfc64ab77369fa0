import QtQuick
import Pelvo.Core
import Pelvo.Ui

// A caption over a rounded box with a value and its copy button.
Column {
    id: row
    property string caption
    property string value
    property bool secret: false
    property bool monospace: false
    property var copy: null
    width: parent ? parent.width : 300
    spacing: 6
    KitText { width: parent.width; text: row.caption; step: 12; font.weight: 600; color: Theme.palette.textSecondary }
    Rectangle {
        width: parent.width
        height: Math.max(52, valueHolder.height + 20)
        radius: 14
        color: Theme.alpha(Theme.palette.text, 0.05)
        border.width: 1
        border.color: Theme.palette.divider
        Item {
            id: valueHolder
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.right: copyButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: row.secret ? secretText.implicitHeight : plainText.implicitHeight
            // The password is not selectable: a selection would put it in the primary selection,
            // which no one clears.
            KitText {
                id: secretText
                objectName: "copyRowSecret"
                visible: row.secret
                width: parent.width
                text: row.value
                font.family: "monospace, Menlo, Courier New"
                font.pixelSize: 22
                font.weight: 600
                font.letterSpacing: 0.5
                wrapMode: Text.WrapAnywhere
                LayoutMirroring.enabled: false
                horizontalAlignment: Text.AlignLeft
                Accessible.role: Accessible.StaticText
                Accessible.name: row.caption
            }
            TextEdit {
                id: plainText
                objectName: "copyRowValue"
                visible: !row.secret
                width: parent.width
                text: row.value
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.WrapAnywhere
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Theme.palette.text
                selectionColor: Theme.alpha(Theme.palette.accent, 0.25)
                selectedTextColor: Theme.palette.text
                LayoutMirroring.enabled: false
                horizontalAlignment: TextEdit.AlignLeft
                activeFocusOnTab: false
                Accessible.role: Accessible.StaticText
                Accessible.name: row.caption + ", " + row.value
            }
        }
        IconSquareButton {
            id: copyButton
            objectName: row.objectName + "Copy"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            size: 40
            icon: "content_copy"
            background: "transparent"
            tooltip: Tr.t("staff.copy_field", { field: row.caption })
            action: typeof row.copy === "function" ? row.copy : null
        }
    }
}
