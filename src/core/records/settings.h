/*
 * Value records for the company-wide settings and for staff accounts, each with a fromJson reader,
 * accessors without setters, equality and a hash. Bill rules are part of BusinessSettings but can
 * also be read and written alone, through readBillRules and billRulesToJson. StaffCredentials in
 * the same way wraps a StaffMember and adds the temporary password. The default-constructed
 * settings are meaningful values that the readers return when a block is missing, so the member
 * initialisers double as the product's defaults.
 */
#pragma once

#include "enums.h"
#include "readresult.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelvo {

// The five reasons offered when the settings name none.
[[nodiscard]] const QStringList &defaultAdjustReasons();
// "cash", "card", "meal_voucher", "on_account".
[[nodiscard]] const QStringList &canonicalPaymentMethods();

// The bill rules of the business settings. The default value is every rule at its default.
class BillRules
{
public:
    BillRules() = default;
    // Four switches and then four numbers are told apart by position alone, and the compiler will
    // not notice two of the same type swapped. Keep this order in step with the call in fromJson.
    BillRules(bool discountsEnabled, bool compsEnabled, bool writeoffsEnabled, bool tipsEnabled, qint64 servicePct, qint64 managerMaxDiscountPct, qint64 maxWriteoff, qint64 autoWriteoffUpTo, QStringList reasons)
        : m_discountsEnabled(discountsEnabled), m_compsEnabled(compsEnabled), m_writeoffsEnabled(writeoffsEnabled), m_tipsEnabled(tipsEnabled), m_servicePct(servicePct), m_managerMaxDiscountPct(managerMaxDiscountPct), m_maxWriteoff(maxWriteoff), m_autoWriteoffUpTo(autoWriteoffUpTo), m_reasons(std::move(reasons)) {}
    [[nodiscard]] static ReadResult<BillRules> fromJson(const QJsonObject &json);

    [[nodiscard]] bool discountsEnabled() const { return m_discountsEnabled; }
    [[nodiscard]] bool compsEnabled() const { return m_compsEnabled; }
    [[nodiscard]] bool writeoffsEnabled() const { return m_writeoffsEnabled; }
    [[nodiscard]] bool tipsEnabled() const { return m_tipsEnabled; }
    [[nodiscard]] qint64 servicePct() const { return m_servicePct; }
    [[nodiscard]] qint64 managerMaxDiscountPct() const { return m_managerMaxDiscountPct; }
    [[nodiscard]] qint64 maxWriteoff() const { return m_maxWriteoff; }
    [[nodiscard]] qint64 autoWriteoffUpTo() const { return m_autoWriteoffUpTo; }
    // Can be empty only if the constructor was given an empty list, as the JSON reader puts the
    // defaults in its place.
    [[nodiscard]] const QStringList &reasons() const { return m_reasons; }
    // The "bills" block; a missing or null switch is true, a missing number its default, missing,
    // null or empty "reasons" the five defaults.
    [[nodiscard]] QJsonObject toJson() const;

    bool operator==(const BillRules &) const = default;
    friend size_t qHash(const BillRules &r, size_t seed = 0)
    {
        return hashing::Fold(u"BillRules", seed).all(r.m_reasons, r.m_servicePct, r.m_managerMaxDiscountPct, r.m_maxWriteoff, r.m_autoWriteoffUpTo);
    }

private:
    // From here to m_reasons the initialisers define what "default" means for a missing block;
    // fromJson states the same values again for single missing keys.
    bool m_discountsEnabled = true;
    bool m_compsEnabled = true;
    bool m_writeoffsEnabled = true;
    bool m_tipsEnabled = true;
    qint64 m_servicePct = 0;
    qint64 m_managerMaxDiscountPct = 100;
    qint64 m_maxWriteoff = 0;
    qint64 m_autoWriteoffUpTo = 0;
    // Cheap to copy: QStringList is implicitly shared, so a default BillRules uses the data of the
    // one static list until its own is changed.
    QStringList m_reasons = defaultAdjustReasons();
};

// The company-wide settings. The default value is the built-in one: cash and card, split on, nothing delegated.
class BusinessSettings
{
public:
    BusinessSettings() = default;
    // Takes the methods as given. Filtering and ordering happen in fromJson, so code that builds
    // settings by hand should pass canonical order, or settings with the same methods will compare
    // as different.
    BusinessSettings(QStringList enabledMethods, bool splitEnabled, QStringList managerDelegation, BillRules bills)
        : m_enabledMethods(std::move(enabledMethods)), m_splitEnabled(splitEnabled), m_managerDelegation(std::move(managerDelegation)), m_bills(std::move(bills)) {}
    [[nodiscard]] static ReadResult<BusinessSettings> fromJson(const QJsonObject &json);

    [[nodiscard]] const QStringList &enabledMethods() const { return m_enabledMethods; }
    [[nodiscard]] bool splitEnabled() const { return m_splitEnabled; }
    // The texts found under "manager" in the delegation block. Unlike the payment methods, they
    // are not matched against a canonical list.
    [[nodiscard]] const QStringList &managerDelegation() const { return m_managerDelegation; }
    [[nodiscard]] const BillRules &bills() const { return m_bills; }

    bool operator==(const BusinessSettings &) const = default;
    friend size_t qHash(const BusinessSettings &r, size_t seed = 0)
    {
        return hashing::Fold(u"BusinessSettings", seed).all(r.m_enabledMethods, r.m_splitEnabled, r.m_managerDelegation, r.m_bills);
    }

private:
    // fromJson asks a default object for this list when "enabled_methods" is absent or null, so a
    // change here also changes that fallback. Keep it in canonical order.
    QStringList m_enabledMethods = {QStringLiteral("cash"), QStringLiteral("card")};
    bool m_splitEnabled = true;
    QStringList m_managerDelegation;
    BillRules m_bills;
};

// A staff account. `permissions` are the stored ones, in canonical order (no role defaults).
// `roleText` is the role as the service wrote it: a text naming no role reads as waiter, but the
// member is then shown with that text and is not editable.
class StaffMember
{
public:
    StaffMember() = default;
    // enumName(role) fills the text only when no roleText is passed at all. An empty text that is
    // passed stays empty, which is what fromJson does for a missing role.
    StaffMember(QString id, QString email, QString name, Role role, bool active, QStringList branchIds, QList<Permission> permissions, bool mustChangePassword, std::optional<QDateTime> lastLoginAt, std::optional<QString> roleText = std::nullopt)
        : m_id(std::move(id)), m_email(std::move(email)), m_name(std::move(name)), m_role(role), m_roleText(roleText.value_or(enumName(role))), m_active(active), m_branchIds(std::move(branchIds)), m_permissions(std::move(permissions)), m_mustChangePassword(mustChangePassword), m_lastLoginAt(std::move(lastLoginAt)) {}
    [[nodiscard]] static ReadResult<StaffMember> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &email() const { return m_email; }
    [[nodiscard]] const QString &name() const { return m_name; }
    // May be a fallback: waiter alone does not show whether the service named that role, but
    // roleKnown() does.
    [[nodiscard]] Role role() const { return m_role; }
    [[nodiscard]] const QString &roleText() const { return m_roleText; }
    // The service's text names one of the five roles.
    [[nodiscard]] bool roleKnown() const { return enumFromName<Role>(m_roleText).has_value(); }
    [[nodiscard]] bool active() const { return m_active; }
    [[nodiscard]] const QStringList &branchIds() const { return m_branchIds; }
    [[nodiscard]] const QList<Permission> &permissions() const { return m_permissions; }
    [[nodiscard]] bool mustChangePassword() const { return m_mustChangePassword; }
    // None covers two cases, no login time sent and one that could not be read, so it does not
    // prove that the person never signed in.
    [[nodiscard]] const std::optional<QDateTime> &lastLoginAt() const { return m_lastLoginAt; }

    // Prints role and roleText side by side because they differ when the service's text names no
    // role.
    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"StaffMember")
            .field(u"id", m_id)
            .field(u"email", m_email)
            .field(u"name", m_name)
            .field(u"role", m_role)
            .field(u"roleText", m_roleText)
            .field(u"active", m_active)
            .field(u"branchIds", m_branchIds)
            .field(u"permissions", m_permissions)
            .field(u"mustChangePassword", m_mustChangePassword)
            .field(u"lastLoginAt", m_lastLoginAt)
            .done();
    }
    bool operator==(const StaffMember &) const = default;
    // Hashes the same ten members that operator== compares. With roleText among them, a real
    // waiter and an unknown role read as waiter are different values.
    friend size_t qHash(const StaffMember &r, size_t seed = 0)
    {
        return hashing::Fold(u"StaffMember", seed).all(r.m_id, r.m_email, r.m_name, r.m_role, r.m_roleText, r.m_active, r.m_branchIds, r.m_permissions, r.m_mustChangePassword, r.m_lastLoginAt);
    }

private:
    QString m_id;
    QString m_email;
    QString m_name;
    Role m_role = Role::waiter;
    // Has to name the role set in m_role, or a default member would count as one with an unknown
    // role.
    QString m_roleText = QStringLiteral("waiter");
    bool m_active = true;
    QStringList m_branchIds;
    // QList compares element by element, so the same permissions in another order would make two
    // accounts unequal; canonical order prevents that.
    QList<Permission> m_permissions;
    bool m_mustChangePassword = false;
    std::optional<QDateTime> m_lastLoginAt;
};

// A new account and its one-time password; never stored, and the password never printed.
class StaffCredentials
{
public:
    StaffCredentials() = default;
    StaffCredentials(StaffMember staff, QString temporaryPassword, std::optional<QDateTime> temporaryPasswordExpiresAt)
        : m_staff(std::move(staff)), m_temporaryPassword(std::move(temporaryPassword)), m_temporaryPasswordExpiresAt(std::move(temporaryPasswordExpiresAt)) {}
    [[nodiscard]] static ReadResult<StaffCredentials> fromJson(const QJsonObject &json);

    [[nodiscard]] const StaffMember &staff() const { return m_staff; }
    [[nodiscard]] const QString &temporaryPassword() const { return m_temporaryPassword; }
    // Read leniently: none can also mean that the expiry sent was unreadable, so do not take it as
    // "never expires".
    [[nodiscard]] const std::optional<QDateTime> &temporaryPasswordExpiresAt() const { return m_temporaryPasswordExpiresAt; }

    // secret() is given the field's name but not its value, so the password cannot reach the text
    // from here. A new sensitive member needs the same treatment, not field().
    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"StaffCredentials")
            .field(u"staff", m_staff)
            .secret(u"temporaryPassword")
            .field(u"temporaryPasswordExpiresAt", m_temporaryPasswordExpiresAt)
            .done();
    }
    bool operator==(const StaffCredentials &) const = default;
    // The password counts in equality and in the hash, so the same account with a reissued
    // password is a different value.
    friend size_t qHash(const StaffCredentials &r, size_t seed = 0)
    {
        return hashing::Fold(u"StaffCredentials", seed).all(r.m_staff, r.m_temporaryPassword, r.m_temporaryPasswordExpiresAt);
    }

private:
    StaffMember m_staff;
    QString m_temporaryPassword;
    std::optional<QDateTime> m_temporaryPasswordExpiresAt;
};

// The counterpart of readBillRules. It always yields an object, whereas the reader also accepts a
// missing or null block.
[[nodiscard]] inline QJsonObject billRulesToJson(const BillRules &rules) { return rules.toJson(); }
[[nodiscard]] ReadResult<BillRules> readBillRules(const QJsonValue &block);

} // namespace pelvo
