import QtQuick
import Pelvo.Core
import Pelvo.Ui
import Pelvo.App

// Company, e-mail and password. The next page follows from the session state. A focus scope
// whose focus is the first field to fill, so typing and Tab start there.
FocusScope {
    id: screen
    objectName: "loginScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("auth.login.title")

    LoginViewModel {
        id: vm
        objectName: "loginViewModel"
        // Set once, not bound: a binding would pull the focus back on every keystroke.
        Component.onCompleted: {
            initFromState()
            const first = editTenant ? tenantField : emailField
            first.input.focus = true
        }
    }

    SignInFrame {
        id: frame
        anchors.fill: parent
        maxWidth: 420

        topRight: LanguageButton { action: () => frame.pickLanguage() }

        // Held at the start edge: a column places its children by x, which does not mirror.
        Item {
            width: parent.width
            height: logo.height
            BrandMark { id: logo; objectName: "loginLogo"; anchors.left: parent.left; size: 56 }
        }
        Item { width: 1; height: 24 }
        KitText { objectName: "loginTitle"; width: parent.width; step: 4; font.weight: Font.Bold; text: Tr.t("auth.login.title") }
        Item { width: 1; height: 8 }
        KitText { width: parent.width; step: 10; color: Theme.palette.textSecondary; text: Tr.t("auth.login.subtitle") }
        Item { width: 1; height: 32 }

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
                spacing: 0

                Row {
                    objectName: "fixedTenant"
                    visible: !vm.editTenant
                    width: parent.width
                    height: visible ? 48 : 0
                    spacing: 10
                    Icon { anchors.verticalCenter: parent.verticalCenter; name: "storefront"; size: 20; color: Theme.palette.textSecondary }
                    KitText {
                        objectName: "fixedTenantText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 30 - changeTenant.width - 20
                        step: 10
                        font.weight: Font.DemiBold
                        text: vm.tenant
                        wrapMode: Text.NoWrap
                    }
                    GlassButton {
                        id: changeTenant
                        objectName: "changeTenantButton"
                        anchors.verticalCenter: parent.verticalCenter
                        variant: GlassButton.Ghost
                        text: Tr.t("auth.login.change_tenant")
                        action: vm.busy ? null : () => { vm.changeTenant(); tenantField.input.forceActiveFocus() }
                    }
                }
                GlassTextField {
                    id: tenantField
                    objectName: "tenantField"
                    visible: vm.editTenant
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    icon: "storefront"
                    label: Tr.t("auth.login.tenant")
                    text: vm.tenant
                    readOnly: vm.busy
                    onEdited: t => vm.tenant = t
                    onSubmitted: emailField.input.forceActiveFocus()
                }
                Item { width: 1; height: 12 }
                GlassTextField {
                    id: emailField
                    objectName: "emailField"
                    width: parent.width
                    icon: "alternate_email"
                    label: Tr.t("auth.login.email")
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    text: vm.email
                    readOnly: vm.busy
                    onEdited: t => vm.email = t
                    onSubmitted: passwordField.input.forceActiveFocus()
                }
                Item { width: 1; height: 12 }
                GlassTextField {
                    id: passwordField
                    objectName: "passwordField"
                    width: parent.width
                    icon: "lock"
                    label: Tr.t("auth.login.password")
                    obscure: vm.obscurePassword
                    text: vm.password
                    readOnly: vm.busy
                    onEdited: t => vm.password = t
                    onSubmitted: if (!vm.busy) vm.submit()
                    suffix: IconSquareButton {
                        objectName: "togglePasswordButton"
                        size: 36
                        icon: vm.obscurePassword ? "visibility" : "visibility_off"
                        tooltip: vm.obscurePassword ? Tr.t("auth.login.show") : Tr.t("auth.login.hide")
                        action: () => vm.toggleObscure()
                    }
                }
                Item { width: 1; height: vm.noticeText !== "" ? 16 : 0 }
                Row {
                    objectName: "loginNotice"
                    visible: vm.noticeText !== ""
                    width: parent.width
                    spacing: 8
                    Icon { name: "check_circle"; size: 20; color: Theme.successOnSurfaces }
                    KitText {
                        width: parent.width - 28
                        step: 11
                        color: Theme.successOnSurfaces
                        text: vm.noticeText
                    }
                }
                Item { width: 1; height: vm.errorText !== "" ? 16 : 0 }
                KitText {
                    objectName: "loginError"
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
                    objectName: "loginSubmit"
                    width: parent.width
                    expand: true
                    large: true
                    variant: GlassButton.Primary
                    // The arrow points the way the form reads.
                    icon: LayoutMirroring.enabled ? "arrow_back" : "arrow_forward"
                    busy: vm.busy
                    text: vm.busy ? Tr.t("auth.login.signing_in") : Tr.t("auth.login.submit")
                    action: vm.busy ? null : () => vm.submit()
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
            text: Tr.t("auth.login.help")
        }
    }
}
