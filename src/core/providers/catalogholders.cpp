/*
 * Loads catalogue data through a loader given at construction and loads it again when matching
 * realtime events arrive. The holders' constructors end in follow(), which subscribes to the named
 * events if there is a feed, and then starts the first load. After that a trigger or a resync
 * calls reload(), which goes back to the same loader. The index loader joins two calls into one
 * result.
 */
#include "providers/catalogholders.h"

#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"

namespace pelvo {

using namespace Qt::StringLiterals;

QSet<QString> categoryListEvents() { return {u"catalog.changed"_s, u"product.availability_changed"_s}; }
QSet<QString> catalogIndexEvents() { return {u"catalog.changed"_s}; }

template <typename T>
void CatalogueHolder<T>::follow(RealtimeFeed *feed, QSet<QString> types)
{
    if (feed) {
        // The first std::nullopt stands where TablesHolder passes its branch id, which is why no
        // branch is filtered out here.
        auto *subscription = new RealtimeSubscription(feed, {std::move(types), std::nullopt, std::nullopt, 300}, this);
        QObject::connect(subscription, &RealtimeSubscription::triggered, this, [this] { this->reload(); });
        QObject::connect(subscription, &RealtimeSubscription::resync, this, [this] { this->reload(); });
    }
    this->invalidate();
}

CategoryListHolder::CategoryListHolder(Loader loader, RealtimeFeed *feed, QObject *parent)
    : CatalogueHolder(std::move(loader), parent)
    , m_model(new RecordListModel<Category>({{"id", [](const Category &c) { return c.id(); }},
                                             {"name", [](const Category &c) { return c.name(); }},
                                             {"icon", [](const Category &c) { return c.icon(); }}},
                                            this))
{
    connect(this, &StateHolder::dataChanged, this, [this] { m_model->setRows(data().value_or(QList<Category>{})); });
    // Comes after the model is connected, because follow() starts the first load and its result
    // has to reach the model.
    follow(feed, categoryListEvents());
}

BranchProductsHolder::BranchProductsHolder(QString branchId, Loader loader, RealtimeFeed *feed, QObject *parent)
    : CatalogueHolder(std::move(loader), parent)
    , m_branchId(std::move(branchId))
{
    follow(feed, categoryListEvents());
}

CatalogIndexHolder::Loader CatalogIndexHolder::bothAtOnce(CategoriesCall categories, ProductsCall products)
{
    return [categories, products]() -> QCoro::Task<ApiResult<CatalogIndex>> {
        // Both start before either is awaited.
        auto categoriesTask = categories();
        auto productsTask = products();
        ApiResult<QList<CategoryEntry>> c = co_await std::move(categoriesTask);
        // Awaited even when the categories have failed, so the loader does not end while the
        // products call is still running.
        ApiResult<QList<ProductEntry>> p = co_await std::move(productsTask);
        if (c.isErr())
            co_return ApiResult<CatalogIndex>::err(c.error());
        if (p.isErr())
            co_return ApiResult<CatalogIndex>::err(p.error());
        co_return ApiResult<CatalogIndex>::ok(buildCatalogIndex(c.value(), p.value()));
    };
}

CatalogIndexHolder::CatalogIndexHolder(Loader loader, RealtimeFeed *feed, QObject *parent)
    : CatalogueHolder(std::move(loader), parent)
{
    follow(feed, catalogIndexEvents());
}

// follow() is defined here and not in the header, so a subclass in another source file that uses a
// new T needs its own line here to link.
template class CatalogueHolder<QList<Category>>;
template class CatalogueHolder<QList<Product>>;
template class CatalogueHolder<CatalogIndex>;

} // namespace pelvo
