/*
 * Registers the /v1/staff endpoints, through which a signed-in member lists, creates, edits and
 * removes other members and resets their passwords. Writes to an existing member first pass
 * editRefusal, which settles permission, existence, self-editing, role and branch scope; creation
 * checks role and branches itself, since there is no record yet. Input is checked in full before a
 * changed copy of the record goes to auth().saveUser, so a refused request leaves the stored
 * member as it was. Creation and reset share issueTemporary, whose clear password appears in that
 * one reply. Each successful write adds an audit entry.
 */
#include "routes_staff.h"

#include "audittrail.h"

#include <QRandomGenerator>
#include <QSet>

namespace sandbox {

namespace {
// A member's fields as the staff editor shows them; passwords and two-factor secrets never go in.
const QStringList kStaffFields{QStringLiteral("name"), QStringLiteral("email"), QStringLiteral("role"), QStringLiteral("branch_ids"),
                               QStringLiteral("permissions"), QStringLiteral("status")};
} // namespace

namespace {

const QString kUsers = QStringLiteral("users");

QString roleOf(const QJsonObject &user)
{
    return user.value(QStringLiteral("role")).toString();
}

QStringList textsOf(const QJsonValue &v)
{
    QStringList out;
    for (const auto &e : v.toArray())
        out.append(e.toString());
    return out;
}

// The member as the service sends it: never a password digest, a salt or a TOTP secret.
QJsonObject staffReply(const QJsonObject &u)
{
    // The fields are picked one by one, so a key newly added to the stored record stays out of
    // replies until it is named here. Defaults fill the gaps: a record without a status is sent as
    // active, and one without branches gets an empty array.
    QJsonObject out{{QStringLiteral("id"), u.value(QStringLiteral("id"))},
                    {QStringLiteral("email"), u.value(QStringLiteral("email"))},
                    {QStringLiteral("name"), u.value(QStringLiteral("name"))},
                    {QStringLiteral("role"), u.value(QStringLiteral("role"))},
                    {QStringLiteral("status"), u.value(QStringLiteral("status")).toString(QStringLiteral("active"))},
                    {QStringLiteral("branch_ids"), u.value(QStringLiteral("branch_ids")).toArray()},
                    {QStringLiteral("permissions"), u.value(QStringLiteral("permissions")).toArray()},
                    {QStringLiteral("must_change_password"), u.value(QStringLiteral("must_change_password")).toBool()}};
    for (const char *key : {"last_login_at", "created_at"}) {
        const QJsonValue v = u.value(QLatin1String(key));
        if (v.isString() && !v.toString().isEmpty())
            out.insert(QLatin1String(key), v);
    }
    return out;
}

// The roles the caller may give, and whose members the caller may edit.
QStringList givableRoles(const QJsonObject &caller, const QStringList &permissions)
{
    // No list here names "owner", so an owner can be neither created nor edited through these
    // routes, not even by another owner. The role decides before the permissions do: only an owner
    // may give manager or custom.
    if (roleOf(caller) == QLatin1String("owner"))
        return {QStringLiteral("manager"), QStringLiteral("custom"), QStringLiteral("waiter"), QStringLiteral("kitchen")};
    if (permissions.contains(QStringLiteral("staff.manage")))
        return {QStringLiteral("waiter"), QStringLiteral("kitchen")};
    return {};
}

// The implications, one level deep, and the canonical order.
QJsonArray closedPermissions(const QStringList &given, const QStringList &canonical)
{
    QSet<QString> set(given.cbegin(), given.cend());
    for (const QString &p : given) {
        if (p == u"bills.close" || p == u"items.cancel" || p == u"bills.discount" || p == u"bills.comp")
            set.insert(QStringLiteral("floor"));
        // bills.close itself implies floor, so both are added here by hand; the loop doesn't look
        // at keys it has added. A new implication that leads to further ones has to list them all
        // in the same way. For example, ["bills.reopen"] becomes bills.reopen, bills.close and
        // floor.
        if (p == u"bills.writeoff" || p == u"bills.reopen") {
            set.insert(QStringLiteral("floor"));
            set.insert(QStringLiteral("bills.close"));
        }
    }
    // Walking the canonical list rather than the set gives a stable order, as QSet has none, so
    // equal permission sets are stored as equal arrays. A key that the canonical list lacks is
    // dropped.
    QJsonArray out;
    for (const QString &k : canonical)
        if (set.contains(k))
            out.append(k);
    return out;
}

// A shape check only: at most 254 UTF-16 units, no whitespace, one @ with text before it, and a
// dot inside the domain. The caller trims first, since a space at either end would fail here.
bool validEmail(const QString &e)
{
    if (e.isEmpty() || e.size() > 254)
        return false;
    for (QChar c : e)
        if (c.isSpace())
            return false;
    const qsizetype at = e.indexOf(QLatin1Char('@'));
    if (at <= 0 || e.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    const QString domain = e.mid(at + 1);
    // The bounds skip the first and last character, so the dot needs a neighbour on both sides. In
    // "b.c" index 1 is tested and passes; in ".com" only indexes 1 and 2 are, and in "b." none, so
    // both fail.
    for (qsizetype i = 1; i + 1 < domain.size(); ++i)
        if (domain.at(i) == QLatin1Char('.'))
            return true;
    return false;
}

bool validName(const QString &n)
{
    // Counts code points, not UTF-16 units: an emoji outside the basic plane takes two QChars but
    // counts once towards the 120.
    const qsizetype points = n.toUcs4().size();
    return points >= 1 && points <= 120;
}

// Twelve characters from a set without look-alikes.
QString temporaryPassword()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString out;
    // The alphabet has 24 capitals, 24 small letters and 8 digits, 56 in all, which gives about 70
    // bits over twelve draws. system() draws from the operating system's generator rather than a
    // seeded sequence, and bounded() stays below the size, so at() is in range.
    for (int i = 0; i < 12; ++i)
        out.append(alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size()))));
    return out;
}

} // namespace

// The helper lambdas are locals of the constructor, but the handlers run after it has returned.
// They are therefore captured by copy; a capture by reference would dangle.
StaffRoutes::StaffRoutes(SandboxServer &server)
    : Routes(server)
{
    // The caller's branch scope: none for the owner and for members without branches (they
    // work everywhere), else their own list.
    auto scopeOf = [](const QJsonObject &caller) {
        return roleOf(caller) == QLatin1String("owner") ? QStringList() : textsOf(caller.value(QStringLiteral("branch_ids")));
    };
    // Valid branch ids for a write: 1 to 50 known ids, each in the caller's scope.
    auto branchesOk = [this, scopeOf](const QJsonValue &v, const QJsonObject &caller) {
        if (!v.isArray())
            return false;
        const QJsonArray ids = v.toArray();
        if (ids.isEmpty() || ids.size() > 50)
            return false;
        const QStringList scope = scopeOf(caller);
        for (const auto &id : ids) {
            if (!id.isString() || !state().collection(QStringLiteral("branches")).contains(id.toString()))
                return false;
            // An empty scope means no limit, so it must be tested before contains, which would
            // refuse every id. With scope ["b1"], a request for ["b1", "b2"] fails as a whole;
            // nothing is trimmed to fit.
            if (!scope.isEmpty() && !scope.contains(id.toString()))
                return false;
        }
        return true;
    };
    // Known keys only; the result is closed under the implications.
    auto permissionsOf = [this](const QJsonValue &v) -> std::optional<QJsonArray> {
        if (!v.isArray())
            return std::nullopt;
        QStringList keys;
        for (const auto &k : v.toArray()) {
            if (!k.isString() || !auth().permissionKeys().contains(k.toString()))
                return std::nullopt;
            keys.append(k.toString());
        }
        // An empty list is refused too, so these routes can't leave a custom member without a
        // single permission.
        if (keys.isEmpty())
            return std::nullopt;
        return closedPermissions(keys, auth().permissionKeys());
    };
    // Whether the caller may change this member; an error reply when not.
    auto editRefusal = [this](const Caller &caller, const QString &id) -> std::optional<Reply> {
        const QStringList perms = auth().effectivePermissions(caller.user);
        // The permission comes first, so a caller without it gets the same 403 for any id and
        // can't learn which members exist.
        if (!perms.contains(QStringLiteral("staff.manage")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const auto member = auth().userById(id);
        if (!member)
            return Reply::error(404, QStringLiteral("not_found"));
        // Keeps callers from disabling, removing or resetting themselves through these routes. It
        // comes before the role check, which would answer a plain 403 to an owner or manager who
        // names their own id.
        if (id == caller.userId)
            return Reply::error(409, QStringLiteral("cannot_modify_self"));
        if (!givableRoles(caller.user, perms).contains(roleOf(*member)))
            return Reply::error(403, QStringLiteral("forbidden"));
        if (roleOf(caller.user) != QLatin1String("owner")) {
            const QStringList mine = textsOf(caller.user.value(QStringLiteral("branch_ids")));
            // Every branch of the member has to be the caller's as well: a caller with ["b1"] may
            // not edit a member with ["b1", "b2"], as the change would also reach b2.
            for (const QString &b : textsOf(member->value(QStringLiteral("branch_ids"))))
                if (!mine.contains(b))
                    return Reply::error(403, QStringLiteral("forbidden"));
        }
        // No refusal also means that the member exists, and the handlers rely on that when they
        // dereference userById(id) without a check.
        return std::nullopt;
    };
    // A new one-time password: the member must change it at the next sign-in, within 7 days.
    auto issueTemporary = [this](QJsonObject &user) {
        // Changes only the object passed in, so the caller must save it afterwards. The record
        // gets the salt and the digest; the clear password goes only into the returned object and
        // can't be read back later.
        const QString password = temporaryPassword();
        const QString salt = state().randomToken(8);
        user.insert(QStringLiteral("password_salt"), salt);
        user.insert(QStringLiteral("password_hash"), SandboxState::hashPassword(salt, password));
        user.insert(QStringLiteral("must_change_password"), true);
        const QString expires = SandboxState::iso(state().now().addDays(7));
        user.insert(QStringLiteral("temporary_password_expires_at"), expires);
        user.insert(QStringLiteral("password_changed_at"), SandboxState::iso(state().now()));
        return QJsonObject{{QStringLiteral("temporary_password"), password},
                           {QStringLiteral("temporary_password_expires_at"), expires}};
    };

    on("GET", QStringLiteral("/v1/staff"), needs::member, [this](const Request &, const Caller &caller) {
        const QStringList perms = auth().effectivePermissions(caller.user);
        if (!perms.contains(QStringLiteral("staff.manage")) && !perms.contains(QStringLiteral("history"))
            && !perms.contains(QStringLiteral("audit")))
            return Reply::error(403, QStringLiteral("forbidden"));
        QJsonArray items;
        for (const QJsonObject &u : state().collection(kUsers).all())
            items.append(staffReply(u));
        return Reply::list(items);
    });

    on("POST", QStringLiteral("/v1/staff"), needs::member,
       [this, branchesOk, permissionsOf, issueTemporary](const Request &r, const Caller &caller) {
        const QStringList perms = auth().effectivePermissions(caller.user);
        if (!perms.contains(QStringLiteral("staff.manage")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QString role = r.body.value(QStringLiteral("role")).toString();
        if (!givableRoles(caller.user, perms).contains(role))
            return Reply::error(422, QStringLiteral("invalid_role"));
        const QString email = r.body.value(QStringLiteral("email")).toString().trimmed();
        if (!r.body.value(QStringLiteral("email")).isString() || !validEmail(email))
            return Reply::error(422, QStringLiteral("invalid_email"));
        const QString name = r.body.value(QStringLiteral("name")).toString().trimmed();
        if (!r.body.value(QStringLiteral("name")).isString() || !validName(name))
            return Reply::error(422, QStringLiteral("invalid_name"));
        if (!branchesOk(r.body.value(QStringLiteral("branch_ids")), caller.user))
            return Reply::error(422, QStringLiteral("invalid_branches"));
        QJsonArray permissions;
        // Only the custom role carries its own permissions. For the other roles the mere presence
        // of the key is refused, even with null or an empty array, instead of being silently
        // ignored.
        const bool hasPermissions = r.body.contains(QStringLiteral("permissions"));
        if (role == QLatin1String("custom")) {
            const auto closed = permissionsOf(r.body.value(QStringLiteral("permissions")));
            if (!closed)
                return Reply::error(422, QStringLiteral("invalid_permissions"));
            permissions = *closed;
        } else if (hasPermissions) {
            return Reply::error(422, QStringLiteral("invalid_permissions"));
        }
        if (auth().userByEmail(email))
            return Reply::error(409, QStringLiteral("email_taken"));
        QJsonObject user{{QStringLiteral("id"), state().nextId(QStringLiteral("us"))},
                         {QStringLiteral("email"), email},
                         {QStringLiteral("name"), name},
                         {QStringLiteral("role"), role},
                         {QStringLiteral("branch_ids"), r.body.value(QStringLiteral("branch_ids")).toArray()},
                         {QStringLiteral("permissions"), permissions},
                         {QStringLiteral("totp_enabled"), false},
                         {QStringLiteral("status"), QStringLiteral("active")},
                         {QStringLiteral("created_at"), state().stamp()}};
        // Has to run before saveUser, or the stored member would lack the salt, digest and expiry.
        QJsonObject reply = issueTemporary(user);
        auth().saveUser(user);
        audit::record(state(), {caller.userId, QStringLiteral("staff.created"), user.value(QStringLiteral("id")).toString(), {}, {},
                                audit::fieldsOf(user, kStaffFields), r.remote});
        reply.insert(QStringLiteral("staff"), staffReply(user));
        return Reply::json(reply, 201);
    });

    on("PATCH", QStringLiteral("/v1/staff/:id"), needs::member,
       [this, editRefusal, branchesOk, permissionsOf](const Request &r, const Caller &caller) {
        const QString id = r.param(QStringLiteral("id"));
        if (auto refusal = editRefusal(caller, id))
            return std::move(*refusal);
        // A copy: a later 422 returns without saving, so either all fields of the request take
        // effect or none.
        QJsonObject user = *auth().userById(id);
        const QJsonObject was = user;
        static const QStringList known = {QStringLiteral("name"), QStringLiteral("branch_ids"), QStringLiteral("status"),
                                          QStringLiteral("permissions")};
        if (r.body.isEmpty())
            return Reply::error(422, QStringLiteral("invalid_body"));
        // One unknown key refuses the whole request. That also covers email and role, which can't
        // be changed here.
        for (auto it = r.body.constBegin(); it != r.body.constEnd(); ++it)
            if (!known.contains(it.key()))
                return Reply::error(422, QStringLiteral("invalid_body"));
        if (r.body.contains(QStringLiteral("name"))) {
            const QJsonValue v = r.body.value(QStringLiteral("name"));
            if (!v.isString() || !validName(v.toString().trimmed()))
                return Reply::error(422, QStringLiteral("invalid_name"));
            user.insert(QStringLiteral("name"), v.toString().trimmed());
        }
        if (r.body.contains(QStringLiteral("branch_ids"))) {
            if (!branchesOk(r.body.value(QStringLiteral("branch_ids")), caller.user))
                return Reply::error(422, QStringLiteral("invalid_branches"));
            user.insert(QStringLiteral("branch_ids"), r.body.value(QStringLiteral("branch_ids")).toArray());
        }
        bool disabling = false;
        if (r.body.contains(QStringLiteral("status"))) {
            const QString status = r.body.value(QStringLiteral("status")).toString();
            if (status != u"active" && status != u"disabled")
                return Reply::error(422, QStringLiteral("invalid_body"));
            // True only for a real change to disabled, so sending "disabled" again doesn't call
            // revokeUser a second time. It is read before the insert below, which overwrites the
            // old status.
            disabling = status == u"disabled" && user.value(QStringLiteral("status")).toString() != u"disabled";
            user.insert(QStringLiteral("status"), status);
        }
        if (r.body.contains(QStringLiteral("permissions"))) {
            const auto closed = permissionsOf(r.body.value(QStringLiteral("permissions")));
            // roleOf(user) is the stored role, as the request can't change it. The keys given
            // replace the old list rather than add to it.
            if (roleOf(user) != QLatin1String("custom") || !closed)
                return Reply::error(422, QStringLiteral("invalid_permissions"));
            user.insert(QStringLiteral("permissions"), *closed);
        }
        auth().saveUser(user);
        if (disabling)
            auth().revokeUser(id);
        const auto [before, after] = audit::changedFields(was, user, kStaffFields);
        audit::record(state(), {caller.userId, QStringLiteral("staff.updated"), id, {}, before, after, r.remote});
        return Reply::json(staffReply(user));
    });

    on("DELETE", QStringLiteral("/v1/staff/:id"), needs::member, [this, editRefusal](const Request &r, const Caller &caller) {
        const QString id = r.param(QStringLiteral("id"));
        if (auto refusal = editRefusal(caller, id))
            return std::move(*refusal);
        auth().revokeUser(id);
        // The entry has to be written before the remove below, because it reads the member's last
        // values from the record. They go in as the old state, with nothing after.
        audit::record(state(), {caller.userId, QStringLiteral("staff.removed"), id, {},
                                audit::fieldsOf(*auth().userById(id), kStaffFields), {}, r.remote});
        state().collection(kUsers).remove(id);
        return Reply::empty(204);
    });

    on("POST", QStringLiteral("/v1/staff/:id/reset-password"), needs::member,
       [this, editRefusal, issueTemporary](const Request &r, const Caller &caller) {
        const QString id = r.param(QStringLiteral("id"));
        if (auto refusal = editRefusal(caller, id))
            return std::move(*refusal);
        QJsonObject user = *auth().userById(id);
        QJsonObject reply = issueTemporary(user);
        auth().saveUser(user);
        auth().revokeUser(id);
        // Only the name is recorded, so neither the temporary password nor anything derived from
        // it gets into the log.
        audit::record(state(), {caller.userId, QStringLiteral("staff.password_reset"), id, {}, {},
                                audit::fieldsOf(user, {QStringLiteral("name")}), r.remote});
        reply.insert(QStringLiteral("staff"), staffReply(user));
        return Reply::json(reply);
    });
}

} // namespace sandbox
