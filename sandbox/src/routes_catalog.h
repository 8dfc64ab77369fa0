#pragma once

#include "routes.h"

namespace sandbox {

// The catalogue: categories, products with their translations, and each branch's prices and
// availability, with the events their changes emit.
class CatalogRoutes : public Routes
{
public:
    explicit CatalogRoutes(SandboxServer &server);

private:
    bool holds(const Caller &caller, const QString &permission) const;
    QJsonObject categoryJson(const QJsonObject &category) const;
    QJsonObject productJson(const QJsonObject &product, const QString &branchId) const;
    // Products in menu order: by their category's order, then their own.
    QList<QJsonObject> menuOrder() const;
    // One branch price change: exactly one of "price_override", "clear_price" or "is_available".
    Reply setBranchProduct(const QString &branchId, const QString &productId, const QJsonObject &body);
    // The administration's writes: products, categories, their order and their photos.
    void addAdminRoutes();
    Reply saveProduct(const QString &id, const QJsonObject &body);
    Reply saveCategory(const QString &id, const QJsonObject &body);
    // One collection's record photo: a grant, the uploaded key set, or the photo removed.
    Reply photoGrant(const QString &collection, const QString &id, const QJsonObject &body);
    Reply setPhoto(const QString &collection, const QString &id, const QJsonObject &body);
    Reply removePhoto(const QString &collection, const QString &id);
};

} // namespace sandbox
