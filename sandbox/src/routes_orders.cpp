/*
 * Reads a table's open bill or a bill by id, and takes orders so that a repeated request with the
 * same idempotency key is applied once. The keys live in one in-memory map shared by the hold
 * listener and the order handler. The listener marks the key of a delayed order as in progress;
 * the handler then expires old keys, replays or claims the key, validates, writes the order and
 * stores its reply under the key. Checks come before the first write, so a refused order leaves no
 * items behind.
 */
#include "routes_orders.h"

#include "audittrail.h"

#include "bills.h"
#include "listpaging.h"

#include <QRegularExpression>
#include <QSet>

namespace sandbox {

namespace {
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
constexpr int kKeyHours = 24;
constexpr int kMaxKeyLength = 100;

// Gives nothing for a missing, non-string, empty or over-long key. The hold listener and
// placeOrder both use it, so they agree on which requests have a key.
std::optional<QString> validKey(const QJsonObject &body)
{
    const QJsonValue key = body.value(QStringLiteral("idempotency_key"));
    if (!key.isString() || key.toString().isEmpty() || key.toString().size() > kMaxKeyLength)
        return std::nullopt;
    return key.toString();
}
} // namespace

bool OrderRoutes::holds(const Caller &caller, const QString &permission) const
{
    return auth().effectivePermissions(caller.user).contains(permission);
}

// Drops completed and in-progress keys alike, so a key used before a reset counts as new
// afterwards.
void OrderRoutes::reset() { m_keys.clear(); }

void OrderRoutes::expireKeys()
{
    // The comparison below is strict: a completed key exactly 24 hours old stays, one a
    // millisecond older goes.
    const QDateTime cutoff = state().now().addSecs(-kKeyHours * 3600);
    // A held request that never reached its handler (refused at the door) would keep its key busy.
    const QDateTime stuck = state().now().addMSecs(-FaultTable::kMaxDelayMs - 60 * 1000);
    // Completed and in-progress entries have different age limits. erase already returns the next
    // entry, so the loop has no increment of its own; adding one would skip entries.
    for (auto it = m_keys.begin(); it != m_keys.end();)
        it = (it->completed ? it->at < cutoff : it->at < stuck) ? m_keys.erase(it) : std::next(it);
}

OrderRoutes::OrderRoutes(SandboxServer &server)
    : Routes(server)
{
    // A held order has started: its key is in progress while it waits.
    static const QRegularExpression orderPath(QStringLiteral("^/v1/tables/[^/]+/orders$"));
    // The listener captures this, so the object must live as long as the server can call it.
    server.addHoldListener([this](const Request &r) {
        if (r.method != QLatin1String("POST") || !orderPath.match(r.path).hasMatch())
            return;
        // A key already in the map is left alone: overwriting a completed entry would lose its
        // stored reply and let the order be applied twice. The hold id is kept as owner so that
        // placeOrder can tell this request from a duplicate.
        if (const auto key = validKey(r.body); key && !m_keys.contains(*key))
            m_keys.insert(*key, KeyEntry{false, {}, state().now(), r.holdId});
    });

    on("GET", QStringLiteral("/v1/tables/:id/session"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!holds(caller, QStringLiteral("floor")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QJsonObject table = state().collection(QStringLiteral("tables")).value(r.param(QStringLiteral("id")));
        if (table.isEmpty())
            return Reply::error(404, QStringLiteral("not_found"));
        if (!inBranchScope(caller.user, text(table, "branch_id")))
            return Reply::error(403, QStringLiteral("forbidden"));
        // A table without an open bill is a normal answer with a null session, unlike an unknown
        // table, which is a 404.
        const auto open = openSessionOf(state(), r.param(QStringLiteral("id")));
        return Reply::json({{QStringLiteral("session"), open ? QJsonValue(billJson(state(), *open)) : QJsonValue(QJsonValue::Null)}});
    });

    on("GET", QStringLiteral("/v1/sessions/:id"), needs::member, [this](const Request &r, const Caller &caller) {
        // Either permission is enough here, while the table's session above needs "floor".
        if (!holds(caller, QStringLiteral("floor")) && !holds(caller, QStringLiteral("history")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QJsonObject session = state().collection(QStringLiteral("sessions")).value(r.param(QStringLiteral("id")));
        if (session.isEmpty())
            return Reply::error(404, QStringLiteral("not_found"));
        // Bill ids are sequential: without this check every bill of every branch could be read.
        if (!inBranchScope(caller.user, text(session, "branch_id")))
            return Reply::error(403, QStringLiteral("forbidden"));
        return Reply::json(billJson(state(), session));
    });

    on("POST", QStringLiteral("/v1/tables/:id/orders"), needs::member,
       [this](const Request &r, const Caller &caller) { return placeOrder(r, caller); });

    // The idempotency store, for tests: each key with its state.
    on("GET", QStringLiteral("/_sandbox/idempotency"), needs::control, [this](const Request &) {
        QJsonArray items;
        // QHash has no fixed order, so tests must not rely on the order of the items. Old keys are
        // still listed until the next order expires them.
        for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
            items.append(QJsonObject{{QStringLiteral("key"), it.key()},
                                     {QStringLiteral("state"), it->completed ? QStringLiteral("completed") : QStringLiteral("in_progress")}});
        return Reply::list(items);
    });
}

// Permission and key are checked first, then the key is looked up, and the table and items are
// validated after that. A replay therefore succeeds even if the table has since become inactive.
Reply OrderRoutes::placeOrder(const Request &r, const Caller &caller)
{
    if (!holds(caller, QStringLiteral("floor")))
        return Reply::error(403, QStringLiteral("forbidden"));
    const auto key = validKey(r.body);
    if (!key)
        return Reply::error(422, QStringLiteral("invalid_idempotency_key"), QStringLiteral("a key is 1 to 100 characters"));
    // Must run before the lookup, so that a key past its time counts as new.
    expireKeys();

    // An entry claimed without a hold has owner 0, and so does a request that was not held. The
    // separate test for hold id 0 keeps those two from matching.
    if (const auto found = m_keys.constFind(*key); found != m_keys.cend()) {
        // Whatever the new body holds: the stored reply, applied once.
        if (found->completed) {
            // Works on a copy: the stored reply says replayed false, and insert overwrites that in
            // the copy alone. A replay sends 200 instead of 201 and raises no events.
            QJsonObject replay = found->reply;
            replay.insert(QStringLiteral("replayed"), true);
            return Reply::json(replay, 200);
        }
        // Only the held request that marked the key may go on.
        if (r.holdId == 0 || r.holdId != found->owner)
            return Reply::error(409, QStringLiteral("request_in_progress"), QStringLiteral("the first request with this key is still running"));
    }
    // Claims the key, or replaces the mark left by the hold listener. From here on every refusal
    // must go through refuse; a plain return would leave the key in progress and answer retries
    // with 409 until it ages out.
    m_keys.insert(*key, KeyEntry{false, {}, state().now()});
    // A failure releases the key: the client drops it after a refusal anyway.
    auto refuse = [this, &key](Reply reply) {
        m_keys.remove(*key);
        return reply;
    };

    const QJsonObject table = state().collection(QStringLiteral("tables")).value(r.param(QStringLiteral("id")));
    if (table.isEmpty())
        return refuse(Reply::error(404, QStringLiteral("not_found")));
    const QString branchId = text(table, "branch_id");
    // An empty branch_ids list means no restriction, so a non-owner is refused only when the list
    // has entries and this branch is not among them.
    const QJsonArray ids = caller.user.value(QStringLiteral("branch_ids")).toArray();
    if (text(caller.user, "role") != QLatin1String("owner") && !ids.isEmpty() && !ids.contains(branchId))
        return refuse(Reply::error(403, QStringLiteral("forbidden")));
    // A table without the is_active field counts as active.
    if (!table.value(QStringLiteral("is_active")).toBool(true))
        return refuse(Reply::error(409, QStringLiteral("table_inactive")));
    const QJsonValue itemsValue = r.body.value(QStringLiteral("items"));
    if (!itemsValue.isArray() || itemsValue.toArray().isEmpty())
        return refuse(Reply::error(422, QStringLiteral("empty_order")));
    const QJsonArray lines = itemsValue.toArray();
    QJsonArray unavailable;
    QSet<QString> seen;
    // A malformed line refuses the order at once, but unavailable products are gathered over all
    // lines so that one reply can name them all, each once.
    for (const auto &v : lines) {
        const QJsonObject line = v.toObject();
        const QJsonValue quantity = line.value(QStringLiteral("quantity"));
        // toInteger gives 0 for a fraction, so 2.5 fails the comparison with 0, while 2.0 passes
        // as 2. A quantity of 0 passes the comparison and is stopped by the lower bound.
        if (!v.isObject() || !quantity.isDouble() || quantity.toDouble() != double(quantity.toInteger())
            || quantity.toInteger() < 1 || quantity.toInteger() > 99)
            return refuse(Reply::error(422, QStringLiteral("invalid_quantity"), QStringLiteral("quantity must be 1 to 99")));
        const QJsonValue note = line.value(QStringLiteral("note"));
        if (!(note.isUndefined() || note.isNull() || note.isString()))
            return refuse(Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("note must be a text")));
        const QString productId = text(line, "product_id");
        const QJsonObject product = state().collection(QStringLiteral("products")).value(productId);
        if (!orderable(state(), product, branchId) && !seen.contains(productId)) {
            unavailable.append(productId);
            seen.insert(productId);
        }
    }
    if (!unavailable.isEmpty())
        return refuse(Reply::error(409, QStringLiteral("product_unavailable"), QStringLiteral("some products cannot be ordered"),
                                   {{QStringLiteral("product_ids"), unavailable}}));

    // The checks are done and writing starts here, so a refused order uses up no order id. One
    // stamp serves both the items and the session.
    const QString now = state().stamp();
    const QString orderId = state().nextId(QStringLiteral("or"));
    const QJsonArray newItems = orderItems(state(), branchId, caller.userId, lines, now, orderId);
    bool opened = false;
    const QJsonObject session = addToOpenSession(state(), table, caller.userId, newItems, now, &opened);
    const QJsonObject out{{QStringLiteral("order_id"), orderId},
                          {QStringLiteral("replayed"), false},
                          {QStringLiteral("session"), billJson(state(), session)}};
    // Stored before the reply is written, so a reply lost after this still replays.
    m_keys.insert(*key, KeyEntry{true, out, state().now()});

    const QJsonObject data{{QStringLiteral("table_id"), table.value(QStringLiteral("id"))},
                           {QStringLiteral("session_id"), session.value(QStringLiteral("id"))},
                           {QStringLiteral("order_id"), orderId}};
    // Counts order lines, not pieces: two lines with quantities 3 and 1 are recorded as 2.
    audit::record(state(), {caller.userId, QStringLiteral("order.created"), orderId, branchId, {},
                            {{QStringLiteral("table"), table.value(QStringLiteral("name"))},
                             {QStringLiteral("items"), QJsonValue(qint64(lines.size()))}},
                            r.remote});
    Reply reply = Reply::json(out, 201).withEvent(QStringLiteral("order.created"), branchId, data);
    // The table changes its state only when this order opened the bill; a later order on the same
    // bill sends just the first event.
    if (opened)
        reply = std::move(reply).withEvent(QStringLiteral("table.updated"), branchId, data);
    return reply;
}

} // namespace sandbox
