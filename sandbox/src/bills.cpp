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

std::optional<QJsonObject> openSessionOf(SandboxState &state, const QString &tableId)
{
    for (const QJsonObject &s : state.collection(QStringLiteral("sessions")).all())
        if (text(s, "table_id") == tableId && text(s, "status") == QLatin1String("open"))
            return s;
    return std::nullopt;
}

} // namespace sandbox
