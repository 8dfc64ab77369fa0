import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.App

// A new password: forced on first sign-in or after expiry, or chosen by a signed-in user. The
// first field has the focus when the page opens.
FocusScope {
    id: screen
    objectName: "changePasswordScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("auth.change.title")

    ChangePasswordViewModel { id: vm; objectName: "changePasswordViewModel" }

    SignInFrame {
        id: frame
        anchors.fill: parent
        maxWidth: 440

        Item {
            width: parent.width
            height: vm.forced ? back.height : 0
            BackButton { id: back; objectName: "changeBack"; anchors.left: parent.left; visible: vm.forced; action: vm.busy ? null : () => vm.back() }
        }
        Item { width: 1; height: vm.forced ? 16 : 0 }
        KitText { width: parent.width; step: 4; font.weight: Font.Bold; text: Tr.t("auth.change.title") }
        Item { width: 1; height: 8 }
        KitText {
            objectName: "changeSubtitle"
            width: parent.width
            step: 10
            color: Theme.palette.textSecondary
            text: vm.expired ? Tr.t("auth.change.reason_expired") : Tr.t("auth.change.reason_first")
        }
        Item { width: 1; height: 24 }

        GlassPanel {
            width: parent.width
            height: form.implicitHeight + 48
            radius: 32
            padding: 24
            strong: true
            raised: true
            OnGlassScope {
            anchors.fill: parent
            onGlass: true
            Column {
                id: form
                anchors.fill: parent
                GlassTextField {
                    objectName: "currentPasswordField"
                    width: parent.width
                    icon: "key"
                    obscure: true
                    label: vm.firstLogin ? Tr.t("auth.change.temporary") : Tr.t("auth.change.current")
                    text: vm.current
                    readOnly: vm.busy
                    input.focus: true
                    onEdited: t => vm.current = t
                }
                Item { width: 1; height: 12 }
                GlassTextField {
                    objectName: "newPasswordField"
                    width: parent.width
                    icon: "lock"
                    obscure: true
                    label: Tr.t("auth.change.new")
                    text: vm.next
                    readOnly: vm.busy
                    onEdited: t => vm.next = t
                }
                Item { width: 1; height: 12 }
                GlassTextField {
                    objectName: "repeatPasswordField"
                    width: parent.width
                    icon: "lock_reset"
                    obscure: true
                    label: Tr.t("auth.change.repeat")
                    text: vm.repeat
                    readOnly: vm.busy
                    onEdited: t => vm.repeat = t
                    onSubmitted: if (vm.canSubmit) vm.submit()
                }
                Item { width: 1; height: 12 }
                Column {
                    width: parent.width
                    spacing: 6
                    RuleRow { objectName: "ruleLength"; width: parent.width; met: vm.lengthRule; text: Tr.t("auth.change.rule_length") }
                    RuleRow { objectName: "ruleEmail"; width: parent.width; met: vm.emailRule; text: Tr.t("auth.change.rule_email") }
                    RuleRow { objectName: "ruleMatch"; width: parent.width; met: vm.matchRule; text: Tr.t("auth.change.rule_match") }
                }
                Item { width: 1; height: vm.errorText !== "" ? 16 : 0 }
                KitText {
                    objectName: "changeError"
                    visible: vm.errorText !== ""
                    width: parent.width
                    step: 11
                    color: Theme.errorOnSurfaces
                    text: vm.errorText
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Item { width: 1; height: 24 }
                GlassButton {
                    objectName: "changeSubmit"
                    width: parent.width
                    expand: true
                    large: true
                    icon: "check"
                    busy: vm.busy
                    text: Tr.t("auth.change.submit")
                    action: vm.canSubmit ? () => vm.submit() : null
                }
                Item { width: 1; height: 12 }
                KitText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    step: 12
                    color: Theme.palette.textSecondary
                    text: Tr.t("auth.change.others_out")
                }
            }
            }
        }
    }
}
