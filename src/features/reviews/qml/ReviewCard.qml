pragma ComponentBehavior: Bound
import QtQuick
import Pelvo.Core
import Pelvo.Ui

// One guest review: who wrote about what and when, the stars, the text, the venue's answer and
// the actions on it.
GlassPanel {
    id: card
    property string reviewId
    property string subject
    property string author
    property string details
    property int rating
    property string comment
    property bool hasReply
    property string replyText
    property string replyHeader
    property bool hidden
    property bool isNew
    property bool venue
    property string imageUrl
    property string label
    property var replyAction: null
    property var removeReplyAction: null
    property var toggleHiddenAction: null

    objectName: "reviewCard_" + reviewId
    radius: 24
    padding: 0
    implicitHeight: body.implicitHeight + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: label

    Rectangle {
        objectName: "reviewNewBorder"
        anchors.fill: parent
        radius: 24
        color: "transparent"
        border.width: 1.5
        border.color: card.isNew ? Theme.alpha(Theme.palette.accentFilled, 0.7) : "transparent"
        Behavior on border.color { ColorAnimation { duration: 400 } }
    }

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10

        Row {
            width: parent.width
            spacing: 12
            ReviewAvatar { venue: card.venue; imageUrl: card.imageUrl }
            Column {
                width: parent.width - 52
                spacing: 2
                KitText {
                    objectName: "reviewSubject"
                    width: parent.width
                    step: 9
                    font.weight: Font.DemiBold
                    text: card.subject
                }
                Row {
                    width: parent.width
                    KitText {
                        id: authorText
                        objectName: "reviewAuthor"
                        step: 11
                        font.weight: Font.DemiBold
                        color: Theme.palette.textSecondary
                        wrapMode: Text.NoWrap
                        width: Math.min(implicitWidth, parent.width * 0.6)
                        text: card.author
                    }
                    KitText {
                        objectName: "reviewDetails"
                        step: 11
                        color: Theme.palette.textSecondary
                        wrapMode: Text.NoWrap
                        width: Math.min(implicitWidth, parent.width - authorText.width)
                        text: card.details
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 4
                    visible: card.isNew || card.hidden
                    topPadding: 4
                    ReviewBadge {
                        objectName: "reviewNewBadge"
                        visible: card.isNew
                        text: Tr.t("reviews.new_badge")
                        icon: "fiber_new"
                        tone: Theme.palette.accentFilled
                    }
                    ReviewBadge {
                        objectName: "reviewHiddenBadge"
                        visible: card.hidden
                        text: Tr.t("reviews.hidden_badge")
                        icon: "visibility_off"
                        tone: Theme.palette.textSecondary
                    }
                }
            }
        }

        // A column places by x, which does not mirror.
        StarRating { x: LayoutMirroring.enabled ? parent.width - width : 0; value: card.rating; size: 18 }

        KitText {
            objectName: "reviewComment"
            visible: card.comment !== ""
            width: parent.width
            step: 10
            text: card.comment
        }

        Rectangle {
            objectName: "reviewReplyBlock"
            visible: card.hasReply
            width: parent.width
            height: replyColumn.implicitHeight + 24
            radius: 18
            color: Theme.alpha(Theme.palette.text, 0.05)
            clip: true
            Rectangle {
                width: 3
                height: parent.height
                x: LayoutMirroring.enabled ? parent.width - 3 : 0
                color: Theme.palette.accentFilled
            }
            Column {
                id: replyColumn
                // Clear of the actions, which are anchored and change sides with the layout.
                x: LayoutMirroring.enabled ? 16 + actions.width : 16
                y: 12
                width: parent.width - 32 - actions.width
                spacing: 4
                KitText {
                    objectName: "reviewReplyHeader"
                    width: parent.width
                    step: 11
                    font.weight: Font.DemiBold
                    color: Theme.palette.textSecondary
                    text: card.replyHeader
                }
                KitText {
                    objectName: "reviewReplyText"
                    width: parent.width
                    step: 10
                    text: card.replyText
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 4
                y: 4
                IconSquareButton {
                    objectName: "reviewEditReply"
                    icon: "edit"
                    size: 40
                    tooltip: Tr.t("reviews.edit_reply")
                    Accessible.role: Accessible.Button
                    Accessible.name: tooltip
                    action: () => { if (card.replyAction) card.replyAction() }
                }
                IconSquareButton {
                    objectName: "reviewRemoveReply"
                    icon: "delete_outline"
                    size: 40
                    iconColor: Theme.ensureContrast("#E5484D", Theme.surfaceColor, 4.5)
                    tooltip: Tr.t("reviews.remove_reply")
                    Accessible.role: Accessible.Button
                    Accessible.name: tooltip
                    action: () => { if (card.removeReplyAction) card.removeReplyAction() }
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 8
            GlassButton {
                objectName: "reviewReply"
                visible: !card.hasReply
                variant: GlassButton.Glass
                icon: "reply"
                text: Tr.t("reviews.reply")
                Accessible.role: Accessible.Button
                Accessible.name: text
                action: () => { if (card.replyAction) card.replyAction() }
            }
            GlassButton {
                objectName: "reviewToggleHidden"
                variant: GlassButton.Glass
                icon: card.hidden ? "visibility" : "visibility_off"
                text: Tr.t(card.hidden ? "reviews.show" : "reviews.hide")
                Accessible.role: Accessible.Button
                Accessible.name: text
                action: () => { if (card.toggleHiddenAction) card.toggleHiddenAction() }
            }
        }
    }
}
