#include "tables.h"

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
    for (;;) {
        QString code;
        for (int i = 0; i < 8; ++i)
            code.append(alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))]);
        if (!taken.contains(code))
            return code;
    }
}

} // namespace sandbox
