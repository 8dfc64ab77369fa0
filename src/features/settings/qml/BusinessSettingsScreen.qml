import QtQuick
import QtQuick.Controls
import Pelvo.Core
import Pelvo.Ui
import Pelvo.Settings

// The business's payment methods, bill splitting, bill rules and, for the owner, the delegation
// of payment settings to managers. Each card saves on its own.
Item {
    id: screen
    objectName: "businessSettingsScreen"
    property var routeArgs: ({})
    property string titleKey: ""
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("settings.title")

    BusinessSettingsViewModel { id: vm; objectName: "businessSettingsViewModel" }

    Connections {
        target: vm
        function onToastRequested(text, isError) { Kit.showToast(screen, text, isError) }
    }
    // Escape leaves the page, as the back button does.
    focus: true
    Keys.onEscapePressed: Navigator.pop()

    PageScaffold {
        anchors.fill: parent
        title: Tr.t("settings.title")
        subtitle: Tr.t("settings.subtitle")
        leading: BackButton { objectName: "settingsBack"; action: () => Navigator.pop() }

        Item {
            objectName: "settingsLoading"
            visible: !vm.ready && !vm.loadFailed
            width: parent.width
            height: visible ? 160 : 0
            BusyIndicator { anchors.centerIn: parent; running: parent.visible; Accessible.name: Tr.t("common.loading") }
        }
        StateMessage {
            objectName: "settingsError"
            visible: !vm.ready && vm.loadFailed
            width: parent.width
            height: visible ? implicitHeight : 0
            icon: "cloud_off"
            title: vm.loadErrorText
            actionLabel: Tr.t("common.retry")
            action: () => vm.retry()
        }

        Column {
            id: body
            objectName: "settingsBody"
            visible: vm.ready
            width: parent.width
            topPadding: 16
            bottomPadding: 16
            spacing: 16
            readonly property real cardWidth: Math.min(720, width - 32)

            // Payments.
            GlassPanel {
                objectName: "paymentsCard"
                // Anchored so a right-to-left layout puts the card at the start side.
                anchors.left: parent.left
                anchors.leftMargin: 16
                width: body.cardWidth
                height: payments.implicitHeight + 32
                radius: 24
                raised: true
                Column {
                    id: payments
                    x: 16; y: 16
                    width: parent.width - 32
                    KitText { width: parent.width; text: Tr.t("settings.payments"); step: 6; font.weight: 600; Accessible.role: Accessible.Heading }
                    KitText { width: parent.width; text: Tr.t("settings.payments_hint"); color: Theme.palette.textSecondary }
                    Item { width: 1; height: 8 }
                    Repeater {
                        model: vm.methodRows
                        SettingsSwitchRow {
                            required property var modelData
                            key: "method-" + modelData.method
                            icon: modelData.icon
                            title: Tr.t(modelData.titleKey)
                            subtitle: Tr.t(modelData.hintKey)
                            value: modelData.on
                            enabled: modelData.enabled
                            change: on => vm.togglePaymentMethod(modelData.method, on)
                        }
                    }
                    SettingsSwitchRow {
                        key: "split"
                        title: Tr.t("settings.split")
                        subtitle: Tr.t("settings.split_hint")
                        value: vm.split
                        enabled: !vm.saving
                        change: on => vm.setSplit(on)
                    }
                    KitText {
                        objectName: "oneMethodWarning"
                        visible: vm.noMethod
                        width: parent.width
                        text: Tr.t("settings.one_method")
                        color: Theme.errorOnSurfaces
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }
                    Item { width: 1; height: 12 }
                    GlassButton {
                        objectName: "save-payments"
                        text: Tr.t("common.save")
                        busy: vm.saving
                        enabled: vm.canSavePayments
                        action: () => vm.savePaymentSettings()
                    }
                }
            }

            // Bill rules.
            GlassPanel {
                objectName: "billRulesCard"
                // Anchored so a right-to-left layout puts the card at the start side.
                anchors.left: parent.left
                anchors.leftMargin: 16
                width: body.cardWidth
                height: rules.implicitHeight + 32
                radius: 24
                raised: true
                Column {
                    id: rules
                    x: 16; y: 16
                    width: parent.width - 32
                    KitText { width: parent.width; text: Tr.t("settings.bills"); step: 6; font.weight: 600; Accessible.role: Accessible.Heading }
                    KitText { width: parent.width; text: Tr.t("settings.bills_hint"); color: Theme.palette.textSecondary }
                    Item { width: 1; height: 8 }
                    Repeater {
                        model: vm.ruleRows
                        SettingsSwitchRow {
                            required property var modelData
                            key: modelData.key
                            title: Tr.t(modelData.titleKey)
                            subtitle: Tr.t(modelData.hintKey)
                            value: modelData.on
                            change: on => vm.setRule(modelData.rule, on)
                        }
                    }
                    Item { width: 1; height: 8 }
                    Column {
                        width: parent.width
                        spacing: 12
                        SettingsNumberField {
                            id: firstField
                            key: "rule-max-discount"
                            label: Tr.t("settings.manager_max_discount_pct")
                            hint: Tr.t("settings.manager_max_discount_pct_hint")
                            text: vm.maxDiscountText
                            error: vm.maxDiscountError
                            onEdited: t => vm.maxDiscountText = t
                            onSubmitted: vm.saveBillRules()
                        }
                        SettingsNumberField {
                            key: "rule-max-writeoff"
                            label: Tr.t("settings.max_writeoff")
                            hint: Tr.t("settings.max_writeoff_hint")
                            text: vm.maxWriteoffText
                            error: vm.maxWriteoffError
                            onEdited: t => vm.maxWriteoffText = t
                            onSubmitted: vm.saveBillRules()
                        }
                        SettingsNumberField {
                            key: "rule-auto"
                            label: Tr.t("settings.auto_writeoff")
                            hint: Tr.t("settings.auto_writeoff_hint")
                            text: vm.autoWriteoffText
                            error: vm.autoWriteoffError
                            onEdited: t => vm.autoWriteoffText = t
                            onSubmitted: vm.saveBillRules()
                        }
                        SettingsNumberField {
                            key: "rule-service"
                            label: Tr.t("settings.service_charge_pct")
                            hint: Tr.t("settings.service_charge_hint")
                            text: vm.servicePctText
                            error: vm.servicePctError
                            onEdited: t => vm.servicePctText = t
                            onSubmitted: vm.saveBillRules()
                        }
                    }
                    Item { width: 1; height: 12 }
                    KitText { width: parent.width; text: Tr.t("settings.reasons"); font.weight: 600; Accessible.role: Accessible.Heading }
                    Item { width: 1; height: 4 }
                    Flow {
                        objectName: "reasonChips"
                        width: parent.width
                        spacing: 4
                        Repeater {
                            model: vm.reasonChips
                            Rectangle {
                                id: chip
                                required property var modelData
                                readonly property string reason: modelData.reason
                                objectName: "reason-" + reason
                                height: 36
                                width: chipRow.implicitWidth + 24
                                radius: 18
                                color: Theme.alpha(Theme.palette.text, 0.07)
                                Accessible.role: Accessible.StaticText
                                Accessible.name: reason
                                Row {
                                    id: chipRow
                                    x: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    KitText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: chip.reason
                                        step: 12
                                        wrapMode: Text.NoWrap
                                    }
                                    IconSquareButton {
                                        objectName: "remove-reason-" + chip.reason
                                        visible: chip.modelData.removable
                                        anchors.verticalCenter: parent.verticalCenter
                                        size: 24
                                        icon: "close"
                                        background: "transparent"
                                        tooltip: Tr.t("settings.remove_reason", { reason: chip.reason })
                                        action: () => vm.removeReason(chip.reason)
                                        Accessible.role: Accessible.Button
                                    }
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 8 }
                    Item {
                        width: parent.width
                        height: Math.max(reasonField.implicitHeight, addReason.implicitHeight)
                        GlassTextField {
                            id: reasonField
                            objectName: "new-reason"
                            anchors.left: parent.left
                            anchors.right: addReason.left
                            anchors.rightMargin: 8
                            label: Tr.t("settings.new_reason")
                            icon: "add_comment"
                            text: vm.newReasonText
                            onEdited: t => vm.newReasonText = t
                            onSubmitted: vm.addReason()
                        }
                        GlassButton {
                            id: addReason
                            objectName: "add-reason"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            variant: GlassButton.Glass
                            text: Tr.t("settings.add_reason")
                            action: () => vm.addReason()
                        }
                    }
                    Item { width: 1; height: 12 }
                    GlassButton {
                        objectName: "save-rules"
                        text: Tr.t("common.save")
                        busy: vm.saving
                        enabled: !vm.saving
                        action: () => vm.saveBillRules()
                    }
                }
            }

            // Delegation, the owner's alone.
            GlassPanel {
                objectName: "delegationCard"
                // Anchored so a right-to-left layout puts the card at the start side.
                anchors.left: parent.left
                anchors.leftMargin: 16
                visible: vm.isOwner
                width: body.cardWidth
                height: visible ? delegation.implicitHeight + 32 : 0
                radius: 24
                raised: true
                Column {
                    id: delegation
                    x: 16; y: 16
                    width: parent.width - 32
                    KitText { width: parent.width; text: Tr.t("settings.delegation"); step: 6; font.weight: 600; Accessible.role: Accessible.Heading }
                    SettingsSwitchRow {
                        key: "delegate"
                        icon: "admin_panel_settings"
                        title: Tr.t("settings.managers_can_edit")
                        subtitle: Tr.t("settings.managers_can_edit_hint")
                        value: vm.delegated
                        enabled: !vm.delegating
                        change: on => vm.setManagerDelegation(on)
                    }
                    KitText { width: parent.width; text: Tr.t("settings.delegation_note"); step: 12; color: Theme.palette.textSecondary }
                }
            }
        }
    }
}
