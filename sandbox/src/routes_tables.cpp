/*
 * Registers the endpoints that edit, delete and reorder a branch's tables and renew their QR
 * codes. Each handler first finds the table or branch, then asks mayManage about the branch, and
 * only then looks at the request body or changes anything. For a single table the branch comes
 * from the stored record, not from the request. Each successful write records an audit entry and
 * attaches a table.updated event for the branch to its reply, so deletion and reordering are
 * announced under that name too.
 */
#include "routes_tables.h"

#include "audittrail.h"
#include "listpaging.h"

#include "bills.h"
#include "tables.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

namespace sandbox {

namespace {

QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }

QJsonObject tableEvent(const QString &id) { return {{QStringLiteral("table_id"), id}}; }

} // namespace

// Holding tables.manage isn't enough on its own; the branch has to be in the caller's scope too.
// The handlers pass a branch id that they have already looked up.
bool TableAdminRoutes::mayManage(const Caller &caller, const QString &branchId) const
{
    if (!auth().effectivePermissions(caller.user).contains(QStringLiteral("tables.manage")))
        return false;
    return inBranchScope(caller.user, branchId);
}

TableAdminRoutes::TableAdminRoutes(SandboxServer &server)
    : Routes(server)
{
    // The body is the table's whole editable state: a capacity left out is cleared.
    on("PATCH", QStringLiteral("/v1/tables/:id"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString id = r.param(QStringLiteral("id"));
        Collection &tables = state().collection(QStringLiteral("tables"));
        if (!tables.contains(id))
            return Reply::error(404, QStringLiteral("not_found"));
        QJsonObject table = tables.value(id);
        const QJsonObject was = table;
        const QString branchId = text(table, "branch_id");
        if (!mayManage(caller, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));

        const QJsonValue nameValue = r.body.value(QStringLiteral("name"));
        const QString name = nameValue.toString().trimmed();
        if (!nameValue.isString() || name.isEmpty() || codePoints(name) > 40)
            return Reply::error(422, QStringLiteral("invalid_name"), QStringLiteral("name must be 1 to 40 characters"));
        const QJsonValue areaValue = r.body.value(QStringLiteral("area"));
        const QString area = areaValue.toString().trimmed();
        // An empty area is allowed, but a missing one isn't: an absent key isn't a string and gets
        // a 422, in line with the body being the whole state.
        if (!areaValue.isString() || codePoints(area) > 40)
            return Reply::error(422, QStringLiteral("invalid_area"), QStringLiteral("area must be a text of at most 40 characters"));
        const QJsonValue capacity = r.body.value(QStringLiteral("capacity"));
        const bool hasCapacity = !capacity.isUndefined() && !capacity.isNull();
        // toInteger() gives 0 for a number with a fraction, so 4.5 is compared with 0 and refused,
        // while 4.0 passes as 4. A 0 passes that comparison and is caught by the lower bound.
        if (hasCapacity
            && (!capacity.isDouble() || capacity.toDouble() != double(capacity.toInteger()) || capacity.toInteger() < 1
                || capacity.toInteger() > 100))
            return Reply::error(422, QStringLiteral("invalid_capacity"), QStringLiteral("capacity must be a whole number from 1 to 100"));
        const QJsonValue active = r.body.value(QStringLiteral("is_active"));
        if (!active.isBool())
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("is_active must be a boolean"));
        // Skips the table itself, or saving it under its own name would clash. The comparison uses
        // the trimmed name and is case-sensitive, and other branches may use the same name.
        for (const QJsonObject &t : tablesOf(state(), branchId))
            if (text(t, "id") != id && text(t, "name") == name)
                return Reply::error(409, QStringLiteral("name_taken"), QStringLiteral("another table of the branch has this name"));

        table.insert(QStringLiteral("name"), name);
        table.insert(QStringLiteral("area"), area);
        table.insert(QStringLiteral("is_active"), active.toBool());
        // A table without a capacity is kept by removing the key, not by storing null or 0; an
        // explicit null in the request ends up here as well.
        if (hasCapacity)
            table.insert(QStringLiteral("capacity"), capacity.toInt());
        else
            table.remove(QStringLiteral("capacity"));
        tables.put(table);
        const auto [before, after] = audit::changedFields(was, table, kTableFields);
        audit::record(state(), {caller.userId, QStringLiteral("table.updated"), id, branchId, before, after, r.remote});
        return Reply::json(tableReply(state(), table)).withEvent(QStringLiteral("table.updated"), branchId, tableEvent(id));
    });

    on("DELETE", QStringLiteral("/v1/tables/:id"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString id = r.param(QStringLiteral("id"));
        Collection &tables = state().collection(QStringLiteral("tables"));
        if (!tables.contains(id))
            return Reply::error(404, QStringLiteral("not_found"));
        const QString branchId = text(tables.value(id), "branch_id");
        if (!mayManage(caller, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        // Refused while a bill is open, so that no open session is left pointing to a table that
        // is gone.
        if (openSessionOf(state(), id))
            return Reply::error(409, QStringLiteral("table_has_open_bill"), QStringLiteral("the table has an open bill"));
        // Written before the remove, as it reads the table's last values from the collection.
        audit::record(state(), {caller.userId, QStringLiteral("table.deleted"), id, branchId,
                                audit::fieldsOf(tables.value(id), kTableFields), {}, r.remote});
        tables.remove(id);
        return Reply::empty().withEvent(QStringLiteral("table.updated"), branchId, tableEvent(id));
    });

    // The old token stops working at once.
    on("POST", QStringLiteral("/v1/tables/:id/qr"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString id = r.param(QStringLiteral("id"));
        Collection &tables = state().collection(QStringLiteral("tables"));
        if (!tables.contains(id))
            return Reply::error(404, QStringLiteral("not_found"));
        QJsonObject table = tables.value(id);
        const QString branchId = text(table, "branch_id");
        if (!mayManage(caller, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        table.insert(QStringLiteral("qr_code"), newQrCode(state()));
        tables.put(table);
        // The code itself is a secret of the table: the entry names the table, not its codes.
        audit::record(state(), {caller.userId, QStringLiteral("table.qr_rotated"), id, branchId, {},
                                audit::fieldsOf(table, {QStringLiteral("name")}), r.remote});
        return Reply::json(tableReply(state(), table)).withEvent(QStringLiteral("table.updated"), branchId, tableEvent(id));
    });

    // The ids must be exactly the branch's tables, each once.
    on("PUT", QStringLiteral("/v1/branches/:id/tables/order"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString branchId = r.param(QStringLiteral("id"));
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        if (!mayManage(caller, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QJsonValue idsValue = r.body.value(QStringLiteral("ids"));
        const QList<QJsonObject> current = tablesOf(state(), branchId);
        QSet<QString> known;
        for (const QJsonObject &t : current)
            known.insert(text(t, "id"));
        QStringList ids;
        QSet<QString> seen;
        // toArray() on another type is an empty list, so the loop alone would miss it; without
        // this start value a text sent for a branch with no tables would pass. An empty array for
        // such a branch is valid.
        bool valid = idsValue.isArray();
        for (const QJsonValue &v : idsValue.toArray()) {
            if (!v.isString() || !known.contains(v.toString()) || seen.contains(v.toString())) {
                valid = false;
                break;
            }
            seen.insert(v.toString());
            ids.append(v.toString());
        }
        // The ids in `seen` are distinct and all known, so equal sizes mean equal sets. With
        // tables t1, t2 and t3, ["t2", "t1"] fails on 2 against 3, and ["t2", "t1", "t2"] has
        // already stopped at the repeat.
        if (!valid || seen.size() != known.size())
            return Reply::error(422, QStringLiteral("invalid_order"), QStringLiteral("ids must be the branch's tables, each once"));
        Collection &tables = state().collection(QStringLiteral("tables"));
        QJsonArray eventIds;
        // Nothing is written until the whole list has passed, so a bad id can't leave the tables
        // half sorted. Positions count from 1: ["t2", "t1"] gives t2 the sort 1 and t1 the sort 2.
        for (qsizetype i = 0; i < ids.size(); ++i) {
            QJsonObject t = tables.value(ids.at(i));
            t.insert(QStringLiteral("sort"), qint64(i + 1));
            tables.put(t);
            eventIds.append(ids.at(i));
        }
        audit::record(state(), {caller.userId, QStringLiteral("table.reordered"), branchId, branchId, {},
                                {{QStringLiteral("table_ids"), eventIds}}, r.remote});
        // One event carries all the ids under table_ids, where the other handlers send a single
        // table_id.
        return Reply::json(QJsonObject{})
            .withEvent(QStringLiteral("table.updated"), branchId, {{QStringLiteral("table_ids"), eventIds}});
    });
}

} // namespace sandbox
