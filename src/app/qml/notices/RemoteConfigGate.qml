import QtQuick
import Pelvo.Core
import Pelvo.App
import Pelvo.Ui

// Wraps the routed pages: the forced-update page while an update is required, the maintenance
// page while the service is down, otherwise the pages with the update prompt and up to two
// announcements above them. The page stack stays alive underneath so the router keeps its pages.
Item {
    id: gate
    objectName: "remoteConfigGate"
    property NoticeCenter center: AppNotices.center
    default property alias content: contentArea.data
    readonly property int mode: center ? center.mode : NoticeCenter.Content
    readonly property bool showsContent: mode === NoticeCenter.Content
    readonly property bool promptShown: showsContent && center !== null && center.promptVisible
    readonly property var cards: showsContent && center ? center.announcements : []
    readonly property bool hasNotices: promptShown || cards.length > 0

    Item {
        id: noticeArea
        objectName: "noticeArea"
        visible: gate.showsContent && gate.hasNotices
        width: parent.width
        height: visible ? noticeColumn.implicitHeight + 8 : 0

        Column {
            id: noticeColumn
            objectName: "noticeColumn"
            y: 8
            width: Math.min(720, noticeArea.width) - 24
            x: (noticeArea.width - width) / 2
            spacing: 8
            bottomPadding: 8

            Loader {
                objectName: "updatePromptLoader"
                active: gate.promptShown
                visible: active
                width: parent.width
                sourceComponent: UpdatePromptCard { center: gate.center }
            }
            Repeater {
                model: gate.cards
                AnnouncementBanner {
                    required property var modelData
                    width: noticeColumn.width
                    center: gate.center
                    announcement: modelData
                }
            }
        }
    }

    Item {
        id: contentArea
        objectName: "gateContent"
        visible: gate.showsContent
        y: noticeArea.height
        width: parent.width
        height: parent.height - y
        clip: gate.hasNotices
    }

    Loader {
        objectName: "gateFullPage"
        anchors.fill: parent
        active: !gate.showsContent
        sourceComponent: gate.mode === NoticeCenter.ForcedUpdate ? forced : maintenance
    }
    Component {
        id: forced
        ForcedUpdatePage { center: gate.center }
    }
    Component {
        id: maintenance
        MaintenancePage { message: gate.center ? gate.center.maintenanceMessage : "" }
    }
}
