/*
 * Changes a bill, held as one session record, while it is open, settles it at the close and opens
 * it again. A handler finds the session, checks permission and branch, then the bill's status and
 * the request, and edits a local copy. Apart from the reopen, a change ends with recordChange,
 * which compares the copy with the stored session, and then changed, which stores it; in the other
 * order the audit would find no difference. Discounts and comps are entries in the session's
 * adjustments array, and recomputeAdjustments runs after one is added or removed.
 */
#include "routes_bills.h"

#include "audittrail.h"

#include "authbook.h"
#include "bills.h"
#include "listpaging.h"
#include "tables.h"

namespace sandbox {

namespace {

// A missing key or a value that is not a string reads as an empty string, so comparing an absent
// field with a literal is simply false.
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
bool isOpen(const QJsonObject &session) { return text(session, "status") == QLatin1String("open"); }
// The line's full price before any adjustment, in the integer unit of unit_price: 450 at quantity
// 3 gives 1350. A missing price or quantity counts as 0.
qint64 lineOf(const QJsonObject &item)
{
    return item.value(QStringLiteral("unit_price")).toInteger() * item.value(QStringLiteral("quantity")).toInteger();
}
// Scans the session's adjustments for a comp that names this item. Both routes that could price a
// comped item again rely on it: the comp refuses a second one and the discount refuses the item.
bool isComped(const QJsonObject &session, const QString &itemId)
{
    for (const auto &a : session.value(QStringLiteral("adjustments")).toArray())
        if (text(a.toObject(), "kind") == QLatin1String("comp") && text(a.toObject(), "item_id") == itemId)
            return true;
    return false;
}
Reply refuse(int status, const char *code) { return Reply::error(status, QLatin1String(code)); }

} // namespace

// Needs both the permission and the branch in the caller's scope, and answers the same 403 for
// either failure. Callers pass the branch of the session they found, so an unknown id has already
// been answered with 404.
std::optional<Reply> BillRoutes::refusal(const Caller &caller, const QString &permission, const QString &branchId) const
{
    if (!auth().effectivePermissions(caller.user).contains(permission) || !inBranchScope(caller.user, branchId))
        return refuse(403, "forbidden");
    return std::nullopt;
}

// Read from the settings on every call, so a changed rule applies to the next request. Without a
// "bills" section this is an empty object and each reader's own default decides.
QJsonObject BillRoutes::rules() const
{
    return state().settings().value(QStringLiteral("bills")).toObject();
}

// Stores the session first and then builds the reply from the same object. `data` is taken by
// value, so a caller can pass extra event fields, such as item_id, and the table and session ids
// are added to them here.
Reply BillRoutes::changed(const QJsonObject &session, const QString &event, QJsonObject data)
{
    state().collection(QStringLiteral("sessions")).put(session);
    data.insert(QStringLiteral("table_id"), session.value(QStringLiteral("table_id")));
    data.insert(QStringLiteral("session_id"), session.value(QStringLiteral("id")));
    return Reply::json(billJson(state(), session)).withEvent(event, text(session, "branch_id"), data);
}

// Must run before the session is stored, because the "before" side is read back from the
// collection. Both sides go through billJson, so derived figures such as the total are compared as
// the client sees them, not as raw session keys.
void BillRoutes::recordChange(const Request &r, const Caller &caller, const QString &action, const QJsonObject &session)
{
    static const QStringList fields{QStringLiteral("status"), QStringLiteral("subtotal"), QStringLiteral("discount_total"),
                                    QStringLiteral("comp_total"), QStringLiteral("service_charge_waived"),
                                    QStringLiteral("service_charge"), QStringLiteral("total"), QStringLiteral("writeoff"),
                                    QStringLiteral("tip")};
    // Still the old record here: the handlers edit a copy and leave the put to changed.
    const QJsonObject was = state().collection(QStringLiteral("sessions")).value(text(session, "id"));
    const auto [before, after] = audit::changedFields(billJson(state(), was), billJson(state(), session), fields);
    audit::record(state(), {caller.userId, action, text(session, "id"), text(session, "branch_id"), before, after, r.remote});
}

BillRoutes::BillRoutes(SandboxServer &server)
    : Routes(server)
{
    on("POST", QStringLiteral("/v1/sessions/:id/discounts"), needs::member,
       [this](const Request &r, const Caller &caller) { return discount(r, caller); });

    // The path names only the adjustment, so findAdjustment supplies both the session and the
    // position in its list. Discounts that a comp replaced do not come back when that comp is
    // removed; only the one entry goes.
    on("DELETE", QStringLiteral("/v1/adjustments/:id"), needs::member, [this](const Request &r, const Caller &caller) {
        const auto place = findAdjustment(state(), r.param(QStringLiteral("id")));
        if (!place)
            return refuse(404, "not_found");
        QJsonObject session = place->session;
        QJsonArray list = session.value(QStringLiteral("adjustments")).toArray();
        const QString kind = text(list.at(place->index).toObject(), "kind");
        // The permission follows the kind, so taking back a comp needs the same right as giving
        // one. Other kinds fall under bills.discount here and are turned away below as not
        // removable.
        const QString permission = kind == QLatin1String("comp") ? QStringLiteral("bills.comp") : QStringLiteral("bills.discount");
        if (auto no = refusal(caller, permission, text(session, "branch_id")))
            return std::move(*no);
        if (!isOpen(session))
            return refuse(409, "session_not_open");
        if (kind != QLatin1String("discount") && kind != QLatin1String("comp"))
            return refuse(409, "not_removable");
        // The index is valid because the list comes from the very session that findAdjustment
        // returned, with no edit in between.
        list.removeAt(place->index);
        session.insert(QStringLiteral("adjustments"), list);
        // Runs on the shortened list before the audit and the store, so both see amounts worked
        // out without the removed entry.
        recomputeAdjustments(session);
        recordChange(r, caller, QStringLiteral("session.adjustment_removed"), session);
        return changed(session, QStringLiteral("table.updated"));
    });

    on("PUT", QStringLiteral("/v1/sessions/:id/service-charge"), needs::member, [this](const Request &r, const Caller &caller) {
        QJsonObject session = state().collection(QStringLiteral("sessions")).value(r.param(QStringLiteral("id")));
        if (session.isEmpty())
            return refuse(404, "not_found");
        if (auto no = refusal(caller, QStringLiteral("bills.close"), text(session, "branch_id")))
            return std::move(*no);
        // Insists on a real boolean. A missing value or the string "true" would otherwise read as
        // false and put the charge back.
        if (!r.body.value(QStringLiteral("waived")).isBool())
            return refuse(422, "invalid_body");
        if (!isOpen(session))
            return refuse(409, "session_not_open");
        // Only the flag is stored. The request sets a state rather than toggling it, so repeating
        // it leaves the bill the same, though it is recorded and announced again.
        session.insert(QStringLiteral("service_charge_waived"), r.body.value(QStringLiteral("waived")).toBool());
        recordChange(r, caller, r.body.value(QStringLiteral("waived")).toBool() ? QStringLiteral("session.service_waived")
                                                                                : QStringLiteral("session.service_restored"),
                     session);
        return changed(session, QStringLiteral("table.updated"));
    });

    on("POST", QStringLiteral("/v1/order-items/:id/comp"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString itemId = r.param(QStringLiteral("id"));
        const auto place = findItem(state(), itemId);
        if (!place)
            return refuse(404, "not_found");
        QJsonObject session = place->session;
        if (auto no = refusal(caller, QStringLiteral("bills.comp"), text(session, "branch_id")))
            return std::move(*no);
        if (!isOpen(session))
            return refuse(409, "session_not_open");
        // Comps are allowed unless the setting is present and false.
        if (!rules().value(QStringLiteral("comps_enabled")).toBool(true))
            return refuse(422, "comps_disabled");
        // Taken from the copy of the session, so the status check and the amount below describe
        // the same item.
        const QJsonObject item = session.value(QStringLiteral("items")).toArray().at(place->index).toObject();
        if (text(item, "status") == QLatin1String("cancelled"))
            return refuse(409, "item_cancelled");
        if (isComped(session, itemId))
            return refuse(409, "already_comped");
        const QString reason = r.body.value(QStringLiteral("reason")).toString().trimmed();
        if (reason.isEmpty())
            return refuse(422, "reason_required");
        // A comp replaces the item's discounts.
        QJsonArray list;
        // A discount on the whole bill has no item_id, which reads as empty and differs from
        // itemId, so it stays in the list. An earlier comp of this item cannot be here, as that
        // was refused above.
        for (const auto &a : session.value(QStringLiteral("adjustments")).toArray())
            if (text(a.toObject(), "item_id") != itemId)
                list.append(a);
        // The amount is the whole line, so an item of 450 at quantity 3 is comped for 1350, and
        // value is 0 because a comp has no percentage or requested sum. The id is drawn after the
        // last check, so a refused request uses none up.
        list.append(QJsonObject{{QStringLiteral("id"), state().nextId(QStringLiteral("ad"))},
                                {QStringLiteral("kind"), QStringLiteral("comp")},
                                {QStringLiteral("amount"), lineOf(item)},
                                {QStringLiteral("item_id"), itemId},
                                {QStringLiteral("value"), 0},
                                {QStringLiteral("reason"), reason},
                                {QStringLiteral("note"), r.body.value(QStringLiteral("note")).toString().trimmed()},
                                {QStringLiteral("created_by"), caller.userId},
                                {QStringLiteral("created_at"), state().stamp()}});
        session.insert(QStringLiteral("adjustments"), list);
        // Other discounts may rest on what remains of the bill, so the list is worked through
        // again once the comp is in it.
        recomputeAdjustments(session);
        recordChange(r, caller, QStringLiteral("order_item.comped"), session);
        return changed(session, QStringLiteral("table.updated"));
    });

    on("POST", QStringLiteral("/v1/order-items/:id/cancel"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString itemId = r.param(QStringLiteral("id"));
        const auto place = findItem(state(), itemId);
        if (!place)
            return refuse(404, "not_found");
        QJsonObject session = place->session;
        if (auto no = refusal(caller, QStringLiteral("items.cancel"), text(session, "branch_id")))
            return std::move(*no);
        if (!isOpen(session))
            return refuse(409, "session_not_open");
        const QJsonObject item = session.value(QStringLiteral("items")).toArray().at(place->index).toObject();
        if (text(item, "status") == QLatin1String("cancelled"))
            return refuse(409, "item_cancelled");
        const QString reason = r.body.value(QStringLiteral("reason")).toString().trimmed();
        if (reason.isEmpty())
            return refuse(422, "reason_required");
        // Stays empty when the body gives no quantity or null, and is handed on that way, so
        // cancelItemQuantity can tell "not stated" from a number.
        std::optional<qint64> quantity;
        const QJsonValue q = r.body.value(QStringLiteral("quantity"));
        if (!q.isUndefined() && !q.isNull()) {
            const qint64 held = item.value(QStringLiteral("quantity")).toInteger();
            // Accepts whole numbers from 1 to the quantity held. With 3 held, 3 passes and 4 is
            // refused; 2.5 is refused because toInteger gives 0 for it, which differs from 2.5,
            // and a string fails the isDouble test.
            if (!q.isDouble() || q.toDouble() != double(q.toInteger()) || q.toInteger() < 1 || q.toInteger() > held)
                return refuse(422, "invalid_quantity");
            quantity = q.toInteger();
        }
        // Edits the local session, so recordChange can still compare it with the stored one. The
        // index belongs to this session's items and must be used before anything reorders them.
        cancelItemQuantity(state(), session, place->index, quantity, reason);
        recordChange(r, caller, QStringLiteral("order_item.cancelled"), session);
        return changed(session, QStringLiteral("order_item.cancelled"), {{QStringLiteral("item_id"), itemId}});
    });

    on("POST", QStringLiteral("/v1/sessions/:id/close"), needs::member,
       [this](const Request &r, const Caller &caller) { return close(r, caller); });

    // Builds its reply by hand instead of calling changed, because a reopen sends two events: its
    // own and the table update that the other bill changes send.
    on("POST", QStringLiteral("/v1/sessions/:id/reopen"), needs::member, [this](const Request &r, const Caller &caller) {
        QJsonObject session = state().collection(QStringLiteral("sessions")).value(r.param(QStringLiteral("id")));
        if (session.isEmpty())
            return refuse(404, "not_found");
        if (auto no = refusal(caller, QStringLiteral("bills.reopen"), text(session, "branch_id")))
            return std::move(*no);
        // Only "closed" qualifies. A bill that ended as "void" has a different status and cannot
        // be reopened, and neither can one that is still open.
        if (text(session, "status") != QLatin1String("closed"))
            return refuse(409, "session_not_closed");
        // The table may have been seated again since the close. Reopening then would leave two
        // open sessions on one table.
        if (openSessionOf(state(), text(session, "table_id")))
            return refuse(409, "table_busy");
        if (r.body.value(QStringLiteral("reason")).toString().trimmed().isEmpty())
            return refuse(422, "reason_required");
        // An on-account payment of the close left a receivable behind. Once anything has been
        // collected on it, undoing the close would contradict money already received, so the
        // reopen is refused; receivables with an empty collections list do not block.
        for (const QJsonObject &rc : state().collection(QStringLiteral("receivables")).all())
            if (text(rc, "session_id") == text(session, "id") && !rc.value(QStringLiteral("collections")).toArray().isEmpty())
                return refuse(409, "receivable_collected");
        // Changes the session in place, so it has to come before the put below and before the
        // reply is built.
        reopenSession(state(), session);
        auth().audit(caller.userId, QStringLiteral("session.reopened"), text(session, "id"));
        state().collection(QStringLiteral("sessions")).put(session);
        const QJsonObject data{{QStringLiteral("table_id"), session.value(QStringLiteral("table_id"))},
                               {QStringLiteral("session_id"), session.value(QStringLiteral("id"))}};
        return Reply::json(billJson(state(), session))
            .withEvent(QStringLiteral("session.reopened"), text(session, "branch_id"), data)
            .withEvent(QStringLiteral("table.updated"), text(session, "branch_id"), data);
    });
}

// Adds a percentage or a fixed amount, to one item or to the whole bill. The checks come first,
// then the limit on the discount's share, and only then is the entry created, so a refusal leaves
// the bill as it was.
Reply BillRoutes::discount(const Request &r, const Caller &caller)
{
    QJsonObject session = state().collection(QStringLiteral("sessions")).value(r.param(QStringLiteral("id")));
    if (session.isEmpty())
        return refuse(404, "not_found");
    if (auto no = refusal(caller, QStringLiteral("bills.discount"), text(session, "branch_id")))
        return std::move(*no);
    if (!isOpen(session))
        return refuse(409, "session_not_open");
    if (!rules().value(QStringLiteral("discounts_enabled")).toBool(true))
        return refuse(422, "discounts_disabled");
    const QString type = r.body.value(QStringLiteral("type")).toString();
    const QJsonValue valueJson = r.body.value(QStringLiteral("value"));
    // A fraction or a non-number yields -1. For 2.5 the comparison with -1.0 then fails and the
    // value is refused, while a real -1 counts as whole but falls to the range check.
    const qint64 value = valueJson.toInteger(-1);
    const bool whole = valueJson.isDouble() && valueJson.toDouble() == double(value);
    // A percentage must be 1 to 100 and an amount at least 1. Any other type is refused by the
    // same condition, so past this line the type is one of the two.
    if (!whole || (type == QLatin1String("percent") ? (value < 1 || value > 100) : (type != QLatin1String("amount") || value < 1)))
        return refuse(422, "invalid_discount");
    const QString reason = r.body.value(QStringLiteral("reason")).toString().trimmed();
    if (reason.isEmpty())
        return refuse(422, "reason_required");

    const QJsonValue itemJson = r.body.value(QStringLiteral("item_id"));
    const QString itemId = itemJson.toString();
    const BillFigures figures = billFigures(session);
    // The sum the discount is measured against when it covers the whole bill. With a subtotal of
    // 10000, comps of 1000 and item discounts of 500, it ends at 8500; the item discounts are
    // taken off in the else branch.
    qint64 base = figures.subtotal - figures.compTotal;
    // Missing and null both mean the whole bill. Anything else must match an item of this session,
    // so an id from another bill gives 404.
    if (!itemJson.isUndefined() && !itemJson.isNull()) {
        QJsonObject item;
        for (const auto &v : session.value(QStringLiteral("items")).toArray())
            if (text(v.toObject(), "id") == itemId)
                item = v.toObject();
        if (item.isEmpty())
            return refuse(404, "not_found");
        if (text(item, "status") == QLatin1String("cancelled"))
            return refuse(409, "item_cancelled");
        if (isComped(session, itemId))
            return refuse(409, "item_comped");
        // Measured against the item's own line, not the bill: 300 off a line of 1350 counts as
        // about 22 percent.
        base = lineOf(item);
    } else {
        // Only discounts tied to an item are taken off. Earlier discounts on the whole bill stay
        // in the base.
        for (const auto &a : session.value(QStringLiteral("adjustments")).toArray())
            if (text(a.toObject(), "kind") == QLatin1String("discount") && !text(a.toObject(), "item_id").isEmpty())
                base -= a.toObject().value(QStringLiteral("amount")).toInteger();
    }
    // The manager limit binds everyone but the owner.
    if (text(caller.user, "role") != QLatin1String("owner")) {
        // Without the setting the limit is 100, which every valid percentage meets.
        const qint64 limit = rules().value(QStringLiteral("manager_max_discount_pct")).toInteger(100);
        // Turns a fixed amount into a percentage so one limit serves both types: 1500 on a base of
        // 8500 is about 17.6, which a limit of 15 refuses and one of 20 allows. With nothing left
        // to discount the share counts as 100, which also avoids dividing by zero.
        const double effective = type == QLatin1String("percent") ? double(value)
                                 : base > 0                       ? double(value) * 100.0 / double(base)
                                                                  : 100.0;
        if (effective > double(limit))
            return refuse(422, "discount_limit");
    }
    // The request is kept in value_type and value, and amount starts at 0 because
    // recomputeAdjustments runs over the list before the bill is audited and stored.
    QJsonObject adjustment{{QStringLiteral("id"), state().nextId(QStringLiteral("ad"))},
                           {QStringLiteral("kind"), QStringLiteral("discount")},
                           {QStringLiteral("amount"), 0},
                           {QStringLiteral("value_type"), type},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("reason"), reason},
                           {QStringLiteral("note"), r.body.value(QStringLiteral("note")).toString().trimmed()},
                           {QStringLiteral("created_by"), caller.userId},
                           {QStringLiteral("created_at"), state().stamp()}};
    // The key is left out for a discount on the whole bill. Its absence is what tells the two
    // sorts apart, both in the base above and when a comp drops an item's entries.
    if (!itemId.isEmpty())
        adjustment.insert(QStringLiteral("item_id"), itemId);
    QJsonArray list = session.value(QStringLiteral("adjustments")).toArray();
    list.append(adjustment);
    session.insert(QStringLiteral("adjustments"), list);
    recomputeAdjustments(session);
    recordChange(r, caller, QStringLiteral("session.discount_added"), session);
    return changed(session, QStringLiteral("table.updated"));
}

// Settles the bill in two halves: first every check, working only on local values, then the
// writes. A refusal therefore leaves no payment, receivable or used id behind. Keep new checks
// above the point where the timestamp is taken.
Reply BillRoutes::close(const Request &r, const Caller &caller)
{
    QJsonObject session = state().collection(QStringLiteral("sessions")).value(r.param(QStringLiteral("id")));
    if (session.isEmpty())
        return refuse(404, "not_found");
    if (auto no = refusal(caller, QStringLiteral("bills.close"), text(session, "branch_id")))
        return std::move(*no);
    if (!isOpen(session))
        return refuse(409, "session_not_open");
    // The array is required even when nothing is due; a bill with a total of 0 is closed with an
    // empty one.
    const QJsonValue paymentsJson = r.body.value(QStringLiteral("payments"));
    if (!paymentsJson.isArray())
        return refuse(422, "invalid_payments");
    const QJsonArray payments = paymentsJson.toArray();
    const BillFigures f = billFigures(session);
    const QJsonObject settings = state().settings().value(QStringLiteral("payments")).toObject();
    const QJsonArray enabled = settings.value(QStringLiteral("enabled_methods")).toArray();
    if (f.total == 0 && !payments.isEmpty())
        return refuse(422, "invalid_payments");
    qint64 paid = 0, cash = 0;
    // Checks the shape of the whole list before any method is looked at, so a malformed second
    // payment is reported ahead of a disabled first one. A fractional amount reads as 0 through
    // toInteger and is refused with the rest.
    for (const auto &v : payments) {
        const QJsonObject p = v.toObject();
        const QJsonValue amount = p.value(QStringLiteral("amount"));
        if (!v.isObject() || !amount.isDouble() || amount.toInteger() < 1)
            return refuse(422, "invalid_payments");
    }
    // Without an enabled_methods setting the list is empty and every payment is refused.
    for (const auto &v : payments)
        if (!enabled.contains(v.toObject().value(QStringLiteral("method"))))
            return refuse(422, "payment_method_disabled");
    if (payments.size() > 10)
        return refuse(422, "invalid_payments");
    if (payments.size() > 1 && !settings.value(QStringLiteral("split_enabled")).toBool(true))
        return refuse(422, "split_disabled");
    for (const auto &v : payments) {
        const QJsonObject p = v.toObject();
        // A payment on account needs someone to owe it: a name of 1 to 80 code points after
        // trimming. Phone and note may be missing but are capped at 32 and 200. A missing customer
        // reads as an empty object and fails on the name.
        if (text(p, "method") == QLatin1String("on_account")) {
            const QJsonObject c = p.value(QStringLiteral("customer")).toObject();
            const qsizetype name = codePoints(text(c, "name").trimmed());
            if (name < 1 || name > 80 || codePoints(text(c, "phone").trimmed()) > 32 || codePoints(text(c, "note").trimmed()) > 200)
                return refuse(422, "customer_required");
        }
        paid += p.value(QStringLiteral("amount")).toInteger();
        // Cash is also summed on its own, because change can only be given out of cash.
        if (text(p, "method") == QLatin1String("cash"))
            cash += p.value(QStringLiteral("amount")).toInteger();
    }

    const QJsonObject bills = rules();
    // Negative when the payments fall short, positive when they exceed the total. At most one of
    // writeoff, tip and change becomes non-zero, so paid plus writeoff equals the total plus tip
    // plus change.
    const qint64 d = paid - f.total;
    qint64 writeoff = 0, tip = 0, change = 0;
    QString writeoffReason;
    if (d < 0) {
        const qint64 s = -d;
        // A small shortfall is written off without a reason or a permission: with a limit of 100,
        // paying 4950 on 5000 writes off 50 as "auto". A missing setting reads as 0, and since the
        // shortfall is at least 1 nothing is then automatic.
        if (s <= bills.value(QStringLiteral("auto_writeoff_up_to")).toInteger()) {
            writeoffReason = QStringLiteral("auto");
        } else {
            // A larger shortfall needs the caller's stated reason first; only then do the setting,
            // the permission and the ceiling decide.
            const QJsonObject accept = r.body.value(QStringLiteral("accept_short")).toObject();
            if (text(accept, "reason").trimmed().isEmpty())
                return refuse(422, "short_payment");
            if (!bills.value(QStringLiteral("writeoffs_enabled")).toBool(true))
                return refuse(422, "writeoffs_disabled");
            if (!auth().effectivePermissions(caller.user).contains(QStringLiteral("bills.writeoff")))
                return refuse(403, "writeoff_forbidden");
            const qint64 max = bills.value(QStringLiteral("max_writeoff")).toInteger();
            // A ceiling of 0, or none set, means no ceiling.
            if (max > 0 && s > max)
                return refuse(422, "writeoff_limit");
            writeoffReason = text(accept, "reason").trimmed();
        }
        writeoff = s;
    } else if (d > 0) {
        const QString overpay = r.body.value(QStringLiteral("overpay")).toString();
        if (overpay == QLatin1String("tip")) {
            if (!bills.value(QStringLiteral("tips_enabled")).toBool(true))
                return refuse(422, "tips_disabled");
            tip = d;
        } else if (overpay == QLatin1String("change")) {
            // With a total of 5000, card 4000 and cash 1500 give 500 back. Card 5400 and cash 100
            // are also 500 over, but the cash does not cover it, so change is refused.
            if (cash < d)
                return refuse(422, "change_needs_cash");
            change = d;
        } else {
            return refuse(422, "overpay_choice_required");
        }
    }

    // One timestamp serves the payments, receivables, write-off and closed_at, so records of the
    // same close match exactly.
    const QString now = state().stamp();
    // Starts from the payments already on the session and adds to them.
    QJsonArray stored = session.value(QStringLiteral("payments")).toArray();
    for (const auto &v : payments) {
        const QJsonObject p = v.toObject();
        const QString paymentId = state().nextId(QStringLiteral("pa"));
        stored.append(QJsonObject{{QStringLiteral("id"), paymentId},
                                  {QStringLiteral("method"), p.value(QStringLiteral("method"))},
                                  {QStringLiteral("amount"), p.value(QStringLiteral("amount")).toInteger()},
                                  {QStringLiteral("created_at"), now}});
        if (text(p, "method") == QLatin1String("on_account")) {
            const QJsonObject c = p.value(QStringLiteral("customer")).toObject();
            const QJsonObject table = state().collection(QStringLiteral("tables")).value(text(session, "table_id"));
            // The receivable points back through session_id and payment_id, and the table's name
            // is copied in as text. Nothing is collected yet, so outstanding equals amount and
            // collections is empty, the state in which a reopen is still allowed.
            state().collection(QStringLiteral("receivables"))
                .put({{QStringLiteral("id"), state().nextId(QStringLiteral("rc"))},
                      {QStringLiteral("branch_id"), session.value(QStringLiteral("branch_id"))},
                      {QStringLiteral("session_id"), session.value(QStringLiteral("id"))},
                      {QStringLiteral("payment_id"), paymentId},
                      {QStringLiteral("customer_name"), text(c, "name").trimmed()},
                      {QStringLiteral("customer_phone"), text(c, "phone").trimmed()},
                      {QStringLiteral("note"), text(c, "note").trimmed()},
                      {QStringLiteral("table_name"), text(table, "name")},
                      {QStringLiteral("amount"), p.value(QStringLiteral("amount")).toInteger()},
                      {QStringLiteral("outstanding"), p.value(QStringLiteral("amount")).toInteger()},
                      {QStringLiteral("status"), QStringLiteral("open")},
                      {QStringLiteral("created_at"), now},
                      {QStringLiteral("collections"), QJsonArray()}});
        }
    }
    // The write-off joins the adjustments with its final amount, and they are not recomputed
    // afterwards: it was derived from the total checked above.
    if (writeoff > 0) {
        QJsonArray list = session.value(QStringLiteral("adjustments")).toArray();
        list.append(QJsonObject{{QStringLiteral("id"), state().nextId(QStringLiteral("ad"))},
                                {QStringLiteral("kind"), QStringLiteral("writeoff")},
                                {QStringLiteral("amount"), writeoff},
                                {QStringLiteral("value"), 0},
                                {QStringLiteral("reason"), writeoffReason},
                                {QStringLiteral("note"), text(r.body.value(QStringLiteral("accept_short")).toObject(), "note").trimmed()},
                                {QStringLiteral("created_by"), caller.userId},
                                {QStringLiteral("created_at"), now}});
        session.insert(QStringLiteral("adjustments"), list);
    }
    // Void means there was nothing to charge at all. A bill brought to a total of 0 by comps still
    // has a subtotal and is stored as closed.
    const QString status = f.total == 0 && f.subtotal == 0 ? QStringLiteral("void") : QStringLiteral("closed");
    session.insert(QStringLiteral("payments"), stored);
    session.insert(QStringLiteral("writeoff"), writeoff);
    session.insert(QStringLiteral("tip"), tip);
    session.insert(QStringLiteral("change"), change);
    session.insert(QStringLiteral("status"), status);
    session.insert(QStringLiteral("closed_at"), now);
    session.insert(QStringLiteral("closed_by"), caller.userId);
    // The audit names a void and a close differently, while the event below is session.closed for
    // both and carries the status for listeners to tell them apart.
    recordChange(r, caller, status == QLatin1String("void") ? QStringLiteral("session.voided") : QStringLiteral("session.closed"),
                 session);
    return changed(session, QStringLiteral("session.closed"), {{QStringLiteral("status"), status}});
}

} // namespace sandbox
