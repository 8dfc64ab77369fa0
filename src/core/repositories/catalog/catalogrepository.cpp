/*
 * Builds the JSON bodies of catalogue saves and makes the catalogue calls. Two repositories read
 * the same routes with different readers: one gives service screens plain categories and
 * branch-priced products, the other gives the administration its own entry types and also does the
 * writing. For a product or category save the caller first builds the body with the free functions
 * and then passes it in, while price, availability and order bodies are made inside their calls.
 * Calls that return a record go through api::record with a reader, those that return just success
 * or failure through api::write.
 */
#include "repositories/catalog/catalogrepository.h"

#include "api/apicall.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace pelvo {

using namespace Qt::StringLiterals;

QJsonObject productBody(const QString &categoryId, const QString &name, qint64 price, const QString &description,
                        const QStringList &allergens, bool active, const std::optional<QMap<QString, LocalizedText>> &translations)
{
    // These six keys are present in each body, with an empty allergen list sent as [].
    QJsonObject body{{u"category_id"_s, categoryId},
                     {u"name"_s, name},
                     {u"price"_s, price},
                     {u"description"_s, description},
                     {u"allergens"_s, QJsonArray::fromStringList(allergens)},
                     {u"is_active"_s, active}};
    // None leaves the key out, so the save says nothing about translations. An empty map is
    // different: the key is still sent, with whatever translationsToJson makes of it.
    if (translations)
        body.insert(u"translations"_s, translationsToJson(*translations));
    return body;
}

QJsonObject categoryBody(const QString &name, const QString &icon, std::optional<Station> station, bool active,
                         const QMap<QString, LocalizedText> &translations)
{
    QJsonObject body{{u"name"_s, name}, {u"icon"_s, icon}};
    // The station is the one optional key here; translations, unlike in productBody, are sent each
    // time.
    if (station)
        body.insert(u"station"_s, enumName(*station));
    body.insert(u"is_active"_s, active);
    body.insert(u"translations"_s, translationsToJson(translations));
    return body;
}

QJsonObject branchPriceBody(std::optional<qint64> price)
{
    // Tests presence, not value: a price of 0 gives {"price_override": 0}, a real override, and
    // none is what clears it. Testing the number instead would make a zero price impossible to
    // set.
    if (price)
        return {{u"price_override"_s, *price}};
    return {{u"clear_price"_s, true}};
}

CatalogRepository::CatalogRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<QList<Category>>> CatalogRepository::fetchCategories()
{
    auto task = api::getList<Category>(m_api, u"/categories"_s, {}, &Category::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<Product>>> CatalogRepository::fetchBranchProducts(QString branchId)
{
    QUrlQuery query;
    // The branch id is what sets this request apart from fetchAdminProducts, which asks the same
    // route without it.
    query.addQueryItem(u"branch_id"_s, branchId);
    auto task = api::getList<Product>(m_api, u"/products"_s, query, &Product::fromJson);
    co_return co_await std::move(task);
}

MenuRepository::MenuRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<QList<CategoryEntry>>> MenuRepository::fetchAdminCategories()
{
    // Same route as fetchCategories, but read into CategoryEntry, so a change in the reply's shape
    // concerns both readers.
    auto task = api::getList<CategoryEntry>(m_api, u"/categories"_s, {}, &readCategoryEntry);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<ProductEntry>>> MenuRepository::fetchAdminProducts()
{
    auto task = api::getList<ProductEntry>(m_api, u"/products"_s, {}, &readProductEntry);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Product>> MenuRepository::saveProduct(std::optional<QString> id, QJsonObject body)
{
    // Whether an id is present decides between create and update. An empty string still counts as
    // an id and selects PATCH, so a caller must pass none for a new product. The body is forwarded
    // as given.
    auto send = [id, body](ApiClient &api) {
        return id ? api.patchJson(u"/products/"_s + *id, body) : api.postJson(u"/products"_s, body);
    };
    auto task = api::record<Product>(m_api, u"/products"_s, send, &Product::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> MenuRepository::deleteProduct(QString id)
{
    auto task = api::write(m_api, [id](ApiClient &api) { return api.deleteJson(u"/products/"_s + id); });
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Product>> MenuRepository::setProductPhoto(QString productId, std::optional<PickedPhoto> photo)
{
    // Both setting and removing a photo go through uploadEntityPhoto, which receives the product's
    // own path and the optional photo. The /products/image text below is not the path handed to
    // it.
    auto send = [productId, photo](ApiClient &api) { return uploadEntityPhoto(&api, u"/products/"_s + productId, photo); };
    auto task = api::record<Product>(m_api, u"/products/image"_s, send, &Product::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Category>> MenuRepository::saveCategory(std::optional<QString> id, QJsonObject body)
{
    // Follows the same rule as saveProduct: an id means PATCH on that category, none means POST.
    auto send = [id, body](ApiClient &api) {
        return id ? api.patchJson(u"/categories/"_s + *id, body) : api.postJson(u"/categories"_s, body);
    };
    auto task = api::record<Category>(m_api, u"/categories"_s, send, &Category::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> MenuRepository::deleteCategory(QString id)
{
    auto task = api::write(m_api, [id](ApiClient &api) { return api.deleteJson(u"/categories/"_s + id); });
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Category>> MenuRepository::setCategoryPhoto(QString categoryId, std::optional<PickedPhoto> photo)
{
    auto send = [categoryId, photo](ApiClient &api) { return uploadEntityPhoto(&api, u"/categories/"_s + categoryId, photo); };
    auto task = api::record<Category>(m_api, u"/categories/image"_s, send, &Category::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Product>> MenuRepository::setBranchPrice(QString branchId, QString productId, std::optional<qint64> price)
{
    // Shares its route with setAvailability, and each sends just its own key. A price change
    // therefore says nothing about availability, and the two can be sent independently.
    const QJsonObject body = branchPriceBody(price);
    auto send = [branchId, productId, body](ApiClient &api) {
        return api.putJson(u"/branches/"_s + branchId + u"/products/"_s + productId, body);
    };
    auto task = api::record<Product>(m_api, u"/branches/products"_s, send, &Product::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Product>> MenuRepository::setAvailability(QString branchId, QString productId, bool available)
{
    // The wanted state is sent as a plain flag, so repeating the call sends the same body.
    const QJsonObject body{{u"is_available"_s, available}};
    auto send = [branchId, productId, body](ApiClient &api) {
        return api.putJson(u"/branches/"_s + branchId + u"/products/"_s + productId, body);
    };
    auto task = api::record<Product>(m_api, u"/branches/products"_s, send, &Product::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> MenuRepository::reorderProducts(QString categoryId, QStringList ids)
{
    // The position in ids is the new order, and a JSON array keeps it: passing b, a sends ["b",
    // "a"]. Nothing here checks for duplicates or for ids left out.
    const QJsonObject body{{u"ids"_s, QJsonArray::fromStringList(ids)}};
    auto task = api::write(m_api, [categoryId, body](ApiClient &api) {
        return api.putJson(u"/categories/"_s + categoryId + u"/products/order"_s, body);
    });
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> MenuRepository::reorderCategories(QStringList ids)
{
    // Has the same body as reorderProducts, but the route names no category because the categories
    // themselves are being ordered.
    const QJsonObject body{{u"ids"_s, QJsonArray::fromStringList(ids)}};
    auto task = api::write(m_api, [body](ApiClient &api) { return api.putJson(u"/categories/order"_s, body); });
    co_return co_await std::move(task);
}

} // namespace pelvo
