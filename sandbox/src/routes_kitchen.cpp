/*
 * Shows the kitchen its pending work and records progress on it. The board gathers unserved items
 * from a branch's sessions into one ticket per order, while the prep route sets a new prep status
 * on a list of items. Both work on the same item records inside the sessions, so an item marked
 * served drops off the next board. The prep route checks all ids before it writes, then sends one
 * event for each branch it touched.
 */
#include "routes_kitchen.h"

#include "listpaging.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace sandbox {

namespace {

QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }

// The steps a request may set. The route tests only that the word is in this list, not that steps
// follow one another, so an item may also go backwards.
const QStringList kPrepStatuses{QStringLiteral("queued"), QStringLiteral("preparing"), QStringLiteral("ready"),
                                QStringLiteral("served")};
const QStringList kStations{QStringLiteral("kitchen"), QStringLiteral("bar"), QStringLiteral("none")};

// Items that came in one order share its id; older items without one are grouped by the bill,
// the moment and the waiter they were ordered with.
QString orderKey(const QJsonObject &session, const QJsonObject &item)
{
    // For older items the key is put together from the bill, the stamp and the waiter, so two
    // items with the same three share a ticket and a different waiter starts another. arg takes
    // all three texts at once, so a percent sign in one is not read as a placeholder.
    const QString id = text(item, "order_id");
    if (!id.isEmpty())
        return id;
    return QStringLiteral("or_%1_%2_%3").arg(text(session, "id"), text(item, "created_at"), text(item, "waiter_id"));
}

} // namespace

bool KitchenRoutes::holds(const Caller &caller, const QString &permission) const
{
    return auth().effectivePermissions(caller.user).contains(permission);
}

// Walks the bills once and collects tickets as it goes. An empty station means no filter. The
// bill's own status is not tested, so items of a closed bill stay on the board until they are
// served.
QJsonArray KitchenRoutes::board(const QString &branchId, const QString &station) const
{
    SandboxState &s = state();
    struct Ticket {
        QString orderId;
        QString createdAt;
        QJsonObject head;
        QJsonArray items;
    };
    // The list holds the tickets, and the hash gives each order's position in it. Positions stay
    // right while tickets are only appended; the sort below breaks them, so byOrder must not be
    // used after it.
    QList<Ticket> tickets;
    QHash<QString, qsizetype> byOrder;
    for (const QJsonObject &session : s.collection(QStringLiteral("sessions")).all()) {
        if (text(session, "branch_id") != branchId)
            continue;
        const QString tableName = text(s.collection(QStringLiteral("tables")).value(text(session, "table_id")), "name");
        for (const auto &v : session.value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = v.toObject();
            // An item without a prep_status is left out as well. Cancelled items are not filtered
            // by this line; their status and reason are sent along below.
            if (text(item, "prep_status") == QLatin1String("served") || !item.contains(QStringLiteral("prep_status")))
                continue;
            const QJsonObject product = s.collection(QStringLiteral("products")).value(text(item, "product_id"));
            const QJsonObject category = s.collection(QStringLiteral("categories")).value(text(product, "category_id"));
            // A missing product or category, or a station not in the list, falls back to kitchen,
            // so the item still shows up somewhere. none is a listed station and stays as it is.
            const QString itemStation = kStations.contains(text(category, "station")) ? text(category, "station")
                                                                                       : QStringLiteral("kitchen");
            // Filters before the ticket is made, so an order with nothing for this station leaves
            // no empty ticket behind.
            if (!station.isEmpty() && itemStation != station)
                continue;
            const QString key = orderKey(session, item);
            if (!byOrder.contains(key)) {
                // Must come before the append: with two tickets in the list the size is 2, which
                // is the position the new one will take.
                byOrder.insert(key, tickets.size());
                const QJsonObject waiter = s.collection(QStringLiteral("users")).value(text(item, "waiter_id"));
                // The head is filled from the first item met for the order; later items only add
                // to the list of items.
                tickets.append({key, text(item, "created_at"),
                                {{QStringLiteral("order_id"), key},
                                 {QStringLiteral("table_name"), tableName},
                                 {QStringLiteral("waiter_name"), text(waiter, "name")},
                                 {QStringLiteral("note"), QString()},
                                 {QStringLiteral("created_at"), text(item, "created_at")}},
                                {}});
            }
            QJsonObject out{{QStringLiteral("id"), item.value(QStringLiteral("id"))},
                            {QStringLiteral("product_name"), item.value(QStringLiteral("product_name"))},
                            {QStringLiteral("quantity"), item.value(QStringLiteral("quantity"))},
                            {QStringLiteral("note"), text(item, "note")},
                            {QStringLiteral("station"), itemStation},
                            {QStringLiteral("prep_status"), item.value(QStringLiteral("prep_status"))},
                            {QStringLiteral("status"), text(item, "status")}};
            if (item.contains(QStringLiteral("cancel_reason")))
                out.insert(QStringLiteral("cancel_reason"), item.value(QStringLiteral("cancel_reason")));
            tickets[byOrder.value(key)].items.append(out);
        }
    }
    // Oldest first; the stamps are ISO texts of one form, so they sort as text.
    std::stable_sort(tickets.begin(), tickets.end(), [](const Ticket &a, const Ticket &b) { return a.createdAt < b.createdAt; });
    QJsonArray out;
    // The items go into the head only now, since each ticket's array was still growing during the
    // walk.
    for (Ticket &t : tickets) {
        t.head.insert(QStringLiteral("items"), t.items);
        out.append(t.head);
    }
    return out;
}

KitchenRoutes::KitchenRoutes(SandboxServer &server)
    : Routes(server)
{
    on("GET", QStringLiteral("/v1/branches/:id/kitchen"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!holds(caller, QStringLiteral("kitchen")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QString branchId = r.param(QStringLiteral("id"));
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        if (!inBranchScope(caller.user, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QString station = r.query.queryItemValue(QStringLiteral("station"));
        // Tests for the key, so an empty station is refused, while leaving it out shows every
        // station.
        if (r.query.hasQueryItem(QStringLiteral("station")) && !kStations.contains(station))
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("station must be kitchen, bar or none"));
        return Reply::list(board(branchId, station));
    });

    on("POST", QStringLiteral("/v1/order-items/prep"), needs::member, [this](const Request &r, const Caller &caller) {
        // Status and list are checked before the permission, because which permission is enough
        // depends on the status asked for.
        const QJsonValue statusValue = r.body.value(QStringLiteral("status"));
        const QString status = statusValue.toString();
        const QJsonValue idsValue = r.body.value(QStringLiteral("item_ids"));
        if (!idsValue.isArray() || idsValue.toArray().isEmpty())
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("item_ids must be a non-empty list"));
        if (!statusValue.isString() || !kPrepStatuses.contains(status))
            return Reply::error(422, QStringLiteral("invalid_status"));
        // Serving is a floor task too; the other steps are the kitchen's.
        if (!holds(caller, QStringLiteral("kitchen")) && !(status == QLatin1String("served") && holds(caller, QStringLiteral("floor"))))
            return Reply::error(403, QStringLiteral("forbidden"));
        // Repeated ids are dropped, so a, a, b is handled as a, b. The order of first mention is
        // kept.
        QStringList ids;
        for (const auto &v : idsValue.toArray()) {
            if (!v.isString())
                return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("item ids are texts"));
            if (!ids.contains(v.toString()))
                ids.append(v.toString());
        }

        // Every id must name an item of the caller's branches before anything changes.
        Collection &sessions = state().collection(QStringLiteral("sessions"));
        // Maps each requested item to its bill in one pass over the sessions. An id still missing
        // afterwards names no item.
        QHash<QString, QString> sessionOf;
        for (const QJsonObject &session : sessions.all())
            for (const auto &v : session.value(QStringLiteral("items")).toArray())
                if (ids.contains(text(v.toObject(), "id")))
                    sessionOf.insert(text(v.toObject(), "id"), text(session, "id"));
        for (const QString &id : std::as_const(ids)) {
            if (!sessionOf.contains(id))
                return Reply::error(404, QStringLiteral("not_found"));
            // The request names no branch, so scope is judged by the branch of the bill that holds
            // the item.
            if (!inBranchScope(caller.user, text(sessions.value(sessionOf.value(id)), "branch_id")))
                return Reply::error(403, QStringLiteral("forbidden"));
        }

        // Collects what one event will say about one branch, across all of its bills touched by
        // the request.
        struct Branch {
            QJsonArray itemIds, items, tableIds, tableNames;
        };
        QStringList branchOrder;
        QHash<QString, Branch> byBranch;
        const QString now = state().stamp();
        // Lists each bill once, so it is loaded and stored once however many of its items are
        // named. Items a and b of one bill and c of another make two rounds below, not three.
        QStringList touched;
        for (const QString &id : std::as_const(ids))
            if (!touched.contains(sessionOf.value(id)))
                touched.append(sessionOf.value(id));
        for (const QString &sessionId : std::as_const(touched)) {
            QJsonObject session = sessions.value(sessionId);
            const QString branchId = text(session, "branch_id");
            // Has to be asked before the next statement, because operator[] creates the missing
            // entry. branchOrder is needed since a QHash has no order of its own.
            if (!byBranch.contains(branchId))
                branchOrder.append(branchId);
            // The reference holds for this round only; the next round may insert into the hash and
            // move its entries.
            Branch &b = byBranch[branchId];
            QJsonArray items = session.value(QStringLiteral("items")).toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                QJsonObject item = items[i].toObject();
                if (!ids.contains(text(item, "id")))
                    continue;
                // An item sent back from ready to preparing keeps its ready_at, and becoming ready
                // again does not change it.
                item.insert(QStringLiteral("prep_status"), status);
                // The prep report counts from the first time an item was ready.
                if (status == QLatin1String("ready") && !item.contains(QStringLiteral("ready_at")))
                    item.insert(QStringLiteral("ready_at"), now);
                // item is a copy, so it has to be written back into the array, just as the array
                // goes back into the session and the session into the collection.
                items[i] = item;
                b.itemIds.append(item.value(QStringLiteral("id")));
                b.items.append(QJsonObject{{QStringLiteral("id"), item.value(QStringLiteral("id"))},
                                           {QStringLiteral("quantity"), item.value(QStringLiteral("quantity"))},
                                           {QStringLiteral("product_name"), item.value(QStringLiteral("product_name"))}});
            }
            session.insert(QStringLiteral("items"), items);
            sessions.put(session);
            const QString tableId = text(session, "table_id");
            // Id and name are added together, so the same position in both lists means the same
            // table. A table with two touched bills is listed once.
            if (!b.tableIds.contains(tableId)) {
                b.tableIds.append(tableId);
                b.tableNames.append(text(state().collection(QStringLiteral("tables")).value(tableId), "name"));
            }
        }
        // The events are attached after every bill has been stored, so they describe finished
        // changes. Items from two branches give two events, each with only its own ids and tables.
        Reply reply = Reply::json(QJsonObject{});
        for (const QString &branchId : std::as_const(branchOrder)) {
            const Branch &b = byBranch.value(branchId);
            reply.events.append({QStringLiteral("order_item.prep_changed"), branchId,
                                 {{QStringLiteral("status"), status},
                                  {QStringLiteral("item_ids"), b.itemIds},
                                  {QStringLiteral("items"), b.items},
                                  {QStringLiteral("table_ids"), b.tableIds},
                                  {QStringLiteral("table_names"), b.tableNames}}});
        }
        return reply;
    });
}

} // namespace sandbox
