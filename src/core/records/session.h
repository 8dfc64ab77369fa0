/*
 * Values for signing in: the user with their company, the outcome of one sign-in step, and the
 * session state the app follows. JSON from the service enters through static fromJson readers that
 * return a ReadResult, while the factories of LoginOutcome and AuthState take just the values that
 * belong to one kind. There are no setters, so a change means a new value: a "with" method returns
 * a copy with one part replaced. Three of the types can also be read from QML, where optional
 * values are flattened to empty ones, some with a flag beside them.
 */
#pragma once

#include "enums.h"
#include "readresult.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

// The signed-in user's company.
class TenantInfo
{
    // A gadget has no signals, so its properties are CONSTANT: QML sees a new deletion date only
    // when whatever holds the record hands out a new copy.
    Q_GADGET
    QML_VALUE_TYPE(tenantInfo)
    QML_UNCREATABLE("TenantInfo is read from the service")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString slug READ slug CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QDateTime deletionDueAt READ deletionDueAtOrInvalid CONSTANT)
    Q_PROPERTY(bool deletionPending READ deletionPending CONSTANT)

public:
    TenantInfo() = default;
    TenantInfo(QString id, QString slug, QString name, std::optional<QDateTime> deletionDueAt)
        : m_id(std::move(id)), m_slug(std::move(slug)), m_name(std::move(name)), m_deletionDueAt(std::move(deletionDueAt)) {}

    // "deletion_due_at": a text is read strictly; any other value (absent, null, a number) is none.
    [[nodiscard]] static ReadResult<TenantInfo> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const std::optional<QDateTime> &deletionDueAt() const { return m_deletionDueAt; }
    // An invalid QDateTime stands for "none" here, because the property cannot be a std::optional
    // for QML. C++ code should prefer deletionDueAt().
    [[nodiscard]] QDateTime deletionDueAtOrInvalid() const { return m_deletionDueAt.value_or(QDateTime()); }
    // Looks only at whether a date is present, not at the clock: a due date already past still
    // counts as pending.
    [[nodiscard]] bool deletionPending() const { return m_deletionDueAt.has_value(); }
    // Passing std::nullopt gives a copy with no pending deletion. To change it for a user, hand
    // the result to AppUser::withTenant, since tenant() gives out a const reference.
    [[nodiscard]] TenantInfo withDeletionDueAt(std::optional<QDateTime> due) const
    {
        return TenantInfo(m_id, m_slug, m_name, std::move(due));
    }

    Q_INVOKABLE [[nodiscard]] QString toString() const;
    bool operator==(const TenantInfo &) const = default;
    // Covers the members that operator== compares. The defaulted comparison picks up a new member
    // by itself, but this list must be extended by hand.
    friend size_t qHash(const TenantInfo &r, size_t seed = 0)
    {
        return hashing::Fold(u"TenantInfo", seed).all(r.m_id, r.m_slug, r.m_name, r.m_deletionDueAt);
    }

private:
    QString m_id;
    QString m_slug;
    QString m_name;
    std::optional<QDateTime> m_deletionDueAt;
};

// The signed-in user, read from "/me" and from the sign-in replies.
class AppUser
{
    // Types from this namespace are written with their pelvo:: prefix in the properties because
    // moc records a type name as it is spelt here.
    Q_GADGET
    QML_VALUE_TYPE(appUser)
    QML_UNCREATABLE("AppUser is read from the service")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(pelvo::RoleEnum::Value role READ role CONSTANT)
    Q_PROPERTY(pelvo::TenantInfo tenant READ tenant CONSTANT)
    Q_PROPERTY(QStringList branchIds READ branchIds CONSTANT)
    Q_PROPERTY(QDateTime passwordExpiresAt READ passwordExpiresAt CONSTANT)
    Q_PROPERTY(QStringList permissionKeys READ permissionKeys CONSTANT)

public:
    AppUser() = default;
    AppUser(QString id, QString email, QString name, Role role, TenantInfo tenant, QStringList branchIds,
            QDateTime passwordExpiresAt, PermissionSet permissions)
        : m_id(std::move(id)), m_email(std::move(email)), m_name(std::move(name)), m_role(role),
          m_tenant(std::move(tenant)), m_branchIds(std::move(branchIds)),
          m_passwordExpiresAt(std::move(passwordExpiresAt)), m_permissions(permissions) {}

    // "permissions": a list → its known keys (an empty list stays empty); anything else → role defaults.
    [[nodiscard]] static ReadResult<AppUser> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &email() const { return m_email; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] Role role() const { return m_role; }
    [[nodiscard]] const TenantInfo &tenant() const { return m_tenant; }
    [[nodiscard]] const QStringList &branchIds() const { return m_branchIds; }
    [[nodiscard]] const QDateTime &passwordExpiresAt() const { return m_passwordExpiresAt; }
    [[nodiscard]] const PermissionSet &permissions() const { return m_permissions; }
    [[nodiscard]] QStringList permissionKeys() const { return m_permissions.wireKeys(); }
    // Copies the whole user and then swaps the company, so role, branches and permissions carry
    // over unchanged and nothing is derived again from the new tenant.
    [[nodiscard]] AppUser withTenant(TenantInfo tenant) const
    {
        AppUser u = *this;
        u.m_tenant = std::move(tenant);
        return u;
    }

    Q_INVOKABLE [[nodiscard]] QString toString() const;
    bool operator==(const AppUser &) const = default;
    friend size_t qHash(const AppUser &r, size_t seed = 0)
    {
        return hashing::Fold(u"AppUser", seed)
            .all(r.m_id, r.m_email, r.m_name, r.m_role, r.m_tenant, r.m_branchIds, r.m_passwordExpiresAt,
                 r.m_permissions);
    }

private:
    QString m_id;
    QString m_email;
    QString m_name;
    // A default-constructed user therefore reports the role waiter, so the role cannot show that a
    // user is empty.
    Role m_role = Role::waiter;
    TenantInfo m_tenant;
    QStringList m_branchIds;
    // Not an optional: until it is set the date is invalid, so test isValid() before comparing it
    // with the clock.
    QDateTime m_passwordExpiresAt;
    PermissionSet m_permissions;
};

[[nodiscard]] inline ReadResult<AppUser> parseAppUser(const QJsonObject &json) { return AppUser::fromJson(json); }

// The result of one sign-in step. Its tokens are kept for the next call and never printed.
class LoginOutcome
{
public:
    using Kind = LoginOutcomeKind;

    // Gives the kind signedIn with an empty user, so the kind says something only for an outcome
    // made by a factory or a successful read.
    LoginOutcome() = default;
    [[nodiscard]] static LoginOutcome signedIn(AppUser user);
    [[nodiscard]] static LoginOutcome passwordChangeRequired(AppUser user, PasswordChangeReason reason, QString changeToken);
    [[nodiscard]] static LoginOutcome totpRequired(AppUser user, QString totpToken);

    // "status" "totp_required" needs "totp_token"; "password_change_required" needs "change_token";
    // any other status, or none, is a sign-in. "user" is required for every outcome.
    [[nodiscard]] static ReadResult<LoginOutcome> fromJson(const QJsonObject &json);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const AppUser &user() const { return m_user; }
    [[nodiscard]] PasswordChangeReason reason() const { return m_reason; }  // passwordChangeRequired only
    [[nodiscard]] const QString &changeToken() const { return m_changeToken; }  // passwordChangeRequired only
    [[nodiscard]] const QString &totpToken() const { return m_totpToken; }  // totpRequired only

    [[nodiscard]] QString toString() const;
    bool operator==(const LoginOutcome &) const = default;
    // The tokens are part of the value: two outcomes for the same user with different tokens are
    // unequal.
    friend size_t qHash(const LoginOutcome &r, size_t seed = 0)
    {
        return hashing::Fold(u"LoginOutcome", seed).all(r.m_kind, r.m_user, r.m_reason, r.m_changeToken, r.m_totpToken);
    }

private:
    Kind m_kind = Kind::signedIn;
    AppUser m_user;
    // For the other kinds this is only a filler, as a plain enum has no empty value. Check kind()
    // before using it.
    PasswordChangeReason m_reason = PasswordChangeReason::firstLogin;
    QString m_changeToken;
    QString m_totpToken;
};

[[nodiscard]] inline ReadResult<LoginOutcome> parseLoginOutcome(const QJsonObject &json) { return LoginOutcome::fromJson(json); }

// The session state the whole app follows. QML sees the kind, the user, the slug, the notice and the
// reason; the tokens stay in C++.
class AuthState
{
    // The reason property holds a value in every state, and user falls back to an empty AppUser
    // whose role is waiter. QML must look at kind and hasUser before it relies on either.
    Q_GADGET
    QML_VALUE_TYPE(authState)
    QML_UNCREATABLE("AuthState is held by the session")
    Q_PROPERTY(pelvo::AuthStateKindEnum::Value kind READ kind CONSTANT)
    Q_PROPERTY(pelvo::AppUser user READ userOrEmpty CONSTANT)
    Q_PROPERTY(bool hasUser READ hasUser CONSTANT)
    Q_PROPERTY(QString tenantSlug READ tenantSlugOrEmpty CONSTANT)
    Q_PROPERTY(QString notice READ noticeOrEmpty CONSTANT)
    Q_PROPERTY(pelvo::PasswordChangeReasonEnum::Value reason READ reason CONSTANT)

public:
    using Kind = AuthStateKind;

    AuthState() = default;  // restoring
    [[nodiscard]] static AuthState restoring() { return {}; }
    // The slug is handed in by itself because a signed-out state takes no user whose tenant could
    // supply it.
    [[nodiscard]] static AuthState signedOut(std::optional<QString> tenantSlug = std::nullopt,
                                             std::optional<QString> notice = std::nullopt);
    // Takes the same three values that a LoginOutcome of kind passwordChangeRequired carries; the
    // token travels with the state so that the password change can still be made later.
    [[nodiscard]] static AuthState mustChangePassword(AppUser user, PasswordChangeReason reason, QString changeToken);
    [[nodiscard]] static AuthState totpRequired(AppUser user, QString totpToken);
    [[nodiscard]] static AuthState signedIn(AppUser user);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool hasUser() const { return m_user.has_value(); }
    [[nodiscard]] const std::optional<AppUser> &user() const { return m_user; }
    [[nodiscard]] AppUser userOrEmpty() const { return m_user.value_or(AppUser()); }
    [[nodiscard]] const std::optional<QString> &tenantSlug() const { return m_tenantSlug; }
    [[nodiscard]] const std::optional<QString> &notice() const { return m_notice; }
    // QML cannot tell a missing slug from an empty one; tenantSlug() keeps the two apart. The same
    // holds for the notice below.
    [[nodiscard]] QString tenantSlugOrEmpty() const { return m_tenantSlug.value_or(QString()); }
    [[nodiscard]] QString noticeOrEmpty() const { return m_notice.value_or(QString()); }
    [[nodiscard]] PasswordChangeReason reason() const { return m_reason; }
    [[nodiscard]] const QString &changeToken() const { return m_changeToken; }
    [[nodiscard]] const QString &totpToken() const { return m_totpToken; }

    Q_INVOKABLE [[nodiscard]] QString toString() const;
    // Compares the tokens too, so a fresh token makes a different state even when everything QML
    // can read is the same.
    bool operator==(const AuthState &) const = default;
    friend size_t qHash(const AuthState &r, size_t seed = 0)
    {
        return hashing::Fold(u"AuthState", seed)
            .all(r.m_kind, r.m_user, r.m_tenantSlug, r.m_notice, r.m_reason, r.m_changeToken, r.m_totpToken);
    }

private:
    // Must stay restoring: the default constructor and restoring() both rely on this initialiser.
    Kind m_kind = Kind::restoring;
    std::optional<AppUser> m_user;
    std::optional<QString> m_tenantSlug;
    std::optional<QString> m_notice;
    PasswordChangeReason m_reason = PasswordChangeReason::firstLogin;
    QString m_changeToken;
    QString m_totpToken;
};

} // namespace pelvo
