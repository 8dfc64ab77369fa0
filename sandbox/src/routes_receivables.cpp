/*
 * Lists a branch's receivables by status and books payments against a single one until nothing is
 * outstanding, which settles it. Both routes work on the same stored collection and send
 * receivables through one field filter. Collecting edits a copy and puts it back as the last step,
 * so a refused request changes nothing.
 */
#include "routes_receivables.h"

#include "listpaging.h"

#include <algorithm>

namespace sandbox {

namespace {

const QString kReceivables = QStringLiteral("receivables");

QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }

// Any one of the three permissions opens the list; collecting a payment accepts "bills.close"
// alone.
bool mayList(const QStringList &permissions)
{
    return permissions.contains(QStringLiteral("bills.close")) || permissions.contains(QStringLiteral("history"))
           || permissions.contains(QStringLiteral("reports"));
}

} // namespace

QJsonObject ReceivableRoutes::receivableReply(const QJsonObject &stored)
{
    // Copies a fixed list of fields, so a new stored field stays out of the API until it is added
    // here; branch_id is stored but not sent. Null values are left out as well, so clients must
    // treat settled_at as optional.
    QJsonObject out;
    for (const char *key : {"id", "customer_name", "customer_phone", "note", "table_name", "amount", "outstanding", "status",
                            "created_at", "settled_at", "collections"}) {
        const QJsonValue v = stored.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull())
            out.insert(QLatin1String(key), v);
    }
    return out;
}

ReceivableRoutes::ReceivableRoutes(SandboxServer &server)
    : Routes(server)
{
    on("GET", QStringLiteral("/v1/branches/:id/receivables"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString branchId = r.param(QStringLiteral("id"));
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        if (!mayList(auth().effectivePermissions(caller.user)) || !inBranchScope(caller.user, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        // The status is required: a missing parameter reads as an empty string and is refused.
        const QString status = r.query.queryItemValue(QStringLiteral("status"));
        if (status != QLatin1String("open") && status != QLatin1String("settled"))
            return Reply::error(422, QStringLiteral("invalid_status"));
        QList<QJsonObject> matching;
        for (const QJsonObject &rc : state().collection(kReceivables).all())
            if (text(rc, "branch_id") == branchId && text(rc, "status") == status)
                matching.append(rc);
        // Newest first; ids break ties between receivables of the same instant.
        std::stable_sort(matching.begin(), matching.end(), [](const QJsonObject &a, const QJsonObject &b) {
            // Both fields are compared as text, so newest first holds as long as the stamps share
            // one format whose text order is time order.
            const QString ta = text(a, "created_at"), tb = text(b, "created_at");
            return ta != tb ? ta > tb : text(a, "id") > text(b, "id");
        });
        QJsonArray items;
        for (const QJsonObject &rc : std::as_const(matching))
            items.append(receivableReply(rc));
        return Reply::json({{QStringLiteral("items"), items}});
    });

    on("POST", QStringLiteral("/v1/receivables/:id/collect"), needs::member, [this](const Request &r, const Caller &caller) {
        Collection &receivables = state().collection(kReceivables);
        const QString id = r.param(QStringLiteral("id"));
        if (!receivables.contains(id))
            return Reply::error(404, QStringLiteral("not_found"));
        // This is a copy; the changes below reach the store only through put.
        QJsonObject rc = receivables.value(id);
        if (!auth().effectivePermissions(caller.user).contains(QStringLiteral("bills.close"))
            || !inBranchScope(caller.user, text(rc, "branch_id")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QString method = text(r.body, "method");
        if (method != QLatin1String("cash") && method != QLatin1String("card") && method != QLatin1String("meal_voucher"))
            return Reply::error(422, QStringLiteral("invalid_method"));
        // A settled receivable has nothing outstanding, so the amount check would refuse it too.
        // Testing the status first gives the caller the clearer 409.
        if (text(rc, "status") == QLatin1String("settled"))
            return Reply::error(409, QStringLiteral("receivable_settled"));
        const QJsonValue amountValue = r.body.value(QStringLiteral("amount"));
        // toInteger falls back to -1 for a fraction, so 12.5 differs from -1 and is refused. A
        // missing or text amount gives -1 in both variables and is caught by isDouble. The upper
        // bound keeps the outstanding sum from going below zero.
        const double raw = amountValue.toDouble(-1);
        const qint64 amount = amountValue.toInteger(-1);
        const qint64 outstanding = rc.value(QStringLiteral("outstanding")).toInteger();
        if (!amountValue.isDouble() || double(amount) != raw || amount < 1 || amount > outstanding)
            return Reply::error(422, QStringLiteral("invalid_amount"));
        // One stamp for the payment and the settlement, so settled_at equals the created_at of the
        // last collection.
        const QString now = state().stamp();
        QJsonArray collections = rc.value(QStringLiteral("collections")).toArray();
        collections.append(QJsonObject{{QStringLiteral("method"), method}, {QStringLiteral("amount"), amount},
                                       {QStringLiteral("created_at"), now}});
        rc.insert(QStringLiteral("collections"), collections);
        // The original amount stays as it was and only outstanding shrinks. With 5000 outstanding,
        // collecting 2000 leaves 3000 and the status open; collecting 3000 more leaves 0 and
        // settles it.
        rc.insert(QStringLiteral("outstanding"), outstanding - amount);
        if (outstanding - amount == 0) {
            rc.insert(QStringLiteral("status"), QStringLiteral("settled"));
            rc.insert(QStringLiteral("settled_at"), now);
        }
        receivables.put(rc);
        return Reply::json(receivableReply(rc));
    });
}

} // namespace sandbox
