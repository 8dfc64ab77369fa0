import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.App

// The six-digit code of two-step sign-in; the sixth digit submits it. The page is a focus
// scope whose focus is the code field, so the code can be typed as soon as the page shows.
FocusScope {
    id: screen
    objectName: "totpScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("auth.totp.title")

    TotpViewModel { id: vm; objectName: "totpViewModel" }

    SignInFrame {
        id: frame
        anchors.fill: parent
        maxWidth: 440

        Item {
            width: parent.width
            height: back.height
            BackButton { id: back; objectName: "totpBack"; anchors.left: parent.left; action: vm.busy ? null : () => vm.back() }
        }
        Item { width: 1; height: 16 }
        KitText { width: parent.width; step: 4; font.weight: Font.Bold; text: Tr.t("auth.totp.title") }
        Item { width: 1; height: 8 }
        KitText { width: parent.width; step: 10; color: Theme.palette.textSecondary; text: Tr.t("auth.totp.body") }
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
                    id: codeField
                    objectName: "totpCodeField"
                    width: parent.width
                    label: Tr.t("auth.totp.code")
                    hint: "••••••"
                    icon: "pin"
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: vm.code
                    readOnly: vm.busy
                    input.horizontalAlignment: TextInput.AlignHCenter
                    input.font.letterSpacing: 10
                    input.focus: true
                    input.maximumLength: 64 // a pasted text is reduced to its digits
                    onEdited: t => { vm.code = t; if (input.text !== vm.code) input.text = vm.code }
                }
                Item { width: 1; height: vm.errorText !== "" ? 12 : 0 }
                KitText {
                    objectName: "totpError"
                    visible: vm.errorText !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    step: 11
                    color: Theme.errorOnSurfaces
                    text: vm.errorText
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Item { width: 1; height: 24 }
                GlassButton {
                    objectName: "totpSubmit"
                    width: parent.width
                    expand: true
                    large: true
                    icon: "verified_user"
                    busy: vm.busy
                    text: Tr.t("auth.totp.verify")
                    action: vm.canSubmit ? () => vm.submit() : null
                }
            }
            }
        }
        Item { width: 1; height: 16 }
        KitText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            step: 12
            color: Theme.palette.textSecondary
            text: Tr.t("auth.totp.lost")
        }
    }
}
