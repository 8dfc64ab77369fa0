#include "repositories/catalog/catalogrepository.h"

#include "api/apiclient.h"

#include <QUrlQuery>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {

// One GET of a list reply, each item read with `read`; one unreadable item fails the list.
template <typename T, typename Read>
QCoro::Task<ApiResult<QList<T>>> listCall(QPointer<ApiClient> api, QString path, QUrlQuery query, Read read)
{
    auto call = [api, path, query, read]() -> QCoro::Task<QList<T>> {
        if (!api)
            throw ApiError::networkError(u"cancel"_s);
        const QJsonObject reply = co_await api->getJson(path, query);
        auto items = readItems<T>(reply, read);
        if (!items.ok())
            throw ApiError::unknownError(path + u": "_s + items.error());
        co_return std::move(items).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace

CatalogRepository::CatalogRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<QList<Category>>> CatalogRepository::fetchCategories()
{
    auto task = listCall<Category>(m_api, u"/categories"_s, {}, &Category::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<Product>>> CatalogRepository::fetchBranchProducts(QString branchId)
{
    QUrlQuery query;
    query.addQueryItem(u"branch_id"_s, branchId);
    auto task = listCall<Product>(m_api, u"/products"_s, query, &Product::fromJson);
    co_return co_await std::move(task);
}

MenuRepository::MenuRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<QList<CategoryEntry>>> MenuRepository::fetchAdminCategories()
{
    auto task = listCall<CategoryEntry>(m_api, u"/categories"_s, {}, &readCategoryEntry);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<ProductEntry>>> MenuRepository::fetchAdminProducts()
{
    auto task = listCall<ProductEntry>(m_api, u"/products"_s, {}, &readProductEntry);
    co_return co_await std::move(task);
}

} // namespace pelvo
