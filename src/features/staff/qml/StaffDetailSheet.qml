import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Staff

// The body of a member's sheet: the edit form for a member the user may edit, else the facts.
Column {
    id: content
    objectName: "staffDetail"
    property string memberId
    property var sheet: null
    property Item view: null
    width: parent ? parent.width : 400
    spacing: 12

    StaffDetailViewModel { id: vm; memberId: content.memberId }
    // A request that runs cannot be left: its answer (a new password) exists only once.
    Binding { target: content.sheet; property: "locked"; value: vm.busy; when: content.sheet !== null }
    Connections {
        target: vm
        function onCloseRequested() { if (content.sheet) content.sheet.done(undefined) }
        function onToast(message) { Kit.showToast(content.view ? content.view : content, message, false) }
        // The member arrives after the sheet is made; its first field takes the focus then.
        function onChanged() {
            if (!content.focusedOnce && vm.editable) {
                content.focusedOnce = true
                nameField.input.forceActiveFocus()
            }
        }
    }
    property bool focusedOnce: false

    Row {
        width: parent.width
        spacing: 12
        StaffAvatar { diameter: 52; initials: vm.initials; role: vm.role; anchors.verticalCenter: parent.verticalCenter }
        Column {
            width: parent.width - 64
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            KitText {
                objectName: "staffDetailEmail"
                width: parent.width
                text: vm.email
                color: Theme.palette.textSecondary
                wrapMode: Text.NoWrap
                maximumLineCount: 1
            }
            Flow {
                width: parent.width
                spacing: 6
                StatusPill { objectName: "staffDetailRole"; text: vm.roleLabel; tone: StaffServices.roleColor(vm.role, Theme.palette.textSecondary) }
                StatusPill { objectName: "staffDetailStatus"; text: vm.statusText; tone: vm.statusColor }
            }
        }
    }

    // The form.
    Column {
        visible: vm.editable
        width: parent.width
        spacing: 8
        CaptionText { text: Tr.t("staff.name") }
        GlassTextField {
            id: nameField
            objectName: "staffNameField"
            width: parent.width
            label: Tr.t("staff.name")
            icon: "person"
            text: vm.name
            enabled: !vm.busy
            onEdited: value => vm.name = value
            onSubmitted: vm.save()
            Accessible.role: Accessible.EditableText
            Accessible.name: label
        }
        NoteText { objectName: "staffNameRule"; error: true; text: vm.showNameRule ? Tr.t("staff.name_rule") : "" }
        CaptionText { text: Tr.t("staff.branches") }
        BranchChoiceChips {
            objectName: "staffBranchChips"
            width: parent.width
            choices: vm.branchChoices
            enabled: !vm.busy
            toggle: id => vm.toggleBranch(id)
        }
        NoteText { objectName: "staffBranchesRule"; text: vm.showBranchesRule ? Tr.t("staff.branches_rule") : "" }
        CaptionText { visible: vm.editingPermissions; text: Tr.t("staff.permissions") }
        PermissionGroupsView {
            objectName: "staffPermissions"
            visible: vm.editingPermissions
            width: parent.width
            groups: vm.permissionGroups
            toggle: p => vm.togglePermission(p)
        }
        PressableSurface {
            id: signInRow
            objectName: "staffCanSignIn"
            width: parent.width
            implicitHeight: Math.max(56, signInTexts.implicitHeight + 16)
            radius: 16
            pressedScale: 0.99
            label: Tr.t("staff.can_sign_in")
            checkable: true
            checked: vm.active
            opacity: 1
            action: vm.busy ? null : () => { vm.active = !vm.active }
            Accessible.role: Accessible.CheckBox
            Accessible.description: Tr.t("staff.can_sign_in_hint")
            Column {
                id: signInTexts
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.right: activeSwitch.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                KitText { width: parent.width; text: Tr.t("staff.can_sign_in"); font.weight: 500 }
                KitText { width: parent.width; text: Tr.t("staff.can_sign_in_hint"); step: 12; color: Theme.palette.textSecondary }
            }
            Switch {
                id: activeSwitch
                objectName: "staffActiveSwitch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checked: vm.active
                enabled: !vm.busy
                focusPolicy: Qt.NoFocus
                Accessible.name: Tr.t("staff.can_sign_in")
                onToggled: {
                    vm.active = checked
                    checked = Qt.binding(() => vm.active)
                }
            }
        }
        NoteText { text: Tr.t("staff.role_fixed") }
        GlassButton {
            objectName: "staffSave"
            width: parent.width
            expand: true
            text: Tr.t("common.save")
            action: vm.canSave ? () => vm.save() : null
        }
    }

    // The facts of a member the user may not edit.
    Column {
        visible: !vm.editable
        width: parent.width
        spacing: 4
        ListRow {
            objectName: "staffInfoBranches"
            // A fact, not a control: drawn in full although it has no action.
            opacity: 1
            icon: "storefront"
            title: Tr.t("staff.branches")
            value: vm.branchSummary
            chevron: false
            Accessible.role: Accessible.StaticText
        }
        ListRow {
            objectName: "staffInfoLastLogin"
            // A fact, not a control: drawn in full although it has no action.
            opacity: 1
            icon: "login"
            title: Tr.t("staff.last_login")
            value: vm.lastLoginText
            chevron: false
            Accessible.role: Accessible.StaticText
        }
        NoteText { objectName: "staffReadOnlyNote"; text: vm.readOnlyNote }
    }

    NoteText { objectName: "staffDetailError"; error: true; text: vm.errorText }
    BusyIndicator {
        objectName: "staffDetailBusy"
        visible: vm.busy
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32; height: 32
    }

    GlassButton {
        objectName: "staffViewActivity"
        visible: vm.canViewActivity
        width: parent.width
        expand: true
        variant: GlassButton.Glass
        icon: "history"
        text: Tr.t("staff.view_activity")
        action: vm.busy ? null : () => vm.viewActivity()
    }
    GlassButton {
        objectName: "staffReset"
        visible: vm.editable
        width: parent.width
        expand: true
        variant: GlassButton.Glass
        icon: "key"
        text: Tr.t("staff.reset")
        action: vm.busy ? null : () => {
            Kit.confirmDestructive(content, Tr.t("staff.reset"), vm.resetTitle, Tr.t("staff.reset_body"))
                .then(ok => { if (ok) vm.resetPassword() })
        }
    }
    GlassButton {
        objectName: "staffRemove"
        visible: vm.editable
        width: parent.width
        expand: true
        variant: GlassButton.Danger
        icon: "person_remove"
        text: Tr.t("staff.remove")
        action: vm.busy ? null : () => {
            Kit.confirmDestructive(content, Tr.t("staff.remove"), vm.removeTitle, Tr.t("staff.remove_body"))
                .then(ok => { if (ok) vm.remove() })
        }
    }
}
