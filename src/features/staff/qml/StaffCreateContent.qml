import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Staff

// The new-member form.
Column {
    id: form
    objectName: "staffCreateForm"
    property var sheet: null
    width: parent ? parent.width : 400
    spacing: 8

    StaffCreateForm { id: vm }
    Binding { target: form.sheet; property: "locked"; value: vm.busy; when: form.sheet !== null }
    Connections {
        target: vm
        function onCloseRequested() { if (form.sheet) form.sheet.done(undefined) }
    }
    Component.onCompleted: nameField.input.forceActiveFocus()

    GlassTextField {
        id: nameField
        objectName: "staffNewName"
        width: parent.width
        label: Tr.t("staff.name")
        icon: "person"
        text: vm.name
        enabled: !vm.busy
        onEdited: value => vm.name = value
        onSubmitted: emailField.input.forceActiveFocus()
        Accessible.role: Accessible.EditableText
        Accessible.name: label
    }
    NoteText { objectName: "staffNewNameRule"; error: true; text: vm.showNameRule ? Tr.t("staff.name_rule") : "" }
    GlassTextField {
        id: emailField
        objectName: "staffNewEmail"
        width: parent.width
        label: Tr.t("staff.email")
        icon: "mail"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        text: vm.email
        enabled: !vm.busy
        onEdited: value => vm.email = value
        onSubmitted: vm.submit()
        Accessible.role: Accessible.EditableText
        Accessible.name: label
    }
    NoteText {
        objectName: "staffNewEmailNote"
        error: vm.emailInvalid
        text: vm.emailInvalid ? Tr.t("staff.errors.invalid_email") : Tr.t("staff.email_hint")
    }

    CaptionText { text: Tr.t("staff.role") }
    StatusPill {
        objectName: "staffNewRoleFixed"
        visible: vm.roleFixed
        text: vm.roleLabel
        tone: StaffServices.roleColor(vm.role, Theme.palette.textSecondary)
    }
    SegmentedControl {
        objectName: "staffNewRole"
        visible: !vm.roleFixed
        width: parent.width
        options: vm.roleOptions
        selected: vm.role
        onChange: value => { if (!vm.busy) vm.role = value }
        Accessible.role: Accessible.PageTabList
        Accessible.name: Tr.t("staff.role")
    }
    NoteText { objectName: "staffNewRoleHint"; text: vm.roleHint }

    CaptionText { visible: vm.showPermissions; text: Tr.t("staff.permissions") }
    PermissionGroupsView {
        objectName: "staffNewPermissions"
        visible: vm.showPermissions
        width: parent.width
        groups: vm.permissionGroups
        toggle: p => vm.togglePermission(p)
    }

    CaptionText { text: Tr.t("staff.branches") }
    BranchChoiceChips {
        objectName: "staffNewBranches"
        visible: !vm.noBranches
        width: parent.width
        choices: vm.branchChoices
        enabled: !vm.busy
        toggle: id => vm.toggleBranch(id)
    }
    NoteText { objectName: "staffNewNoBranches"; error: true; text: vm.noBranches ? Tr.t("staff.no_branches") : "" }
    NoteText { objectName: "staffNewBranchesRule"; text: vm.showBranchesRule ? Tr.t("staff.branches_rule") : "" }

    NoteText { objectName: "staffNewError"; error: true; text: vm.errorText }
    NoteText { objectName: "staffNewCreatedNote"; text: vm.createdNote }
    GlassButton {
        objectName: "staffCreatedReset"
        visible: vm.createdMemberId !== ""
        width: parent.width
        expand: true
        icon: "lock_reset"
        text: Tr.t("staff.reset")
        action: vm.busy ? null : () => vm.resetCreatedPassword()
    }
    Item { width: 1; height: 8 }
    GlassButton {
        objectName: "staffCreate"
        width: parent.width
        expand: true
        icon: "person_add"
        text: Tr.t("staff.create")
        action: vm.canSubmit ? () => vm.submit() : null
    }
    BusyIndicator {
        objectName: "staffCreateBusy"
        visible: vm.busy
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32; height: 32
    }
}
