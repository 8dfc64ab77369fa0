/*
 * Serves a branch's finished bills, newest closing first. The route checks permission, branch and
 * scope, gathers the matching sessions, sorts them and cuts the list to the page limit. Only the
 * bills on that page are then filled out with defaults and names.
 */
#include "routes_history.h"

#include "listpaging.h"

#include <algorithm>

namespace sandbox {

namespace {

qint64 intOf(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toInteger();
}

// A stored closed bill as the history sends it: the Bill keys with their defaults, the table's
// name, and who opened and closed it.
QJsonObject closedEntryReply(QJsonObject s, SandboxState &state)
{
    // Sums what was not cancelled: two at 150 and a cancelled one at 80 give 300. The sum is used
    // only if the bill has no subtotal of its own. The bill was passed by value, so the stored
    // record stays as it is.
    qint64 subtotal = 0;
    for (const auto &v : s.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = v.toObject();
        if (item.value(QStringLiteral("status")).toString() != QLatin1String("cancelled"))
            subtotal += intOf(item, "unit_price") * intOf(item, "quantity");
    }
    if (!s.contains(QStringLiteral("subtotal")))
        s.insert(QStringLiteral("subtotal"), subtotal);
    for (const char *key : {"comp_total", "discount_total", "service_charge", "service_charge_pct", "writeoff", "tip", "change"})
        if (!s.contains(QLatin1String(key)))
            s.insert(QLatin1String(key), 0);
    // Reads the subtotal from the bill, so it must be filled in by now. With 300, no comps, a
    // discount of 50 and a service charge of 25 the total is 275.
    if (!s.contains(QStringLiteral("total")))
        s.insert(QStringLiteral("total"), intOf(s, "subtotal") - intOf(s, "comp_total") - intOf(s, "discount_total")
                                              + intOf(s, "service_charge"));
    if (!s.contains(QStringLiteral("service_charge_waived")))
        s.insert(QStringLiteral("service_charge_waived"), false);
    for (const char *key : {"items", "payments", "adjustments"})
        if (!s.contains(QLatin1String(key)))
            s.insert(QLatin1String(key), QJsonArray());
    // The name is looked up at the time of the request, so a renamed table shows its present name
    // on old bills. A table no longer found gives an empty name.
    const QJsonObject table = state.collection(QStringLiteral("tables")).value(s.value(QStringLiteral("table_id")).toString());
    s.insert(QStringLiteral("table_name"), table.value(QStringLiteral("name")).toString());
    if (!s.contains(QStringLiteral("opened_by")))
        s.insert(QStringLiteral("opened_by"), QString());
    return s;
}

} // namespace

HistoryRoutes::HistoryRoutes(SandboxServer &server)
    : Routes(server)
{
    on("GET", QStringLiteral("/v1/branches/:id/sessions"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString branchId = r.param(QStringLiteral("id"));
        if (!auth().effectivePermissions(caller.user).contains(QStringLiteral("history")))
            return Reply::error(403, QStringLiteral("forbidden"));
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        if (!inBranchScope(caller.user, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        // One flag serves all three times, so a single unreadable one refuses the request.
        bool ok = true;
        const auto from = queryTime(r.query, QStringLiteral("from"), &ok);
        const auto to = queryTime(r.query, QStringLiteral("to"), &ok);
        const auto before = queryTime(r.query, QStringLiteral("before"), &ok);
        if (!ok)
            return Reply::error(422, QStringLiteral("invalid_range"));
        const int limit = pageLimit(r.query);

        // Keeps the parsed closing time next to its bill so that sorting need not parse the text
        // again at each comparison.
        struct Row {
            QDateTime closedAt;
            QJsonObject session;
        };
        QList<Row> rows;
        for (const QJsonObject &s : state().collection(QStringLiteral("sessions")).all()) {
            const QString status = s.value(QStringLiteral("status")).toString();
            if (s.value(QStringLiteral("branch_id")).toString() != branchId
                || (status != QLatin1String("closed") && status != QLatin1String("void")))
                continue;
            const QDateTime closedAt = QDateTime::fromString(s.value(QStringLiteral("closed_at")).toString(), Qt::ISODateWithMs);
            // from is included while to is not, so a bill closed exactly on the border of two
            // adjoining ranges appears only in the later one. before is exclusive too: passing the
            // closing time of a page's last bill leads to older ones.
            if (!closedAt.isValid() || (from && closedAt < *from) || (to && closedAt >= *to)
                || (before && closedAt >= *before))
                continue;
            rows.append({closedAt, s});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.closedAt > b.closedAt; });
        QJsonArray items;
        // The limit is applied after sorting; cutting earlier would return the first bills stored
        // instead of the latest closed.
        for (qsizetype i = 0; i < rows.size() && i < limit; ++i)
            items.append(closedEntryReply(rows[i].session, state()));
        return Reply::list(items);
    });
}

} // namespace sandbox
