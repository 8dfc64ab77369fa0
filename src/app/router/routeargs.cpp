/*
 * Carries the arguments of the bill and order pages between typed records and the QVariantMap that
 * a push takes. fromMap() doubles as the route table's check: an empty result makes the router
 * refuse the page. The key is left out of the map, so a record read back has none.
 */
#include "router/routeargs.h"

namespace pelvo {

namespace {
QString keyText(const std::optional<QString> &key)
{
    return key ? *key : QStringLiteral("null");
}
size_t keyHash(const std::optional<QString> &key, size_t seed)
{
    return key ? qHash(*key, seed) : seed;
}
} // namespace

QString BillRouteArgs::toString() const
{
    // The three values go in with one arg() call, so a "%2" inside a name is not taken for a
    // placeholder.
    return QStringLiteral("BillRouteArgs{key: %1, tableId: %2, tableName: %3}").arg(keyText(key), tableId, tableName);
}

QVariantMap BillRouteArgs::toMap() const
{
    return {{QStringLiteral("tableId"), tableId}, {QStringLiteral("tableName"), tableName}};
}

std::optional<BillRouteArgs> BillRouteArgs::fromMap(const QVariantMap &map)
{
    const QString tableId = map.value(QStringLiteral("tableId")).toString();
    if (tableId.isEmpty())
        return std::nullopt;
    return BillRouteArgs{std::nullopt, tableId, map.value(QStringLiteral("tableName")).toString()};
}

QString OrderRouteArgs::toString() const
{
    return QStringLiteral("OrderRouteArgs{key: %1, tableId: %2, tableName: %3, branchId: %4}")
        .arg(keyText(key), tableId, tableName, branchId);
}

QVariantMap OrderRouteArgs::toMap() const
{
    return {{QStringLiteral("tableId"), tableId},
            {QStringLiteral("tableName"), tableName},
            {QStringLiteral("branchId"), branchId}};
}

std::optional<OrderRouteArgs> OrderRouteArgs::fromMap(const QVariantMap &map)
{
    const QString tableId = map.value(QStringLiteral("tableId")).toString();
    const QString branchId = map.value(QStringLiteral("branchId")).toString();
    // An order needs both ids; an absent table name just becomes an empty string.
    if (tableId.isEmpty() || branchId.isEmpty())
        return std::nullopt;
    return OrderRouteArgs{std::nullopt, tableId, map.value(QStringLiteral("tableName")).toString(), branchId};
}

size_t qHash(const BillRouteArgs &a, size_t seed)
{
    // Hashes the same fields that operator== compares, so equal records get equal hashes.
    return keyHash(a.key, seed) ^ qHash(a.tableId, seed) ^ qHash(a.tableName, seed);
}

size_t qHash(const OrderRouteArgs &a, size_t seed)
{
    return keyHash(a.key, seed) ^ qHash(a.tableId, seed) ^ qHash(a.tableName, seed) ^ qHash(a.branchId, seed);
}

} // namespace pelvo
