#pragma once

#include "api/apiresult.h"
#include "records/catalogue.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace pelvo {

class ApiClient;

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

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
