#include "bills.h"

#include <QJsonArray>
#include <cmath>

namespace sandbox {

namespace {
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
} // namespace

qint64 roundHalfAway(double value)
{
    return qint64(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

BillFigures billFigures(const QJsonObject &session)
{
    BillFigures f;
    for (const auto &v : session.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = v.toObject();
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
        if (text(a, "kind") == QLatin1String("comp"))
            f.compTotal += amount;
        else if (text(a, "kind") == QLatin1String("discount"))
            f.discountTotal += amount;
    }
    f.serviceChargePct = session.value(QStringLiteral("service_charge_pct")).toInt();
    if (!session.value(QStringLiteral("service_charge_waived")).toBool())
        f.serviceCharge = roundHalfAway(double(f.subtotal - f.compTotal - f.discountTotal) * f.serviceChargePct / 100.0);
    f.total = f.subtotal - f.compTotal - f.discountTotal + f.serviceCharge;
    return f;
}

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
    return branchPriceRecord(state, text(product, "id"), branchId).value(QStringLiteral("is_available")).toBool(true);
}

qint64 branchPriceOf(SandboxState &state, const QJsonObject &product, const QString &branchId)
{
    const QJsonValue override = branchPriceRecord(state, text(product, "id"), branchId).value(QStringLiteral("price_override"));
    return override.isDouble() ? override.toInteger() : product.value(QStringLiteral("price")).toInteger();
}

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

QJsonObject addToOpenSession(SandboxState &state, const QJsonObject &table, const QString &waiterId,
                             const QJsonArray &newItems, const QString &now, bool *opened)
{
    auto open = openSessionOf(state, text(table, "id"));
    if (opened)
        *opened = !open;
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
    state.collection(QStringLiteral("sessions")).put(session);
    return session;
}

std::optional<QJsonObject> openSessionOf(SandboxState &state, const QString &tableId)
{
    for (const QJsonObject &s : state.collection(QStringLiteral("sessions")).all())
        if (text(s, "table_id") == tableId && text(s, "status") == QLatin1String("open"))
            return s;
    return std::nullopt;
}

} // namespace sandbox
