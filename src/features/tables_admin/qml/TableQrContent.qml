import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.TablesAdmin

// The QR dialog's body: the code, the link, copy, export, open and a new token.
Column {
    id: content
    property var admin: null
    property var table: ({})
    property var sheet: null

    objectName: "tableQrContent"
    width: parent ? parent.width : 320
    spacing: 12

    TableQrViewModel {
        id: qr
        objectName: "tableQrModel"
        admin: content.admin
        tableId: content.table.id || ""
        tableName: content.table.name || ""
        qrCode: content.table.qrCode || ""
        onToast: (message, isError) => Kit.showToast(content, message, isError)
    }

    Rectangle {
        objectName: "tableQrBox"
        visible: qr.linkValid
        anchors.horizontalCenter: parent.horizontalCenter
        width: 220 + 24; height: 220 + 24
        radius: 18
        color: "#ffffff"
        QrCodeItem {
            objectName: "tableQrImage"
            anchors.centerIn: parent
            width: 220; height: 220
            text: qr.link
            Accessible.role: Accessible.Graphic
            Accessible.name: Tr.t("tables_admin.qr_alt", { name: qr.tableName })
        }
    }
    KitText {
        objectName: "tableQrNoToken"
        visible: !qr.hasToken
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        color: Theme.palette.textSecondary
        text: Tr.t("tables_admin.no_token")
    }
    KitText {
        objectName: "tableQrHint"
        visible: qr.linkValid
        width: parent.width
        step: 12
        horizontalAlignment: Text.AlignHCenter
        color: Theme.palette.textSecondary
        text: Tr.t("tables_admin.qr_hint")
    }
    TextEdit {
        objectName: "tableQrLink"
        visible: qr.linkValid
        width: parent.width
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        horizontalAlignment: TextEdit.AlignHCenter
        color: Theme.palette.text
        font.family: Theme.fontFamily
        text: qr.link
        Accessible.role: Accessible.StaticText
        Accessible.name: qr.link
    }
    GlassButton {
        objectName: "tableQrCopy"
        visible: qr.linkValid
        width: parent.width
        expand: true
        icon: "content_copy"
        text: Tr.t("tables_admin.copy_link")
        Accessible.name: text
        Accessible.role: Accessible.Button
        action: () => qr.copyLink()
    }
    GlassButton {
        id: exportButton
        objectName: "tableQrExport"
        visible: qr.linkValid
        width: parent.width
        expand: true
        variant: GlassButton.Glass
        icon: "share"
        text: Tr.t("tables_admin.share_png")
        enabled: !qr.busy
        Accessible.name: text
        Accessible.role: Accessible.Button
        action: () => {
            const p = exportButton.mapToGlobal(0, 0)
            qr.exportPng(Qt.rect(p.x, p.y, exportButton.width, exportButton.height))
        }
    }
    GlassButton {
        objectName: "tableQrOpen"
        visible: qr.linkValid
        width: parent.width
        expand: true
        variant: GlassButton.Glass
        icon: "open_in_new"
        text: Tr.t("tables_admin.open_link")
        Accessible.name: text
        Accessible.role: Accessible.Button
        action: () => qr.openLink()
    }
    GlassButton {
        objectName: "tableQrRotate"
        width: parent.width
        expand: true
        variant: GlassButton.Ghost
        icon: "refresh"
        text: Tr.t("tables_admin.rotate")
        enabled: !qr.busy
        Accessible.name: text
        Accessible.role: Accessible.Button
        action: () => {
            Kit.confirmDestructive(content, Tr.t("tables_admin.rotate"), Tr.t("tables_admin.rotate_title"),
                                   Tr.t("tables_admin.rotate_body", { name: qr.tableName }))
                .then(ok => { if (ok) qr.rotate() })
        }
    }
    Component.onCompleted: {
        if (qr.hasToken && !qr.linkValid)
            Kit.showToast(content, Tr.t("tables_admin.link_invalid"), true)
    }
}
