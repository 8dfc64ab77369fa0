import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Security

// Two-factor sign-in: its status, the set-up with a QR code and a first code, and switching it off.
Item {
    id: screen
    objectName: "securityScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("security.title")

    readonly property color green: "#2FB67C"

    SecurityViewModel { id: vm; objectName: "securityViewModel" }
    readonly property var status: vm.status
    readonly property bool hasValue: status && status.hasData
    readonly property bool on: status ? status.enabled : false

    Connections {
        target: vm
        function onToastRequested(text, isError) { Kit.showToast(screen, text, isError) }
    }
    property var refreshDone: null
    Connections {
        target: screen.status
        function onStatusChanged() {
            if (screen.refreshDone && !screen.status.loading) {
                screen.refreshDone()
                screen.refreshDone = null
            }
        }
    }

    function askDisable() {
        if (!vm.canDisable)
            return
        Kit.confirmDestructive(screen, Tr.t("security.disable"), Tr.t("security.disable_confirm_title"),
                               Tr.t("security.disable_confirm_body")).then(ok => {
            if (ok === true)
                vm.disableTotp()
        })
    }

    PageScaffold {
        anchors.fill: parent
        title: Tr.t("security.title")
        leading: BackButton { objectName: "securityBack"; action: () => Navigator.pop() }
        // The pull-to-refresh indicator stays until the status has come again.
        refresh: screen.hasValue ? () => new Promise(resolve => {
            screen.refreshDone = resolve
            vm.refreshTotpStatus()
        }) : null

        Item {
            objectName: "securityLoading"
            visible: !screen.hasValue && screen.status && screen.status.loading
            width: parent.width
            height: visible ? 160 : 0
            BusyIndicator { anchors.centerIn: parent; running: parent.visible; Accessible.name: Tr.t("common.loading") }
        }
        StateMessage {
            objectName: "securityError"
            visible: !screen.hasValue && screen.status && screen.status.status === HolderStatus.error
            width: parent.width
            height: visible ? implicitHeight : 0
            icon: "cloud_off"
            title: vm.statusErrorText
            actionLabel: Tr.t("common.retry")
            action: () => vm.refreshTotpStatus()
        }

        NarrowPageBody {
            visible: screen.hasValue
            // Status.
            Column {
                width: parent.width
                spacing: 8
                SectionCard {
                    width: parent.width
                    ListRow {
                        objectName: "securityStatus"
                        icon: screen.on ? "verified_user" : "shield"
                        tileColor: screen.on ? screen.green : Theme.palette.textSecondary
                        title: Tr.t("security.status")
                        value: Tr.t(screen.on ? "security.on" : "security.off")
                        chevron: false
                        // A status, not a control: shown at full strength without an action.
                        opacity: 1
                        Accessible.role: Accessible.StaticText
                    }
                }
                KitText {
                    width: parent.width
                    leftPadding: 16; rightPadding: 16
                    text: Tr.t("security.body")
                    step: 11
                    color: Theme.palette.textSecondary
                }
            }
            Item { width: 1; height: 24; visible: notice.visible }
            GlassPanel {
                id: notice
                objectName: "securityEnabledNotice"
                visible: screen.on && vm.justEnabled
                width: parent.width
                height: visible ? noticeRow.implicitHeight + 32 : 0
                radius: 24
                tint: screen.green
                tintOpacity: 0.14
                Accessible.role: Accessible.AlertMessage
                Accessible.name: Tr.t("security.enabled")
                Row {
                    id: noticeRow
                    x: 16; y: 16
                    width: parent.width - 32
                    spacing: 12
                    Icon { name: "check_circle"; size: 28; color: screen.green }
                    Column {
                        width: parent.width - 40
                        spacing: 2
                        KitText { width: parent.width; text: Tr.t("security.enabled"); font.weight: 600 }
                        KitText { width: parent.width; text: Tr.t("security.enabled_body"); step: 11; color: Theme.palette.textSecondary }
                    }
                }
            }
            Item { width: 1; height: 24 }

            // Off, nothing pending: the password starts the set-up.
            Column {
                objectName: "securityStart"
                visible: !screen.on && !vm.pending
                width: parent.width
                spacing: 16
                GlassTextField {
                    id: startPassword
                    objectName: "securityStartPassword"
                    width: parent.width
                    label: Tr.t("security.password_to_start")
                    icon: "lock"
                    obscure: true
                    readOnly: vm.busy
                    onEdited: t => vm.password = t
                    onSubmitted: vm.startTotpSetup()
                    Connections { target: vm; function onPasswordChanged() { if (startPassword.text !== vm.password) startPassword.text = vm.password } }
                }
                GlassButton {
                    objectName: "securityStartButton"
                    text: Tr.t("security.start")
                    icon: "shield"
                    busy: vm.busy
                    enabled: vm.canStart
                    action: () => vm.startTotpSetup()
                }
            }

            // Pending set-up: scan, then the first code.
            GlassPanel {
                objectName: "securitySetupSteps"
                visible: !screen.on && vm.pending
                width: parent.width
                height: visible ? steps.implicitHeight + 48 : 0
                radius: 24
                raised: true
                Column {
                    id: steps
                    x: 24; y: 24
                    width: parent.width - 48
                    StepHeading { number: 1; text: Tr.t("security.step_scan") }
                    Item { width: 1; height: 16 }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 224; height: 224; radius: 18
                        color: "#ffffff"
                        QrCodeItem {
                            objectName: "securityQr"
                            x: 12; y: 12; width: 200; height: 200
                            text: vm.otpauthUrl
                            Accessible.role: Accessible.Graphic
                            Accessible.name: Tr.t("security.qr_alt")
                        }
                    }
                    Item { width: 1; height: 16 }
                    GlassButton {
                        objectName: "securityOpenApp"
                        anchors.horizontalCenter: parent.horizontalCenter
                        variant: GlassButton.Glass
                        text: Tr.t("security.open_app")
                        icon: "open_in_new"
                        action: () => vm.openAuthenticatorApp()
                    }
                    Item { width: 1; height: 16 }
                    KitText { width: parent.width; text: Tr.t("security.manual"); color: Theme.palette.textSecondary }
                    Item { width: 1; height: 8 }
                    Item {
                        width: parent.width
                        height: Math.max(secretText.implicitHeight, 48)
                        // The key reads left to right in every language, its copy button after it.
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        TextEdit {
                            id: secretText
                            objectName: "securitySecret"
                            anchors.left: parent.left
                            anchors.right: copy.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: vm.groupedSecret
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAnywhere
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.letterSpacing: 1.5
                            color: Theme.palette.text
                            horizontalAlignment: TextEdit.AlignLeft
                            Accessible.role: Accessible.StaticText
                            Accessible.name: Tr.t("security.secret_label")
                            Accessible.description: vm.secret
                        }
                        IconSquareButton {
                            id: copy
                            objectName: "securityCopySecret"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "content_copy"
                            tooltip: Tr.t("security.copy_secret")
                            action: () => vm.copyTotpSecret()
                        }
                    }
                    Item { width: 1; height: 24 }
                    StepHeading { number: 2; text: Tr.t("security.step_code") }
                    Item { width: 1; height: 12 }
                    OneTimeCodeField {
                        id: setupCode
                        objectName: "securitySetupCode"
                        width: parent.width
                        input.readOnly: vm.busy
                        onEdited: t => vm.setupCode = t
                        Connections { target: vm; function onSetupCodeChanged() { if (setupCode.text !== vm.setupCode) setupCode.text = vm.setupCode } }
                    }
                    Item { width: 1; height: 24 }
                    GlassButton {
                        objectName: "securityEnable"
                        expand: true
                        width: parent.width
                        text: Tr.t("security.enable")
                        icon: "verified_user"
                        busy: vm.busy
                        enabled: vm.canEnable
                        action: () => vm.enableTotp()
                    }
                    Item { width: 1; height: 8 }
                    GlassButton {
                        objectName: "securityCancel"
                        expand: true
                        width: parent.width
                        variant: GlassButton.Ghost
                        text: Tr.t("security.cancel")
                        enabled: !vm.busy
                        action: () => vm.cancelTotpSetup()
                    }
                }
            }

            // On: switching it off needs the password and a current code.
            GlassPanel {
                objectName: "securityDisableCard"
                visible: screen.on
                width: parent.width
                height: visible ? off.implicitHeight + 48 : 0
                radius: 24
                raised: true
                Column {
                    id: off
                    x: 24; y: 24
                    width: parent.width - 48
                    KitText { width: parent.width; text: Tr.t("security.disable_title"); step: 6; font.weight: 600 }
                    Item { width: 1; height: 4 }
                    KitText { width: parent.width; text: Tr.t("security.disable_body"); color: Theme.palette.textSecondary }
                    Item { width: 1; height: 16 }
                    GlassTextField {
                        id: offPassword
                        objectName: "securityDisablePassword"
                        width: parent.width
                        label: Tr.t("security.password_to_disable")
                        icon: "lock"
                        obscure: true
                        readOnly: vm.busy
                        onEdited: t => vm.password = t
                        Connections { target: vm; function onPasswordChanged() { if (offPassword.text !== vm.password) offPassword.text = vm.password } }
                    }
                    Item { width: 1; height: 12 }
                    KitText { width: parent.width; text: Tr.t("security.code_to_disable"); color: Theme.palette.textSecondary }
                    Item { width: 1; height: 8 }
                    OneTimeCodeField {
                        id: offCode
                        objectName: "securityDisableCode"
                        width: parent.width
                        accessibleLabel: Tr.t("security.code_to_disable")
                        input.readOnly: vm.busy
                        onEdited: t => vm.disableCode = t
                        Connections { target: vm; function onDisableCodeChanged() { if (offCode.text !== vm.disableCode) offCode.text = vm.disableCode } }
                    }
                    Item { width: 1; height: 16 }
                    GlassButton {
                        objectName: "securityDisable"
                        expand: true
                        width: parent.width
                        variant: GlassButton.Danger
                        text: Tr.t("security.disable")
                        icon: "remove_moderator"
                        busy: vm.busy
                        enabled: vm.canDisable
                        action: () => screen.askDisable()
                    }
                }
            }

            Item { width: 1; height: 16; visible: errorBox.visible }
            FormErrorBox {
                id: errorBox
                objectName: "securityFormError"
                visible: vm.errorText !== ""
                text: vm.errorText
            }
            Item { width: 1; height: 24 }
        }
    }
}
