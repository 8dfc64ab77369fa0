/*
 * Works out the money of a table's bill and carries out the changes to its session: adding ordered
 * items, cancelling them, recomputing adjustments and reopening. A session is a JSON record whose
 * items, payments and adjustments are arrays inside it, and totals are derived from these on
 * demand by billFigures. Adjustments store their computed amount, so code that changes items has
 * to run recomputeAdjustments before figures are read. addToOpenSession stores its result itself,
 * while recomputeAdjustments, cancelItemQuantity and reopenSession edit the caller's object and
 * leave storing the session to the caller. The find functions likewise hand out copies.
 */
#include "bills.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace sandbox {

namespace {
// A missing key or a value that is not a string reads as "", so a comparison with a status or kind
// just fails.
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
} // namespace

// Negative values are mirrored, rounded and mirrored back: 2.5 gives 3 and -2.5 gives -3, where
// floor(value + 0.5) alone would give -2.
qint64 roundHalfAway(double value)
{
    return qint64(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

// Trusts the stored adjustment amounts and does not cap them here. With items worth 2000, a comp
// of 500, a discount of 150 and a 10 percent charge, the charge is 135 on 1350 and the total 1485.
BillFigures billFigures(const QJsonObject &session)
{
    BillFigures f;
    for (const auto &v : session.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = v.toObject();
        // Cancelled lines stay in the array as a record, so whatever sums items has to skip them;
        // recomputeAdjustments does the same.
        if (text(item, "status") == QLatin1String("cancelled"))
            continue;
        const qint64 quantity = item.value(QStringLiteral("quantity")).toInteger();
        f.subtotal += item.value(QStringLiteral("unit_price")).toInteger() * quantity;
        f.itemCount += int(quantity);
    }
    // Adjustments carry their computed amount; whoever writes one keeps it current.
    for (const auto &v : session.value(QStringLiteral("adjustments")).toArray()) {
        const QJsonObject a = v.toObject();
        const qint64 amount = a.value(QStringLiteral("amount")).toInteger();
        // Other kinds, such as the "writeoff" that reopenSession removes, do not lower the total.
        if (text(a, "kind") == QLatin1String("comp"))
            f.compTotal += amount;
        else if (text(a, "kind") == QLatin1String("discount"))
            f.discountTotal += amount;
    }
    f.serviceChargePct = session.value(QStringLiteral("service_charge_pct")).toInt();
    // The charge is taken on what remains after comps and discounts, not on the subtotal. A waived
    // charge stays 0 while the percentage is still reported.
    if (!session.value(QStringLiteral("service_charge_waived")).toBool())
        f.serviceCharge = roundHalfAway(double(f.subtotal - f.compTotal - f.discountTotal) * f.serviceChargePct / 100.0);
    f.total = f.subtotal - f.compTotal - f.discountTotal + f.serviceCharge;
    return f;
}

// The figures are computed afresh, so the reply follows the items and adjustments in the record
// passed in. Conversions such as toArray and toInteger turn absent fields into an empty list or 0,
// which gives the reply a steady shape.
QJsonObject billJson(SandboxState &state, const QJsonObject &s)
{
    const BillFigures f = billFigures(s);
    const QJsonObject table = state.collection(QStringLiteral("tables")).value(text(s, "table_id"));
    QJsonObject out{{QStringLiteral("id"), s.value(QStringLiteral("id"))},
                    {QStringLiteral("branch_id"), s.value(QStringLiteral("branch_id"))},
                    {QStringLiteral("table_id"), s.value(QStringLiteral("table_id"))},
                    {QStringLiteral("table_name"), table.value(QStringLiteral("name")).toString()},
                    {QStringLiteral("status"), s.value(QStringLiteral("status"))},
                    {QStringLiteral("opened_at"), s.value(QStringLiteral("opened_at"))},
                    {QStringLiteral("items"), s.value(QStringLiteral("items")).toArray()},
                    {QStringLiteral("payments"), s.value(QStringLiteral("payments")).toArray()},
                    {QStringLiteral("adjustments"), s.value(QStringLiteral("adjustments")).toArray()},
                    {QStringLiteral("subtotal"), f.subtotal},
                    {QStringLiteral("comp_total"), f.compTotal},
                    {QStringLiteral("discount_total"), f.discountTotal},
                    {QStringLiteral("service_charge"), f.serviceCharge},
                    {QStringLiteral("service_charge_pct"), f.serviceChargePct},
                    {QStringLiteral("service_charge_waived"), s.value(QStringLiteral("service_charge_waived")).toBool()},
                    {QStringLiteral("total"), f.total},
                    {QStringLiteral("writeoff"), s.value(QStringLiteral("writeoff")).toInteger()},
                    {QStringLiteral("tip"), s.value(QStringLiteral("tip")).toInteger()},
                    {QStringLiteral("change"), s.value(QStringLiteral("change")).toInteger()},
                    {QStringLiteral("opened_by"), s.value(QStringLiteral("opened_by")).toString()}};
    // These keys are left out altogether when absent or null, so a reader has to test for their
    // presence. An open bill has no closed_by or closed_at once reopenSession has removed them.
    for (const char *key : {"guest_count", "closed_by", "closed_at"})
        if (s.contains(QLatin1String(key)) && !s.value(QLatin1String(key)).isNull())
            out.insert(QLatin1String(key), s.value(QLatin1String(key)));
    return out;
}

QJsonObject openBillSummary(const QJsonObject &s)
{
    const BillFigures f = billFigures(s);
    return {{QStringLiteral("id"), s.value(QStringLiteral("id"))},
            {QStringLiteral("total"), f.total},
            {QStringLiteral("item_count"), f.itemCount},
            {QStringLiteral("opened_at"), s.value(QStringLiteral("opened_at"))}};
}

namespace {
// Returns an empty object when the branch has no record for the product. Both callers rely on
// that: their lookups on it then fall back to the defaults.
QJsonObject branchPriceRecord(SandboxState &state, const QString &productId, const QString &branchId)
{
    for (const QJsonObject &p : state.collection(QStringLiteral("branch_prices")).all())
        if (text(p, "branch_id") == branchId && text(p, "product_id") == productId)
            return p;
    return {};
}
} // namespace

bool orderable(SandboxState &state, const QJsonObject &product, const QString &branchId)
{
    if (product.isEmpty() || !product.value(QStringLiteral("is_active")).toBool(true))
        return false;
    // Availability is opt-out: without a branch record, or without the flag in it, the product
    // counts as available.
    return branchPriceRecord(state, text(product, "id"), branchId).value(QStringLiteral("is_available")).toBool(true);
}

qint64 branchPriceOf(SandboxState &state, const QJsonObject &product, const QString &branchId)
{
    const QJsonValue override = branchPriceRecord(state, text(product, "id"), branchId).value(QStringLiteral("price_override"));
    // Testing for a number rather than for zero lets an override of 0 make the product free at
    // this branch, while null or no override falls back to the product's own price.
    return override.isDouble() ? override.toInteger() : product.value(QStringLiteral("price")).toInteger();
}

// Builds the items only; nothing is stored until they are passed on, for instance to
// addToOpenSession. Name and unit price are copied into the item, so later changes to the product
// leave items already ordered as they were.
QJsonArray orderItems(SandboxState &state, const QString &branchId, const QString &waiterId, const QJsonArray &lines,
                      const QString &now, const QString &orderId)
{
    QJsonArray items;
    for (const auto &v : lines) {
        const QJsonObject line = v.toObject();
        const QJsonObject product = state.collection(QStringLiteral("products")).value(text(line, "product_id"));
        const QJsonObject category = state.collection(QStringLiteral("categories")).value(text(product, "category_id"));
        // Items of categories without a station need no kitchen.
        items.append(QJsonObject{
            {QStringLiteral("id"), state.nextId(QStringLiteral("it"))},
            {QStringLiteral("product_id"), product.value(QStringLiteral("id"))},
            {QStringLiteral("product_name"), product.value(QStringLiteral("name"))},
            {QStringLiteral("unit_price"), branchPriceOf(state, product, branchId)},
            {QStringLiteral("quantity"), line.value(QStringLiteral("quantity")).toInteger(1)},
            {QStringLiteral("note"), line.value(QStringLiteral("note")).toString().trimmed()},
            {QStringLiteral("status"), QStringLiteral("active")},
            {QStringLiteral("waiter_id"), waiterId},
            {QStringLiteral("prep_status"), text(category, "station") == QLatin1String("none") ? QStringLiteral("served") : QStringLiteral("queued")},
            {QStringLiteral("created_at"), now},
            {QStringLiteral("order_id"), orderId}});
    }
    return items;
}

// Finds or creates the session, appends the items, recomputes and stores, in that order. The
// returned object is the one that was stored.
QJsonObject addToOpenSession(SandboxState &state, const QJsonObject &table, const QString &waiterId,
                             const QJsonArray &newItems, const QString &now, bool *opened)
{
    auto open = openSessionOf(state, text(table, "id"));
    if (opened)
        *opened = !open;
    // The argument of value_or is evaluated in any case, so nextId runs even when an open session
    // was found. The service charge percentage is copied from the settings at opening, so a later
    // change of the setting does not alter a bill that is already open.
    QJsonObject session = open.value_or(QJsonObject{
        {QStringLiteral("id"), state.nextId(QStringLiteral("se"))},
        {QStringLiteral("branch_id"), table.value(QStringLiteral("branch_id"))},
        {QStringLiteral("table_id"), table.value(QStringLiteral("id"))},
        {QStringLiteral("status"), QStringLiteral("open")},
        {QStringLiteral("items"), QJsonArray()},
        {QStringLiteral("payments"), QJsonArray()},
        {QStringLiteral("opened_by"), waiterId},
        {QStringLiteral("opened_at"), now},
        {QStringLiteral("service_charge_pct"),
         state.settings().value(QStringLiteral("bills")).toObject().value(QStringLiteral("service_charge_pct")).toInt()}});
    QJsonArray items = session.value(QStringLiteral("items")).toArray();
    for (const auto &item : newItems)
        items.append(item);
    session.insert(QStringLiteral("items"), items);
    // A percent discount on the whole bill grows with it.
    recomputeAdjustments(session);
    state.collection(QStringLiteral("sessions")).put(session);
    return session;
}

// Scans the sessions and returns the first match as a copy. addToOpenSession creates a session
// only when this finds none, which keeps a table to one open session on that path.
std::optional<QJsonObject> openSessionOf(SandboxState &state, const QString &tableId)
{
    for (const QJsonObject &s : state.collection(QStringLiteral("sessions")).all())
        if (text(s, "table_id") == tableId && text(s, "status") == QLatin1String("open"))
            return s;
    return std::nullopt;
}

} // namespace sandbox

namespace sandbox {

namespace {
QString textOf(const QJsonValue &v, const char *key) { return v.toObject().value(QLatin1String(key)).toString(); }
qint64 lineOf(const QJsonObject &item)
{
    return item.value(QStringLiteral("unit_price")).toInteger() * item.value(QStringLiteral("quantity")).toInteger();
}
} // namespace

// The session in the result is a copy, and the index holds only as long as its items array is not
// reordered or added to before that place. Cancelled items are found too.
std::optional<ItemPlace> findItem(SandboxState &state, const QString &itemId)
{
    for (const QJsonObject &s : state.collection(QStringLiteral("sessions")).all()) {
        const QJsonArray items = s.value(QStringLiteral("items")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i)
            if (textOf(items.at(i), "id") == itemId)
                return ItemPlace{s, i};
    }
    return std::nullopt;
}

// Here the index counts in the session's adjustments, not in its items, although the result type
// is the same as for findItem.
std::optional<ItemPlace> findAdjustment(SandboxState &state, const QString &adjustmentId)
{
    for (const QJsonObject &s : state.collection(QStringLiteral("sessions")).all()) {
        const QJsonArray list = s.value(QStringLiteral("adjustments")).toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            if (textOf(list.at(i), "id") == adjustmentId)
                return ItemPlace{s, i};
    }
    return std::nullopt;
}

// Works in two passes over the stored list, writing only the amounts and keeping the order.
// Example: items of 1000 and 500, a comp on the second and 10 percent off the first give 500 and
// 100, leaving a base of 900. A bill discount of 50 percent is then 450, and a fixed one of 600
// after it is cut to the remaining 450.
void recomputeAdjustments(QJsonObject &session)
{
    QHash<QString, qint64> lines;
    qint64 subtotal = 0;
    for (const auto &v : session.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = v.toObject();
        if (item.value(QStringLiteral("status")).toString() == QLatin1String("cancelled"))
            continue;
        // Cancelled items never enter this map, so an adjustment still pointing at one looks up 0
        // and gets an amount of 0.
        lines.insert(item.value(QStringLiteral("id")).toString(), lineOf(item));
        subtotal += lineOf(item);
    }
    QJsonArray list = session.value(QStringLiteral("adjustments")).toArray();
    // A percent value is applied to the base passed in and rounded; any other value type is an
    // absolute amount and ignores the base, which is why the callers clamp the result.
    auto amountOf = [](const QJsonObject &a, qint64 base) {
        const qint64 value = a.value(QStringLiteral("value")).toInteger();
        return a.value(QStringLiteral("value_type")).toString() == QLatin1String("percent")
                   ? roundHalfAway(double(base) * double(value) / 100.0)
                   : value;
    };
    qint64 comps = 0;
    QHash<QString, qint64> itemDiscounted;
    qint64 itemDiscounts = 0;
    // Comps and item discounts first: the bill discounts' base depends on both.
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject a = list.at(i).toObject();
        const QString kind = a.value(QStringLiteral("kind")).toString();
        const QString itemId = a.value(QStringLiteral("item_id")).toString();
        if (kind == QLatin1String("comp")) {
            a.insert(QStringLiteral("amount"), lines.value(itemId));
            comps += lines.value(itemId);
        } else if (kind == QLatin1String("discount") && !itemId.isEmpty()) {
            const qint64 line = lines.value(itemId);
            // Several discounts on one item share its line. On a line of 1000, 30 percent takes
            // 300, and a fixed 800 after it gets only the 700 left. The max keeps the upper bound
            // from falling below 0, as std::clamp needs.
            const qint64 room = std::max<qint64>(0, line - itemDiscounted.value(itemId));
            const qint64 amount = std::clamp<qint64>(amountOf(a, line), 0, room);
            a.insert(QStringLiteral("amount"), amount);
            itemDiscounted[itemId] += amount;
            itemDiscounts += amount;
        } else {
            // Bill discounts wait for the second pass; kinds other than comp and discount keep
            // their stored amount.
            continue;
        }
        list[i] = a;
    }
    // Held at 0 or above, since it serves as the first upper bound for the clamp below.
    const qint64 base = std::max<qint64>(0, subtotal - comps - itemDiscounts);
    qint64 left = base;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject a = list.at(i).toObject();
        if (a.value(QStringLiteral("kind")).toString() != QLatin1String("discount") || !a.value(QStringLiteral("item_id")).toString().isEmpty())
            continue;
        // Percentages are all taken of the same base, not of what earlier discounts left; only the
        // cap shrinks. Since no amount exceeds what is left, that remainder cannot go negative.
        const qint64 amount = std::clamp<qint64>(amountOf(a, base), 0, left);
        a.insert(QStringLiteral("amount"), amount);
        left -= amount;
        list[i] = a;
    }
    session.insert(QStringLiteral("adjustments"), list);
}

// The index must be a valid place in the session's items. Asking for as much as the line holds, or
// more, cancels it whole.
void cancelItemQuantity(SandboxState &state, QJsonObject &session, qsizetype index, std::optional<qint64> quantity,
                        const QString &reason)
{
    QJsonArray items = session.value(QStringLiteral("items")).toArray();
    QJsonObject item = items.at(index).toObject();
    const qint64 held = item.value(QStringLiteral("quantity")).toInteger();
    // Cancelling 2 of 5 leaves the original line with 3 and puts a cancelled line of 2 right after
    // it. The live part keeps its id, so its comp and discounts stay attached and are recomputed
    // for the smaller quantity.
    if (quantity && *quantity < held) {
        item.insert(QStringLiteral("quantity"), held - *quantity);
        items[index] = item;
        // Copied from the item, so price, product and order stay the same; it needs an id of its
        // own because findItem and the adjustments refer to items by id.
        QJsonObject part = item;
        part.insert(QStringLiteral("id"), state.nextId(QStringLiteral("it")));
        part.insert(QStringLiteral("quantity"), *quantity);
        part.insert(QStringLiteral("status"), QStringLiteral("cancelled"));
        part.insert(QStringLiteral("cancel_reason"), reason);
        items.insert(index + 1, part);
    } else {
        item.insert(QStringLiteral("status"), QStringLiteral("cancelled"));
        item.insert(QStringLiteral("cancel_reason"), reason);
        items[index] = item;
        // A cancelled line takes its comp and discounts with it.
        QJsonArray adjustments;
        const QString itemId = item.value(QStringLiteral("id")).toString();
        // Adjustments on the whole bill carry no item id, so they pass this test and stay.
        for (const auto &a : session.value(QStringLiteral("adjustments")).toArray())
            if (textOf(a, "item_id") != itemId)
                adjustments.append(a);
        session.insert(QStringLiteral("adjustments"), adjustments);
    }
    session.insert(QStringLiteral("items"), items);
    // Has to come after the new items are in the session, since the amounts are computed from
    // them.
    recomputeAdjustments(session);
}

// Payments are never deleted but balanced by negative entries. The receivables are changed in the
// state at once, whereas the session itself is only edited in place.
void reopenSession(SandboxState &state, QJsonObject &session)
{
    QJsonArray payments = session.value(QStringLiteral("payments")).toArray();
    QSet<QString> reversed;
    // Collects the ids of payments that already have a reversal, so that closing and reopening a
    // bill repeatedly does not reverse the same payment twice.
    for (const auto &p : std::as_const(payments))
        reversed.insert(textOf(p, "reversal_of"));
    // The loop runs over this copy because it appends to payments; the new reversals are not
    // visited and the iteration stays valid.
    const QJsonArray paid = payments;
    for (const auto &v : paid) {
        const QJsonObject p = v.toObject();
        // With a payment of 1000, its reversal of -1000 and a later payment of 1200, only the last
        // gets a new entry, of -1200, and the amounts add up to 0.
        if (p.contains(QStringLiteral("reversal_of")) || reversed.contains(p.value(QStringLiteral("id")).toString()))
            continue;
        payments.append(QJsonObject{{QStringLiteral("id"), state.nextId(QStringLiteral("pa"))},
                                    {QStringLiteral("method"), p.value(QStringLiteral("method"))},
                                    {QStringLiteral("amount"), -p.value(QStringLiteral("amount")).toInteger()},
                                    {QStringLiteral("reversal_of"), p.value(QStringLiteral("id"))},
                                    {QStringLiteral("created_at"), state.stamp()}});
    }
    QJsonArray adjustments;
    // Comps and discounts survive the reopening. Their amounts need no recomputing, as the items
    // are untouched and write-offs play no part in that calculation.
    for (const auto &a : session.value(QStringLiteral("adjustments")).toArray())
        if (textOf(a, "kind") != QLatin1String("writeoff"))
            adjustments.append(a);
    session.insert(QStringLiteral("payments"), payments);
    session.insert(QStringLiteral("adjustments"), adjustments);
    session.insert(QStringLiteral("status"), QStringLiteral("open"));
    session.remove(QStringLiteral("closed_at"));
    session.remove(QStringLiteral("closed_by"));
    for (const char *key : {"writeoff", "tip", "change"})
        session.insert(QLatin1String(key), 0);
    Collection &receivables = state.collection(QStringLiteral("receivables"));
    const QString id = session.value(QStringLiteral("id")).toString();
    // A receivable with at least one collection is kept, so money already recorded against it is
    // not lost.
    for (const QJsonObject &r : receivables.all())
        if (r.value(QStringLiteral("session_id")).toString() == id && r.value(QStringLiteral("collections")).toArray().isEmpty())
            receivables.remove(r.value(QStringLiteral("id")).toString());
}

} // namespace sandbox
