/*
 * Reads the tables collection of the sandbox state and shapes its JSON objects for replies. One
 * function filters and sorts a branch's tables, another draws an unused QR code, and a third
 * builds one table's reply, adding a summary from the bills code. A drawn code is not stored here,
 * so it counts as taken only once a table carrying it is in the collection.
 */
#include "tables.h"

#include "bills.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

namespace sandbox {

namespace {
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
} // namespace

QList<QJsonObject> tablesOf(SandboxState &state, const QString &branchId)
{
    QList<QJsonObject> out;
    for (const QJsonObject &t : state.collection(QStringLiteral("tables")).all())
        if (text(t, "branch_id") == branchId)
            out.append(t);
    // Stable, so tables with equal sort values keep the collection's order; a missing sort counts
    // as 0.
    std::stable_sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("sort")).toInteger() < b.value(QStringLiteral("sort")).toInteger();
    });
    return out;
}

QString newQrCode(SandboxState &state)
{
    static const QLatin1String alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QSet<QString> taken;
    for (const QJsonObject &t : state.collection(QStringLiteral("tables")).all())
        taken.insert(text(t, "qr_code"));
    // Draws again on a clash with a table of any branch; bounded(62) yields indexes 0 to 61.
    for (;;) {
        QString code;
        for (int i = 0; i < 8; ++i)
            code.append(alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))]);
        if (!taken.contains(code))
            return code;
    }
}

QJsonObject tableReply(SandboxState &state, const QJsonObject &t)
{
    QJsonObject out{{QStringLiteral("id"), t.value(QStringLiteral("id"))},
                    {QStringLiteral("branch_id"), t.value(QStringLiteral("branch_id"))},
                    {QStringLiteral("name"), t.value(QStringLiteral("name"))},
                    {QStringLiteral("area"), t.value(QStringLiteral("area")).toString()},
                    {QStringLiteral("is_active"), t.value(QStringLiteral("is_active")).toBool(true)},
                    {QStringLiteral("qr_code"), t.value(QStringLiteral("qr_code")).toString()}};
    // Without a numeric capacity the key is left out, not sent as 0.
    if (t.value(QStringLiteral("capacity")).isDouble())
        out.insert(QStringLiteral("capacity"), t.value(QStringLiteral("capacity")).toInt());
    if (const auto open = openSessionOf(state, t.value(QStringLiteral("id")).toString()))
        out.insert(QStringLiteral("session"), openBillSummary(*open));
    return out;
}

} // namespace sandbox
