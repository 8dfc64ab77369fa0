#pragma once

#include "api/apiresult.h"
#include "records/catalogue.h"
#include "repositories/catalog/entityphoto.h"

#include <QJsonObject>

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace pelvo {

class ApiClient;

// The request bodies of the administration's saves, members in the order the service documents.
[[nodiscard]] QJsonObject productBody(const QString &categoryId, const QString &name, qint64 price, const QString &description,
                                      const QStringList &allergens, bool active,
                                      const std::optional<QMap<QString, LocalizedText>> &translations);
[[nodiscard]] QJsonObject categoryBody(const QString &name, const QString &icon, std::optional<Station> station, bool active,
                                       const QMap<QString, LocalizedText> &translations);
// {"price_override": n}, or {"clear_price": true} for none.
[[nodiscard]] QJsonObject branchPriceBody(std::optional<qint64> price);

// The catalogue as service screens read it: the categories and the products priced for a branch.
class CatalogRepository : public QObject
{
    Q_OBJECT

public:
    explicit CatalogRepository(ApiClient *api, QObject *parent = nullptr);

    // GET /categories: every category, inactive ones too, in the service's order.
    [[nodiscard]] QCoro::Task<ApiResult<QList<Category>>> fetchCategories();
    // GET /products?branch_id=: every product with the branch's price and availability.
    [[nodiscard]] QCoro::Task<ApiResult<QList<Product>>> fetchBranchProducts(QString branchId);

private:
    QPointer<ApiClient> m_api;
};

// The catalogue as the menu administration reads it, with every translation.
class MenuRepository : public QObject
{
    Q_OBJECT

public:
    explicit MenuRepository(ApiClient *api, QObject *parent = nullptr);

    [[nodiscard]] QCoro::Task<ApiResult<QList<CategoryEntry>>> fetchAdminCategories();
    [[nodiscard]] QCoro::Task<ApiResult<QList<ProductEntry>>> fetchAdminProducts();

    // POST /products without an id, else PATCH /products/<id>.
    [[nodiscard]] QCoro::Task<ApiResult<Product>> saveProduct(std::optional<QString> id, QJsonObject body);
    [[nodiscard]] QCoro::Task<ApiResult<void>> deleteProduct(QString id);
    // The photo sequence on /products/<id>; none removes the photo.
    [[nodiscard]] QCoro::Task<ApiResult<Product>> setProductPhoto(QString productId, std::optional<PickedPhoto> photo);
    [[nodiscard]] QCoro::Task<ApiResult<Category>> saveCategory(std::optional<QString> id, QJsonObject body);
    [[nodiscard]] QCoro::Task<ApiResult<void>> deleteCategory(QString id);
    [[nodiscard]] QCoro::Task<ApiResult<Category>> setCategoryPhoto(QString categoryId, std::optional<PickedPhoto> photo);
    // PUT /branches/<b>/products/<p>: the branch's own price (none clears it), or its availability.
    [[nodiscard]] QCoro::Task<ApiResult<Product>> setBranchPrice(QString branchId, QString productId, std::optional<qint64> price);
    [[nodiscard]] QCoro::Task<ApiResult<Product>> setAvailability(QString branchId, QString productId, bool available);
    [[nodiscard]] QCoro::Task<ApiResult<void>> reorderProducts(QString categoryId, QStringList ids);
    [[nodiscard]] QCoro::Task<ApiResult<void>> reorderCategories(QStringList ids);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
