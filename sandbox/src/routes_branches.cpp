/*
 * Lists, creates, edits and deletes branches. Reading is open to members within their own scope,
 * while the three writes demand the owner. Each write makes all its checks before it first touches
 * a collection, so a refused request changes nothing, and ends with an audit entry over the same
 * set of fields. Replies that carry a branch go through branchReply, which picks the keys that
 * leave the server. Deleting also reaches into tables and users, so that neither keeps pointing at
 * the removed branch.
 */
#include "routes_branches.h"

#include "audittrail.h"

#include "tables.h"

#include <QRegularExpression>

namespace sandbox {

namespace {

// The branch as the service sends it; internal keys of the record stay inside.
QJsonObject branchReply(const QJsonObject &b)
{
    // The keys are picked one by one, so a new key in the record stays hidden until it is added
    // here. A record without is_active counts as active.
    QJsonObject out{{QStringLiteral("id"), b.value(QStringLiteral("id"))},
                    {QStringLiteral("slug"), b.value(QStringLiteral("slug"))},
                    {QStringLiteral("name"), b.value(QStringLiteral("name"))},
                    {QStringLiteral("is_active"), b.value(QStringLiteral("is_active")).toBool(true)}};
    // The address and creation time are left out when the record has none, rather than sent as
    // null.
    const QJsonValue address = b.value(QStringLiteral("address"));
    if (address.isString())
        out.insert(QStringLiteral("address"), address);
    const QJsonValue created = b.value(QStringLiteral("created_at"));
    if (created.isString())
        out.insert(QStringLiteral("created_at"), created);
    return out;
}

QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
bool isOwner(const Caller &caller) { return text(caller.user, "role") == QLatin1String("owner"); }

// The name and address rules of a create and an edit; none when both hold.
std::optional<Reply> refuseFields(const QJsonObject &body)
{
    // Length is judged after trimming and in code points, so a name of spaces is refused and a
    // character outside the basic plane counts once. The callers store the same trimmed form.
    const QJsonValue name = body.value(QStringLiteral("name"));
    if (!name.isString() || name.toString().trimmed().isEmpty() || codePoints(name.toString().trimmed()) > 120)
        return Reply::error(422, QStringLiteral("invalid_name"), QStringLiteral("name must be 1 to 120 characters"));
    // Missing and null are both accepted and count as no address; a number or an object is
    // refused.
    const QJsonValue address = body.value(QStringLiteral("address"));
    if (!(address.isString() || address.isNull() || address.isUndefined()) || codePoints(address.toString().trimmed()) > 500)
        return Reply::error(422, QStringLiteral("invalid_address"), QStringLiteral("address must be at most 500 characters"));
    return std::nullopt;
}

// A branch's fields as its editor shows them.
const QStringList kBranchFields{QStringLiteral("name"), QStringLiteral("slug"), QStringLiteral("address"), QStringLiteral("is_active")};

// A blank, null or missing address removes the key. An edit that leaves the address out therefore
// clears it, so a client has to send it again to keep it.
void putAddress(QJsonObject &branch, const QJsonObject &body)
{
    const QString address = body.value(QStringLiteral("address")).toString().trimmed();
    if (address.isEmpty())
        branch.remove(QStringLiteral("address"));
    else
        branch.insert(QStringLiteral("address"), address);
}

} // namespace

BranchRoutes::BranchRoutes(SandboxServer &server)
    : Routes(server)
{
    // Only the caller's branches: a member with branch ids works in those alone, the owner and
    // members without any in all of them.
    on("GET", QStringLiteral("/v1/branches"), needs::member, [this](const Request &, const Caller &caller) {
        // An empty scope means no restriction. The owner's branch_ids are not even read, so
        // entries there cannot narrow the owner's list.
        QStringList scope;
        if (caller.user.value(QStringLiteral("role")).toString() != QLatin1String("owner"))
            for (const auto &v : caller.user.value(QStringLiteral("branch_ids")).toArray())
                scope.append(v.toString());
        QJsonArray items;
        for (const QJsonObject &b : state().collection(QStringLiteral("branches")).all())
            if (scope.isEmpty() || scope.contains(b.value(QStringLiteral("id")).toString()))
                items.append(branchReply(b));
        return Reply::list(items);
    });

    // Branch writes are the owner's and announce nothing.
    on("POST", QStringLiteral("/v1/branches"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!isOwner(caller))
            return Reply::error(403, QStringLiteral("forbidden"));
        // One letter or digit, then up to 39 more, each of which may have a single hyphen before
        // it. So "old-town" passes, while "-old", "old-" and "old--town" fail, and hyphens do not
        // count towards the 40.
        static const QRegularExpression slugPattern(QStringLiteral("^[a-z0-9](?:[a-z0-9]|-[a-z0-9]){0,39}$"));
        const QJsonValue slug = r.body.value(QStringLiteral("slug"));
        if (!slug.isString() || !slugPattern.match(slug.toString()).hasMatch())
            return Reply::error(422, QStringLiteral("invalid_slug"), QStringLiteral("slug must be 1 to 40 lower-case letters or digits"));
        if (auto refusal = refuseFields(r.body))
            return *refusal;
        // An exact comparison is enough, since the pattern admits no upper case. It runs before
        // nextId, so a taken slug uses up no id.
        for (const QJsonObject &b : state().collection(QStringLiteral("branches")).all())
            if (text(b, "slug") == slug.toString())
                return Reply::error(409, QStringLiteral("slug_taken"), QStringLiteral("another branch has this slug"));
        // The only place where slug and created_at are set; the edit below carries both over
        // unchanged.
        QJsonObject branch{{QStringLiteral("id"), state().nextId(QStringLiteral("br"))},
                           {QStringLiteral("slug"), slug.toString()},
                           {QStringLiteral("name"), r.body.value(QStringLiteral("name")).toString().trimmed()},
                           {QStringLiteral("is_active"), true},
                           {QStringLiteral("created_at"), state().stamp()}};
        putAddress(branch, r.body);
        state().collection(QStringLiteral("branches")).put(branch);
        const QString id = text(branch, "id");
        // The new branch is both the subject of the entry and the branch it belongs to, hence the
        // id twice. The "before" side is empty because nothing existed.
        audit::record(state(), {caller.userId, QStringLiteral("branch.created"), id, id, {},
                                audit::fieldsOf(branch, kBranchFields), r.remote});
        return Reply::json(branchReply(branch), 201);
    });

    // The slug stays as created; a slug in the body is ignored.
    on("PATCH", QStringLiteral("/v1/branches/:id"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!isOwner(caller))
            return Reply::error(403, QStringLiteral("forbidden"));
        Collection &branches = state().collection(QStringLiteral("branches"));
        const QString id = r.param(QStringLiteral("id"));
        // Answers an unknown id before the body is examined, so a bad body sent to a missing
        // branch gives 404, not 422.
        if (!branches.contains(id))
            return Reply::error(404, QStringLiteral("not_found"));
        if (auto refusal = refuseFields(r.body))
            return *refusal;
        // Required on every edit, as is the name: the request carries the editor's full set of
        // fields, not just the changed ones.
        const QJsonValue active = r.body.value(QStringLiteral("is_active"));
        if (!active.isBool())
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("is_active must be a boolean"));
        // Starts from the stored record, so keys the request does not cover, such as id, slug and
        // internal ones, survive the put.
        QJsonObject branch = branches.value(id);
        // Kept before the edits as the audit's "before" side; after the put the collection holds
        // only the new values.
        const QJsonObject was = branch;
        branch.insert(QStringLiteral("name"), r.body.value(QStringLiteral("name")).toString().trimmed());
        branch.insert(QStringLiteral("is_active"), active.toBool());
        putAddress(branch, r.body);
        branches.put(branch);
        const auto [before, after] = audit::changedFields(was, branch, kBranchFields);
        audit::record(state(), {caller.userId, QStringLiteral("branch.updated"), id, id, before, after, r.remote});
        return Reply::json(branchReply(branch));
    });

    // Its tables go with it, and members lose it from their branches.
    on("DELETE", QStringLiteral("/v1/branches/:id"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!isOwner(caller))
            return Reply::error(403, QStringLiteral("forbidden"));
        Collection &branches = state().collection(QStringLiteral("branches"));
        const QString id = r.param(QStringLiteral("id"));
        if (!branches.contains(id))
            return Reply::error(404, QStringLiteral("not_found"));
        // At least one branch has to remain, whatever its is_active says.
        if (branches.order.size() <= 1)
            return Reply::error(409, QStringLiteral("last_branch"), QStringLiteral("the last branch cannot be deleted"));
        // Only open bills stand in the way. Closed sessions of the branch do not block the delete
        // and are not removed by it.
        for (const QJsonObject &s : state().collection(QStringLiteral("sessions")).all())
            if (text(s, "branch_id") == id && text(s, "status") == QLatin1String("open"))
                return Reply::error(409, QStringLiteral("branch_has_open_bills"), QStringLiteral("the branch has open bills"));
        Collection &tables = state().collection(QStringLiteral("tables"));
        for (const QJsonObject &t : tables.all())
            if (text(t, "branch_id") == id)
                tables.remove(text(t, "id"));
        Collection &users = state().collection(QStringLiteral("users"));
        // Each user is a copy, so a changed branch list counts only once it is put back.
        for (QJsonObject u : users.all()) {
            QJsonArray ids = u.value(QStringLiteral("branch_ids")).toArray();
            QJsonArray kept;
            for (const QJsonValue &v : ids)
                if (v.toString() != id)
                    kept.append(v);
            // The lengths differ only if the branch was in the list, so users who never had it are
            // not written again. With "a", "b" and "a" deleted, two entries become one and the
            // user is stored.
            if (kept.size() != ids.size()) {
                u.insert(QStringLiteral("branch_ids"), kept);
                users.put(u);
            }
        }
        // Has to come before the removal, because the branch's last field values are read from the
        // collection here. The "after" side is empty.
        audit::record(state(), {caller.userId, QStringLiteral("branch.deleted"), id, id,
                                audit::fieldsOf(branches.value(id), kBranchFields), {}, r.remote});
        branches.remove(id);
        return Reply::empty();
    });
}

} // namespace sandbox
