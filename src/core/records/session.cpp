/*
 * Reads the signed-in user, the user's tenant and the answer to a login from JSON, and builds the
 * login outcomes and authentication states. LoginOutcome and AuthState are both tagged by m_kind:
 * a factory sets the kind together with the fields that belong to it, and toString switches on the
 * kind to print just those. Reading a login nests three levels deep, from outcome to user to
 * tenant. Tokens are carried in the objects, but their text is kept out of the printed form.
 */
#include "session.h"
#include "jsonreader.h"

namespace pelvo {

using namespace Qt::StringLiterals;

ReadResult<TenantInfo> TenantInfo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"TenantInfo");
    QString id = r.text("id"_L1);
    QString slug = r.text("slug"_L1);
    QString name = r.text("name"_L1);
    std::optional<QDateTime> due;
    // Only a text is handed on to be read as a date-time. A missing key, null or a number leaves
    // the due date empty without reporting a problem.
    if (const QJsonValue v = r.raw("deletion_due_at"_L1); v.isString())
        due = r.optDateTime("deletion_due_at"_L1);
    return r.finish(TenantInfo(std::move(id), std::move(slug), std::move(name), std::move(due)));
}

QString TenantInfo::toString() const
{
    return textform::Builder(u"TenantInfo")
        .field(u"id", m_id).field(u"slug", m_slug).field(u"name", m_name).field(u"deletionDueAt", m_deletionDueAt)
        .done();
}

ReadResult<AppUser> AppUser::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"AppUser");
    QString id = r.text("id"_L1);
    QString email = r.text("email"_L1);
    QString name = r.text("name"_L1);
    // The role has to be known before the permissions are worked out, because it supplies their
    // defaults.
    const Role role = parseRole(r.text("role"_L1));
    TenantInfo tenant = r.nested<TenantInfo>("tenant"_L1, &TenantInfo::fromJson);
    QStringList branchIds = r.textList("branch_ids"_L1);
    QDateTime expires = r.dateTime("password_expires_at"_L1);
    const QJsonValue perms = json.value("permissions"_L1);
    // An array, even an empty one, replaces the role's defaults instead of adding to them. The
    // defaults apply when the key is missing, null or of some other type.
    const PermissionSet permissions =
        perms.isArray() ? PermissionSet(parsePermissions(perms.toArray())) : defaultPermissionsFor(role);
    return r.finish(AppUser(std::move(id), std::move(email), std::move(name), role, std::move(tenant),
                            std::move(branchIds), std::move(expires), permissions));
}

QString AppUser::toString() const
{
    return textform::Builder(u"AppUser")
        .field(u"id", m_id).field(u"email", m_email).field(u"name", m_name).field(u"role", m_role)
        .field(u"tenant", m_tenant).field(u"branchIds", m_branchIds).field(u"passwordExpiresAt", m_passwordExpiresAt)
        .field(u"permissions", m_permissions)
        .done();
}

// Starts from a default outcome and sets just the kind and user, so reason and tokens keep their
// default values. The other factories work the same way, which means a field is meaningful only
// for the kinds whose factory fills it.
LoginOutcome LoginOutcome::signedIn(AppUser user)
{
    LoginOutcome o;
    o.m_kind = Kind::signedIn;
    o.m_user = std::move(user);
    return o;
}

LoginOutcome LoginOutcome::passwordChangeRequired(AppUser user, PasswordChangeReason reason, QString changeToken)
{
    LoginOutcome o;
    o.m_kind = Kind::passwordChangeRequired;
    o.m_user = std::move(user);
    o.m_reason = reason;
    o.m_changeToken = std::move(changeToken);
    return o;
}

LoginOutcome LoginOutcome::totpRequired(AppUser user, QString totpToken)
{
    LoginOutcome o;
    o.m_kind = Kind::totpRequired;
    o.m_user = std::move(user);
    o.m_totpToken = std::move(totpToken);
    return o;
}

ReadResult<LoginOutcome> LoginOutcome::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"LoginOutcome");
    // The user is read before the status is looked at, since all three outcomes carry one.
    AppUser user = r.nested<AppUser>("user"_L1, &AppUser::fromJson);
    const QJsonValue statusValue = json.value("status"_L1);
    const QString status = statusValue.isString() ? statusValue.toString() : QString();
    // Each token key is read only inside its own branch, so an answer with another status is not
    // faulted for lacking it.
    if (status == u"totp_required") {
        QString token = r.text("totp_token"_L1);
        return r.finish(totpRequired(std::move(user), std::move(token)));
    }
    if (status == u"password_change_required") {
        const QJsonValue reason = json.value("reason"_L1);
        // A reason that is missing or not a text counts as firstLogin; a text goes through the
        // parser.
        const PasswordChangeReason why =
            reason.isString() ? parsePasswordChangeReason(reason.toString()) : PasswordChangeReason::firstLogin;
        QString token = r.text("change_token"_L1);
        return r.finish(passwordChangeRequired(std::move(user), why, std::move(token)));
    }
    return r.finish(signedIn(std::move(user)));
}

QString LoginOutcome::toString() const
{
    // There is no default label, so a compiler can warn when a new kind is added without a case
    // here.
    switch (m_kind) {
    case Kind::signedIn:
        return textform::Builder(u"LoginOutcome.signedIn").field(u"user", m_user).done();
    case Kind::passwordChangeRequired:
        // The builder is given only the name of the token field, not its value, so the token
        // cannot end up in a log through this text. Keep it that way when adding fields.
        return textform::Builder(u"LoginOutcome.passwordChangeRequired")
            .field(u"user", m_user).field(u"reason", m_reason).secret(u"changeToken").done();
    case Kind::totpRequired:
        return textform::Builder(u"LoginOutcome.totpRequired").field(u"user", m_user).secret(u"totpToken").done();
    }
    // Reached only if m_kind holds a value outside the listed cases; the result is then a null
    // string.
    return {};
}

// The one factory here without a user: it carries an optional tenant slug and an optional notice,
// and either may be empty.
AuthState AuthState::signedOut(std::optional<QString> tenantSlug, std::optional<QString> notice)
{
    AuthState s;
    s.m_kind = Kind::signedOut;
    s.m_tenantSlug = std::move(tenantSlug);
    s.m_notice = std::move(notice);
    return s;
}

// Takes the same three values as the matching login outcome, so the change token stays with the
// state that needs it.
AuthState AuthState::mustChangePassword(AppUser user, PasswordChangeReason reason, QString changeToken)
{
    AuthState s;
    s.m_kind = Kind::mustChangePassword;
    s.m_user = std::move(user);
    s.m_reason = reason;
    s.m_changeToken = std::move(changeToken);
    return s;
}

AuthState AuthState::totpRequired(AppUser user, QString totpToken)
{
    AuthState s;
    s.m_kind = Kind::totpRequired;
    s.m_user = std::move(user);
    s.m_totpToken = std::move(totpToken);
    return s;
}

AuthState AuthState::signedIn(AppUser user)
{
    AuthState s;
    s.m_kind = Kind::signedIn;
    s.m_user = std::move(user);
    return s;
}

QString AuthState::toString() const
{
    // As with the login outcome, tokens are passed by field name only, and restoring has no fields
    // to print.
    switch (m_kind) {
    case Kind::restoring:
        return u"AuthState.restoring()"_s;
    case Kind::signedOut:
        return textform::Builder(u"AuthState.signedOut").field(u"tenantSlug", m_tenantSlug).field(u"notice", m_notice).done();
    case Kind::mustChangePassword:
        return textform::Builder(u"AuthState.mustChangePassword")
            .field(u"user", m_user).field(u"reason", m_reason).secret(u"changeToken").done();
    case Kind::totpRequired:
        return textform::Builder(u"AuthState.totpRequired").field(u"user", m_user).secret(u"totpToken").done();
    case Kind::signedIn:
        return textform::Builder(u"AuthState.signedIn").field(u"user", m_user).done();
    }
    return {};
}

} // namespace pelvo
