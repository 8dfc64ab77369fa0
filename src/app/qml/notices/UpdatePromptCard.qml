import QtQuick
import Pelvo.Core
import Pelvo.App
import Pelvo.Ui

// The dismissible offer of a recommended update, above the content.
GlassPanel {
    id: card
    objectName: "updatePromptCard"
    property NoticeCenter center: null
    readonly property var update: center ? center.update : ({})
    readonly property string detail: update.notes ? update.notes : (update.message ? update.message : "")

    radius: 24
    strong: true
    tint: "#3E7BFA"
    tintOpacity: 0.14
    raised: true
    blur: false
    implicitHeight: body.implicitHeight + 16
    Accessible.role: Accessible.AlertMessage
    Accessible.name: titleText.text

    UpdateAction { id: action }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.topMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 8
        implicitHeight: Math.max(icon.y + icon.height, column.implicitHeight)

        Icon {
            id: icon
            anchors.left: parent.left
            y: 2
            name: "system_update"
            size: 22
            color: "#3E7BFA"
        }
        Column {
            id: column
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            spacing: 0
            KitText {
                id: titleText
                objectName: "updatePromptTitle"
                width: parent.width
                step: 6
                font.weight: 600
                color: Theme.palette.text
                text: Tr.t("remote.update_available", { version: card.update.latest ? card.update.latest : "" })
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KitText {
                objectName: "updatePromptNotes"
                visible: card.detail !== ""
                width: parent.width
                step: 11
                color: Theme.palette.textSecondary
                maximumLineCount: 4
                text: card.detail
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            UpdateRouteHint {
                width: parent.width
                alignment: Text.AlignLeft
                browserRoute: card.center ? card.center.updateLinkAvailable : false
                failed: action.failed
            }
            Item { width: 1; height: 8 }
            // Right to left: the first child sits at the end; each button keeps 4 on its leading
            // side so buttons stand 8 apart and wrapped lines 4.
            Flow {
                objectName: "updatePromptButtons"
                width: parent.width
                layoutDirection: Qt.RightToLeft
                spacing: 4
                Item {
                    width: updateButton.width + 4
                    height: updateButton.height
                    GlassButton {
                        id: updateButton
                        objectName: "updatePromptUpdateButton"
                        anchors.right: parent.right
                        variant: GlassButton.Primary
                        icon: "open_in_new"
                        text: Tr.t("remote.update_action")
                        action: card.center && card.center.updateLinkAvailable && !action.busy
                                ? () => action.run(card.center) : null
                    }
                }
                Item {
                    width: laterButton.width + 4
                    height: laterButton.height
                    GlassButton {
                        id: laterButton
                        objectName: "updatePromptLaterButton"
                        anchors.right: parent.right
                        variant: GlassButton.Glass
                        text: Tr.t("remote.later")
                        action: () => { if (card.center) card.center.snoozeUpdate() }
                    }
                }
            }
        }
    }
}
