import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Profile

// The profile section: who is signed in, preferences, back-office links, security and sign-out.
Item {
    id: page
    objectName: "profileScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("profile.title")

    ProfileViewModel { id: profile }

    function pickTheme() {
        const modes = profile.themeOptions()
        const options = []
        for (let i = 0; i < modes.length; ++i)
            options.push({ value: modes[i].value, label: Tr.t(modes[i].labelKey) })
        Kit.showOptionSheet(page, Tr.t("profile.appearance"), options, Theme.mode).then(value => {
            if (value !== undefined)
                Theme.mode = value
        })
    }
    function pickLanguage() {
        const translator = AppContainer.translator
        Kit.showOptionSheet(page, Tr.t("common.language"), translator.languageOptions(), translator.language)
            .then(value => {
                if (value !== undefined)
                    translator.setLanguage(value)
            })
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: Tr.t("profile.title")
        visible: profile.signedIn

        Item {
            width: parent.width
            height: body.implicitHeight + Kit.shellBottomPadding(page)
            Column {
                id: body
                width: Math.min(parent.width, 560)
                anchors.horizontalCenter: parent.horizontalCenter
                padding: 16
                spacing: 24
                readonly property real inner: width - 32

                // Who is signed in.
                Column {
                    width: body.inner
                    spacing: 8
                    Item {
                        id: avatar
                        objectName: "profileAvatar"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 88; height: 88
                        Accessible.role: Accessible.Graphic
                        Accessible.name: profile.name
                        // A soft accent glow under the circle, 6 below.
                        Rectangle {
                            x: -5; y: 1
                            width: 98; height: 98; radius: 49
                            color: Theme.alpha(Theme.palette.accent, 0.22)
                            opacity: 0.8
                        }
                        Shape {
                            anchors.fill: parent
                            antialiasing: true
                            layer.enabled: true
                            layer.samples: 4
                            ShapePath {
                                strokeWidth: -1
                                fillGradient: LinearGradient {
                                    x1: 0; y1: 0; x2: 88; y2: 88
                                    GradientStop { position: 0; color: Theme.palette.accent }
                                    GradientStop { position: 1; color: Qt.darker(Theme.palette.accent, 1.33) }
                                }
                                PathAngleArc { centerX: 44; centerY: 44; radiusX: 44; radiusY: 44; startAngle: 0; sweepAngle: 360 }
                            }
                        }
                        KitText {
                            objectName: "profileInitials"
                            anchors.centerIn: parent
                            text: profile.initials
                            step: 4
                            font.weight: 600
                            color: Theme.palette.onAccent
                            Accessible.ignored: true
                        }
                    }
                    KitText {
                        objectName: "profileName"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: profile.name
                        textFormat: Text.PlainText
                        step: 6
                        font.weight: 600
                    }
                    KitText {
                        objectName: "profileEmail"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: profile.email
                        textFormat: Text.PlainText
                        color: Theme.palette.textSecondary
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 8
                        StatusPill {
                            objectName: "profileRoleChip"
                            text: profile.roleKey ? Tr.t(profile.roleKey) : ""
                            tone: Theme.palette.accent
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        StatusPill {
                            objectName: "profileCompanyChip"
                            visible: profile.companyName !== ""
                            text: profile.companyName
                            tone: "#3E7BFA"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                SectionCard {
                    objectName: "profilePreferences"
                    width: body.inner
                    heading: Tr.t("profile.preferences")
                    ListRow {
                        objectName: "profileAppearance"
                        icon: "contrast"
                        tileColor: "#3E7BFA"
                        title: Tr.t("profile.appearance")
                        value: Tr.t(profile.themeLabelKey(Theme.mode))
                        action: () => page.pickTheme()
                    }
                    ListRow {
                        objectName: "profileLanguage"
                        icon: "translate"
                        tileColor: "#2FB67C"
                        title: Tr.t("common.language")
                        value: profile.languageNativeName(AppContainer.translator.language)
                        action: () => page.pickLanguage()
                    }
                    ListRow {
                        objectName: "profileReadySound"
                        visible: profile.showReadySound
                        icon: "notifications_active"
                        tileColor: "#F2A93B"
                        title: Tr.t("profile.ready_sound")
                        checkable: true
                        checked: profile.readySoundOn
                        action: () => profile.toggleReadySound()
                        trailing: Switch {
                            objectName: "profileReadySoundSwitch"
                            checked: profile.readySoundOn
                            onToggled: profile.setReadySound(checked)
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: Tr.t("profile.ready_sound")
                        }
                    }
                }

                SectionCard {
                    objectName: "profileManage"
                    visible: profile.manageLinks.length > 0
                    width: body.inner
                    heading: Tr.t("manage.title")
                    Repeater {
                        model: profile.manageLinks
                        ListRow {
                            required property var modelData
                            objectName: "profileLink_" + modelData.route
                            icon: modelData.icon
                            tileColor: modelData.color === "accent" ? Theme.palette.accent
                                       : modelData.color === "textSecondary" ? Theme.palette.textSecondary : modelData.color
                            title: Tr.t(modelData.labelKey)
                            action: () => Navigator.push(modelData.route)
                        }
                    }
                }

                SectionCard {
                    objectName: "profileSecuritySection"
                    width: body.inner
                    heading: Tr.t("profile.security")
                    footnote: profile.passwordExpiresAt.getTime() > 0
                              ? Tr.t("profile.password_expires", { date: Tr.longDate(profile.passwordExpiresAt) }) : ""
                    ListRow {
                        objectName: "profileChangePassword"
                        icon: "lock"
                        tileColor: "#F2A93B"
                        title: Tr.t("profile.change_password")
                        action: () => Navigator.push("ChangePasswordRoute")
                    }
                    ListRow {
                        objectName: "profileSecurity"
                        visible: profile.showSecurity
                        icon: "verified_user"
                        tileColor: "#2FB67C"
                        title: Tr.t("security.title")
                        action: () => Navigator.push("SecurityRoute")
                    }
                }

                SectionCard {
                    width: body.inner
                    ListRow {
                        objectName: "profileLogout"
                        icon: "logout"
                        tileColor: Theme.palette.textSecondary
                        title: Tr.t("profile.logout")
                        chevron: false
                        action: () => profile.logOut()
                    }
                }

                SectionCard {
                    width: body.inner
                    ListRow {
                        objectName: profile.isOwner ? "profileDeleteCompany" : "profileDeleteAccount"
                        icon: profile.isOwner ? "delete_forever" : "person_remove"
                        danger: true
                        title: Tr.t(profile.isOwner ? "profile.delete_company" : "profile.delete_account")
                        action: () => Navigator.push(profile.isOwner ? "DeleteCompanyRoute" : "DeleteAccountRoute")
                    }
                }
            }
        }
    }
}
