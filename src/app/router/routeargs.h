#pragma once

#include <QHashFunctions>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace pelvo {

// Arguments of the bill page of one table.
struct BillRouteArgs {
    std::optional<QString> key;
    QString tableId;
    QString tableName;

    bool operator==(const BillRouteArgs &) const = default;
    [[nodiscard]] QString toString() const;
    [[nodiscard]] QVariantMap toMap() const;
    // None unless the table id is given.
    [[nodiscard]] static std::optional<BillRouteArgs> fromMap(const QVariantMap &map);
};

// Arguments of the order page of one table, with the branch the order goes to.
struct OrderRouteArgs {
    std::optional<QString> key;
    QString tableId;
    QString tableName;
    QString branchId;

    bool operator==(const OrderRouteArgs &) const = default;
    [[nodiscard]] QString toString() const;
    [[nodiscard]] QVariantMap toMap() const;
    [[nodiscard]] static std::optional<OrderRouteArgs> fromMap(const QVariantMap &map);
};

size_t qHash(const BillRouteArgs &args, size_t seed = 0);
size_t qHash(const OrderRouteArgs &args, size_t seed = 0);

} // namespace pelvo
