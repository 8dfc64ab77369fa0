/*
 * Decides whether a write took effect by loading the records again and comparing them with what
 * was sent. Both coroutines take their arguments by value, since references could dangle while
 * they wait. A missing repository or a failed load gives Unclear, never NotDone.
 */
#include "menusettle.h"

#include "repositories/catalog/catalogrepository.h"

namespace pelvo::menusettle {

QCoro::Task<Settled> branchProduct(QPointer<CatalogRepository> catalog, QString branchId, QString productId,
                                   std::function<bool(const Product &)> applied)
{
    if (!catalog)
        co_return Settled::Unclear;
    auto task = catalog->fetchBranchProducts(branchId);
    const ApiResult<QList<Product>> products = co_await std::move(task);
    if (products.isErr())
        co_return Settled::Unclear;
    // A product absent from the branch's list proves nothing about the write, so that ends as
    // Unclear.
    for (const Product &p : products.value())
        if (p.id() == productId)
            co_return applied(p) ? Settled::Done : Settled::NotDone;
    co_return Settled::Unclear;
}

QCoro::Task<Settled> order(QPointer<MenuRepository> menu, QString categoryId, QStringList ids)
{
    if (!menu)
        co_return Settled::Unclear;
    QStringList now;
    if (categoryId.isEmpty()) {
        auto task = menu->fetchAdminCategories();
        const ApiResult<QList<CategoryEntry>> list = co_await std::move(task);
        if (list.isErr())
            co_return Settled::Unclear;
        for (const CategoryEntry &entry : list.value())
            now << entry.category.id();
    } else {
        auto task = menu->fetchAdminProducts();
        const ApiResult<QList<ProductEntry>> list = co_await std::move(task);
        if (list.isErr())
            co_return Settled::Unclear;
        for (const ProductEntry &entry : list.value())
            if (entry.product.categoryId() == categoryId)
                now << entry.product.id();
    }
    // Only the ids sent count: a record added meanwhile is no sign either way.
    QStringList sent;
    // Walking `now` keeps the service's order. For A B C sent, a reload of A X B C gives A B C and
    // Done; B A C, or a list lacking C, gives NotDone.
    for (const QString &id : std::as_const(now))
        if (ids.contains(id))
            sent << id;
    co_return sent == ids ? Settled::Done : Settled::NotDone;
}

} // namespace pelvo::menusettle
