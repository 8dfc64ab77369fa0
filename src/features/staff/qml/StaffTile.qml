import QtQuick
import Pelvo.Ui
import Pelvo.Staff

// One member in the list: avatar, name, e-mail, role and status chips, branches, chevron.
PressableSurface {
    id: tile
    property var member: ({})
    objectName: "staffTile_" + (member.id || "")
    label: member.accessibleName || ""
    radius: 20
    pressedScale: 0.99
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(72, body.implicitHeight + 24)

    StaffAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        diameter: 40
        initials: tile.member.initials || ""
        role: tile.member.role || 0
    }
    Column {
        id: body
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        KitText {
            objectName: "staffTileTitle"
            width: parent.width
            text: tile.member.title || ""
            font.weight: 600
            wrapMode: Text.NoWrap
            maximumLineCount: 1
        }
        KitText {
            width: parent.width
            text: tile.member.email || ""
            step: 11
            color: Theme.palette.textSecondary
            wrapMode: Text.NoWrap
            maximumLineCount: 1
        }
        Flow {
            width: parent.width
            spacing: 6
            topPadding: 4
            StatusPill {
                id: roleChip
                objectName: "staffRoleChip"
                text: tile.member.roleLabel || ""
                tone: StaffServices.roleColor(tile.member.role || 0, Theme.palette.textSecondary)
            }
            KitText {
                visible: (tile.member.permCount || "") !== ""
                height: roleChip.height
                verticalAlignment: Text.AlignVCenter
                text: tile.member.permCount || ""
                step: 12
                color: Theme.palette.textSecondary
                wrapMode: Text.NoWrap
            }
            StatusPill {
                objectName: "staffStatusChip"
                visible: tile.member.showStatus === true
                text: tile.member.status || ""
                tone: tile.member.statusColor || Theme.palette.textSecondary
            }
            KitText {
                objectName: "staffBranches"
                height: roleChip.height
                verticalAlignment: Text.AlignVCenter
                text: tile.member.branches || ""
                step: 12
                color: Theme.palette.textSecondary
                wrapMode: Text.NoWrap
            }
        }
    }
    Icon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: tile.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
        size: 22
        color: Theme.palette.textSecondary
        opacity: 0.6
    }
}
