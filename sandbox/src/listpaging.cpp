/*
 * Reads the page size and time filters from a query string and decides whether a user may act in a
 * branch; the functions keep no state.
 */
#include "listpaging.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sandbox {

int pageLimit(const QUrlQuery &query)
{
    bool ok = false;
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
    if (!ok || limit <= 0)
        return 50;
    return qMin(limit, 100);
}

std::optional<QDateTime> queryTime(const QUrlQuery &query, const QString &key, bool *ok)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    // "+" in an offset arrives as a space when the client left it unencoded.
    const QString text = query.queryItemValue(key, QUrl::FullyDecoded).replace(QLatin1Char(' '), QLatin1Char('+'));
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Only a failure writes `ok`, so the caller sets it to true first.
    if (!t.isValid()) {
        *ok = false;
        return std::nullopt;
    }
    return t.toUTC();
}

bool inBranchScope(const QJsonObject &user, const QString &branchId)
{
    if (user.value(QStringLiteral("role")).toString() == QLatin1String("owner"))
        return true;
    // A missing branch_ids, or one that is not an array, reads as empty and so opens all branches.
    const QJsonArray ids = user.value(QStringLiteral("branch_ids")).toArray();
    return ids.isEmpty() || ids.contains(branchId);
}

} // namespace sandbox
