/*
 * Wires the floor's HTTP routes: listing and creating tables, the daily report, and the control
 * calls that move a bill from open to closed and back. The constructor registers one lambda per
 * route; each reads the request, refuses bad input with an error reply, and otherwise works on the
 * collections of the shared sandbox state. Bills are stored as session records that carry their
 * items and payments inside them. Records are read as copies, so a change counts only once it is
 * put back. Successful changes answer with the fresh record and usually attach events for the
 * branch concerned.
 */
#include "routes_floor.h"

#include "audittrail.h"
#include "listpaging.h"

#include "bills.h"
#include "reportfigures.h"
#include "routes_config.h"
#include "tables.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

namespace sandbox {

namespace {

// A missing key or a value that is not text comes out as an empty string, so callers can compare
// the result without testing for the key first.
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
// The part shared by the events about a bill: which table and which session. Callers add further
// keys, such as order_id or status, to the returned copy.
QJsonObject sessionEvent(const QJsonObject &s)
{
    return {{QStringLiteral("table_id"), s.value(QStringLiteral("table_id"))},
            {QStringLiteral("session_id"), s.value(QStringLiteral("id"))}};
}
} // namespace

// Works the permissions out anew on each call and keeps no copy here, so a route that accepts
// either of two permissions simply asks twice.
bool FloorRoutes::holds(const Caller &caller, const QString &permission) const
{
    return auth().effectivePermissions(caller.user).contains(permission);
}

// Builds the full report for a single day, then copies only the listed keys. Scope is not checked
// here, so the caller must pass only branches the member may see.
QJsonObject FloorRoutes::dailyFigures(const QStringList &branchIds, const QDate &day) const
{
    // The one-day report, cut to the figures the floor's strip and the daily call carry.
    static const QStringList keys{
        QStringLiteral("date"), QStringLiteral("currency"), QStringLiteral("revenue"), QStringLiteral("net_revenue"),
        QStringLiteral("gross_sales"), QStringLiteral("comps"), QStringLiteral("discounts"), QStringLiteral("service_charges"),
        QStringLiteral("writeoffs"), QStringLiteral("tips"), QStringLiteral("by_method"), QStringLiteral("closed_bills"),
        QStringLiteral("void_bills"), QStringLiteral("average_bill"), QStringLiteral("open_bills"),
        QStringLiteral("open_bills_total"), QStringLiteral("cancelled_items"), QStringLiteral("cancelled_amount"),
        QStringLiteral("receivables_open"), QStringLiteral("collected_total"), QStringLiteral("guests"),
        QStringLiteral("per_guest"), QStringLiteral("avg_table_minutes")};
    // TRY applies when the document has no branding object, no currency in it, or a currency that
    // is not text.
    const QString currency = m_config.document().value(QStringLiteral("branding")).toObject()
                                 .value(QStringLiteral("currency")).toString(QStringLiteral("TRY"));
    // The same day is both start and end of the range, which makes this a one-day report.
    const QJsonObject all = reportFigures(state(), ReportScope{branchIds, day, day, std::nullopt, false}, currency);
    QJsonObject out;
    // A key the report lacks reads as undefined, and inserting undefined into a QJsonObject leaves
    // the key out, so the reply has no null in its place.
    for (const QString &k : keys)
        out.insert(k, all.value(k));
    return out;
}

// Keeps a reference to the configuration routes, not a copy, so a currency changed later shows in
// the next report. That object must outlive this one, and the lambdas below hold this object's own
// address.
FloorRoutes::FloorRoutes(SandboxServer &server, const ConfigRoutes &config)
    : Routes(server)
    , m_config(config)
{
    // Either permission is enough to read the tables. The branch is looked up before the scope
    // test, so an unknown id answers 404 and an existing branch outside the caller's scope answers
    // 403.
    on("GET", QStringLiteral("/v1/branches/:id/tables"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!holds(caller, QStringLiteral("floor")) && !holds(caller, QStringLiteral("tables.manage")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QString branchId = r.param(QStringLiteral("id"));
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        if (!inBranchScope(caller.user, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        QJsonArray items;
        for (const QJsonObject &t : tablesOf(state(), branchId))
            items.append(tableReply(state(), t));
        return Reply::list(items);
    });

    on("POST", QStringLiteral("/v1/branches/:id/tables"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!holds(caller, QStringLiteral("tables.manage")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QString branchId = r.param(QStringLiteral("id"));
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        if (!inBranchScope(caller.user, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));

        // The raw value is kept beside the text because toString turns a number into an empty
        // string. Length is measured after trimming, so spaces around a name do not count towards
        // the 40.
        const QJsonValue nameValue = r.body.value(QStringLiteral("name"));
        const QString name = nameValue.toString().trimmed();
        if (!nameValue.isString() || name.isEmpty() || codePoints(name) > 40)
            return Reply::error(422, QStringLiteral("invalid_name"), QStringLiteral("name must be 1 to 40 characters"));
        // Area may be missing or null and is then stored as an empty text. A number or an object
        // is refused, though toString would make it look like an empty area.
        const QJsonValue areaValue = r.body.value(QStringLiteral("area"));
        const QString area = areaValue.toString().trimmed();
        if (!(areaValue.isUndefined() || areaValue.isNull() || areaValue.isString()) || codePoints(area) > 40)
            return Reply::error(422, QStringLiteral("invalid_area"), QStringLiteral("area must be at most 40 characters"));
        const QJsonValue capacity = r.body.value(QStringLiteral("capacity"));
        const bool hasCapacity = !capacity.isUndefined() && !capacity.isNull();
        // toInteger gives 0 for a number with a fraction, so 4.5 is compared with 0 and refused,
        // while 4.0 passes as 4. The limits 1 and 100 are both allowed.
        if (hasCapacity
            && (!capacity.isDouble() || capacity.toDouble() != double(capacity.toInteger()) || capacity.toInteger() < 1
                || capacity.toInteger() > 100))
            return Reply::error(422, QStringLiteral("invalid_capacity"), QStringLiteral("capacity must be a whole number from 1 to 100"));
        const QJsonValue active = r.body.value(QStringLiteral("is_active"));
        if (!(active.isUndefined() || active.isNull() || active.isBool()))
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("is_active must be a boolean"));

        // One pass over the branch's tables does two jobs: it refuses a name already in use and
        // finds the highest sort. The comparison is exact, so names that differ only in case can
        // stand side by side.
        const QList<QJsonObject> existing = tablesOf(state(), branchId);
        qint64 sort = 0;
        for (const QJsonObject &t : existing) {
            if (text(t, "name") == name)
                return Reply::error(409, QStringLiteral("name_taken"), QStringLiteral("another table of the branch has this name"));
            // The new table goes to the end: with sorts 1, 2 and 5 the highest is 5 and the table
            // gets 6. In a branch without tables it gets 1.
            sort = qMax(sort, t.value(QStringLiteral("sort")).toInteger());
        }
        // The id and the QR code are drawn only here, after the last check, so a refused request
        // uses up neither. A missing or null is_active counts as true.
        QJsonObject table{{QStringLiteral("id"), state().nextId(QStringLiteral("tb"))},
                          {QStringLiteral("branch_id"), branchId},
                          {QStringLiteral("name"), name},
                          {QStringLiteral("area"), area},
                          {QStringLiteral("is_active"), active.toBool(true)},
                          {QStringLiteral("qr_code"), newQrCode(state())},
                          {QStringLiteral("sort"), sort + 1}};
        // Without a capacity the key stays out of the record altogether, so readers must expect it
        // to be absent.
        if (hasCapacity)
            table.insert(QStringLiteral("capacity"), capacity.toInt());
        state().collection(QStringLiteral("tables")).put(table);
        audit::record(state(), {caller.userId, QStringLiteral("table.created"), text(table, "id"), branchId, {},
                                audit::fieldsOf(table, kTableFields), r.remote});
        return Reply::json(tableReply(state(), table), 201)
            .withEvent(QStringLiteral("table.updated"), branchId, {{QStringLiteral("table_id"), table.value(QStringLiteral("id"))}});
    });

    // The floor strip asks with branch_id alone (today); the summary fallback adds a date.
    on("GET", QStringLiteral("/v1/reports/daily"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!holds(caller, QStringLiteral("reports")))
            return Reply::error(403, QStringLiteral("forbidden"));
        // The day is the local one on the sandbox's clock, which the clock control can move. At
        // 22:30 UTC in a zone three hours ahead it is already the next day.
        QDate day = state().now().toLocalTime().date();
        const QString date = r.query.queryItemValue(QStringLiteral("date"));
        // Tests for the key and not for a value, so an empty date is refused instead of meaning
        // today. The length test turns away texts that carry a time after the day, which the ISO
        // parser can accept.
        if (r.query.hasQueryItem(QStringLiteral("date"))) {
            day = QDate::fromString(date, Qt::ISODate);
            if (!day.isValid() || date.size() != 10)
                return Reply::error(422, QStringLiteral("invalid_range"), QStringLiteral("date is not YYYY-MM-DD"));
        }
        QStringList branchIds;
        const QString branchId = r.query.queryItemValue(QStringLiteral("branch_id"));
        // A named branch must exist and be in scope. Without one the report covers the branches in
        // the caller's scope and silently leaves out the others.
        if (!branchId.isEmpty()) {
            if (!state().collection(QStringLiteral("branches")).contains(branchId))
                return Reply::error(404, QStringLiteral("not_found"));
            if (!inBranchScope(caller.user, branchId))
                return Reply::error(403, QStringLiteral("forbidden"));
            branchIds.append(branchId);
        } else {
            for (const QString &id : state().collection(QStringLiteral("branches")).order)
                if (inBranchScope(caller.user, id))
                    branchIds.append(id);
        }
        return Reply::json(dailyFigures(branchIds, day));
    });

    // Opens a bill on the table, or adds an order to the one it has, as a waiter would.
    on("POST", QStringLiteral("/_sandbox/bills"), needs::control, [this](const Request &r) {
        // A missing table_id becomes an empty string, which then ends in the same 404 as an
        // unknown table.
        const QString tableId = r.body.value(QStringLiteral("table_id")).toString();
        const QJsonObject table = state().collection(QStringLiteral("tables")).value(tableId);
        if (table.isEmpty())
            return Reply::error(404, QStringLiteral("not_found"), QStringLiteral("no such table"));
        const QString branchId = text(table, "branch_id");
        // Without a waiter the owner takes the order.
        QString waiterId = r.body.value(QStringLiteral("waiter_id")).toString();
        // The first owner in the collection wins, because waiterId is no longer empty after that.
        // A waiter named in the body is left alone, and if there is no owner the check below
        // refuses the call.
        for (const QJsonObject &u : state().collection(QStringLiteral("users")).all())
            if (waiterId.isEmpty() && text(u, "role") == QLatin1String("owner"))
                waiterId = text(u, "id");
        if (!state().collection(QStringLiteral("users")).contains(waiterId))
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("waiter_id names no member"));
        // A missing guest_count leaves the bill's number as it is. Null is refused since it is not
        // a number, and so is 2.5, for which toInteger gives 0.
        const QJsonValue guests = r.body.value(QStringLiteral("guest_count"));
        if (!guests.isUndefined() && (!guests.isDouble() || guests.toInteger() < 1))
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("guest_count must be a positive number"));

        // One stamp serves both the items and the bill, so a new bill and its first order carry
        // the same moment.
        const QString now = state().stamp();
        // One id for the order, on each of its items, so the kitchen can show it as one ticket.
        const QString orderId = state().nextId(QStringLiteral("or"));
        // Without an items list this is an empty array, the loop below has nothing to check, and
        // the call can open a bill with no order on it.
        const QJsonArray lines = r.body.value(QStringLiteral("items")).toArray();
        // Goes through the whole order before any item is built, so a bad third line cannot leave
        // the first two on the bill. A missing quantity counts as 1.
        for (const auto &v : lines) {
            const QJsonObject line = v.toObject();
            if (!state().collection(QStringLiteral("products")).contains(text(line, "product_id")))
                return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("unknown product_id"));
            const qint64 quantity = line.value(QStringLiteral("quantity")).toInteger(1);
            if (quantity < 1 || quantity > 99)
                return Reply::error(422, QStringLiteral("invalid_quantity"), QStringLiteral("quantity must be 1 to 99"));
        }
        const QJsonArray newItems = orderItems(state(), branchId, waiterId, lines, now, orderId);
        bool opened = false;
        QJsonObject session = addToOpenSession(state(), table, waiterId, newItems, now, &opened);
        // The session returned above is a local copy, so the guest count has to be put back to
        // last. It replaces the earlier number and is not added to it.
        if (!guests.isUndefined()) {
            session.insert(QStringLiteral("guest_count"), guests.toInteger());
            state().collection(QStringLiteral("sessions")).put(session);
        }

        QJsonObject out{{QStringLiteral("session"), billJson(state(), session)}};
        // 201 tells the caller that a bill was opened, 200 that the table already had one.
        const int status = opened ? 201 : 200;
        // An order with items is announced as order.created even when it also opened the bill. The
        // order id is sent only in this case, since without items nothing carries it.
        if (!newItems.isEmpty()) {
            out.insert(QStringLiteral("order_id"), orderId);
            QJsonObject data = sessionEvent(session);
            data.insert(QStringLiteral("order_id"), orderId);
            return Reply::json(out, status).withEvent(QStringLiteral("order.created"), branchId, data);
        }
        // An empty bill changes only how the table looks.
        if (opened)
            return Reply::json(out, status).withEvent(QStringLiteral("table.updated"), branchId, sessionEvent(session));
        return Reply::json(out, status);
    });

    on("POST", QStringLiteral("/_sandbox/order-items/:id/cancel"), needs::control, [this](const Request &r) {
        const QString itemId = r.param(QStringLiteral("id"));
        Collection &sessions = state().collection(QStringLiteral("sessions"));
        // The route knows only the item's id, so it searches the bills one by one. The session is
        // taken by value because it is changed and then put back, and every match returns, so the
        // walk does not go on after the put.
        for (QJsonObject session : sessions.all()) {
            QJsonArray items = session.value(QStringLiteral("items")).toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                QJsonObject item = items[i].toObject();
                if (text(item, "id") != itemId)
                    continue;
                // The bill is judged before the item, so an already cancelled item on a closed
                // bill answers session_not_open.
                if (text(session, "status") != QLatin1String("open"))
                    return Reply::error(409, QStringLiteral("session_not_open"));
                if (text(item, "status") == QLatin1String("cancelled"))
                    return Reply::error(409, QStringLiteral("item_cancelled"));
                cancelItemQuantity(state(), session, i, std::nullopt, r.body.value(QStringLiteral("reason")).toString(QStringLiteral("sandbox")));
                sessions.put(session);
                QJsonObject data = sessionEvent(session);
                data.insert(QStringLiteral("item_id"), itemId);
                return Reply::json({{QStringLiteral("session"), billJson(state(), session)}})
                    .withEvent(QStringLiteral("order_item.cancelled"), text(session, "branch_id"), data);
            }
        }
        return Reply::error(404, QStringLiteral("not_found"));
    });

    // Pays the bill in full with one method (cash unless told) and frees the table.
    on("POST", QStringLiteral("/_sandbox/bills/:id/close"), needs::control, [this](const Request &r) {
        Collection &sessions = state().collection(QStringLiteral("sessions"));
        QJsonObject session = sessions.value(r.param(QStringLiteral("id")));
        if (session.isEmpty())
            return Reply::error(404, QStringLiteral("not_found"));
        if (text(session, "status") != QLatin1String("open"))
            return Reply::error(409, QStringLiteral("session_not_open"));
        const QString method = r.body.value(QStringLiteral("method")).toString(QStringLiteral("cash"));
        // Works out what is still owed. With a total of 500 and payments of 200 and 100, netPaid
        // is 300 and one payment of 200 is added. A negative amount lowers the sum. When nothing
        // is owed no payment is added, so a bill already paid keeps its payments as they are.
        const BillFigures f = billFigures(session);
        QJsonArray payments = session.value(QStringLiteral("payments")).toArray();
        qint64 netPaid = 0;
        for (const auto &p : std::as_const(payments))
            netPaid += p.toObject().value(QStringLiteral("amount")).toInteger();
        if (f.total - netPaid > 0)
            payments.append(QJsonObject{{QStringLiteral("id"), state().nextId(QStringLiteral("pa"))},
                                        {QStringLiteral("method"), method},
                                        {QStringLiteral("amount"), f.total - netPaid},
                                        {QStringLiteral("created_at"), state().stamp()}});
        // Both figures must be zero for a void bill. With a subtotal of 100 and a total of 0, the
        // bill ends as closed, because something was sold even though nothing was due.
        const QString status = f.total == 0 && f.subtotal == 0 ? QStringLiteral("void") : QStringLiteral("closed");
        session.insert(QStringLiteral("payments"), payments);
        session.insert(QStringLiteral("status"), status);
        session.insert(QStringLiteral("closed_at"), state().stamp());
        // When the body names nobody, the member who opened the bill is recorded as the one who
        // closed it.
        session.insert(QStringLiteral("closed_by"), r.body.value(QStringLiteral("closed_by")).toString(text(session, "opened_by")));
        sessions.put(session);
        QJsonObject data = sessionEvent(session);
        // Both endings share the event type session.closed, so listeners need the status to tell a
        // void bill from a paid one.
        data.insert(QStringLiteral("status"), status);
        return Reply::json({{QStringLiteral("session"), billJson(state(), session)}})
            .withEvent(QStringLiteral("session.closed"), text(session, "branch_id"), data);
    });

    on("POST", QStringLiteral("/_sandbox/bills/:id/reopen"), needs::control, [this](const Request &r) {
        Collection &sessions = state().collection(QStringLiteral("sessions"));
        QJsonObject session = sessions.value(r.param(QStringLiteral("id")));
        if (session.isEmpty())
            return Reply::error(404, QStringLiteral("not_found"));
        // Only a closed bill can come back; void and open ones are refused alike.
        if (text(session, "status") != QLatin1String("closed"))
            return Reply::error(409, QStringLiteral("session_not_closed"));
        // The table may have been given a new bill since this one closed. Reopening would then
        // leave two open bills on one table, so the call is refused before anything changes.
        if (openSessionOf(state(), text(session, "table_id")))
            return Reply::error(409, QStringLiteral("table_busy"));
        reopenSession(state(), session);
        sessions.put(session);
        const QString branchId = text(session, "branch_id");
        // Two events go out: one for the bill that came back and one for the table, which is
        // occupied again.
        return Reply::json({{QStringLiteral("session"), billJson(state(), session)}})
            .withEvent(QStringLiteral("session.reopened"), branchId, sessionEvent(session))
            .withEvent(QStringLiteral("table.updated"), branchId, sessionEvent(session));
    });
}

} // namespace sandbox
