import QtQuick
import Pelvo.Core
import Pelvo.App
import Pelvo.Ui

// One announcement of the service: level icon and colour, title, body and, when allowed, a close.
GlassPanel {
    id: card
    objectName: "announcementBanner"
    property NoticeCenter center: null
    // { id, level, title, body, dismissible }; Qt 6.4 reaches namespace enums through .Value
    property var announcement: ({})
    readonly property string announcementId: announcement.id !== undefined ? announcement.id : ""
    readonly property int level: announcement.level !== undefined ? announcement.level : AnnouncementLevel.Value.info
    readonly property color levelColor: level === AnnouncementLevel.Value.critical ? "#E5484D"
                                        : level === AnnouncementLevel.Value.warning ? "#F2A93B" : "#3E7BFA"
    readonly property string levelIcon: level === AnnouncementLevel.Value.critical ? "error_outline"
                                        : level === AnnouncementLevel.Value.warning ? "warning_amber" : "info_outline"

    radius: 24
    strong: true
    tint: levelColor
    tintOpacity: 0.14
    raised: true
    blur: false
    implicitHeight: body.implicitHeight + 16
    Accessible.role: Accessible.AlertMessage
    Accessible.name: titleText.text

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.topMargin: 8
        anchors.rightMargin: 4
        anchors.bottomMargin: 8
        implicitHeight: Math.max(icon.y + icon.height, texts.implicitHeight, close.visible ? close.height : 0)

        Icon {
            id: icon
            objectName: "announcementLevelIcon"
            anchors.left: parent.left
            y: 2
            name: card.levelIcon
            size: 22
            color: card.levelColor
        }
        Column {
            id: texts
            // Anchored, not placed by x, so that a right-to-left layout mirrors it.
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: close.visible ? close.width : 0
            spacing: 0
            KitText {
                id: titleText
                objectName: "announcementTitle"
                width: parent.width
                step: 6
                font.weight: 600
                color: Theme.palette.text
                text: card.announcement.title !== undefined ? card.announcement.title : ""
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KitText {
                objectName: "announcementBody"
                visible: text !== ""
                width: parent.width
                step: 11
                color: Theme.palette.textSecondary
                text: card.announcement.body !== undefined ? card.announcement.body : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        IconSquareButton {
            id: close
            objectName: "announcementDismissButton"
            anchors.right: parent.right
            visible: card.announcement.dismissible === true
            size: 48
            icon: "close"
            tooltip: Tr.t("remote.dismiss")
            background: "transparent"
            action: () => { if (card.center) card.center.dismissAnnouncement(card.announcementId) }
        }
    }
}
