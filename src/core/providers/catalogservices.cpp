/*
 * Builds the catalogue's repositories and hands out holders that load through them. The category
 * lists and the index are made at the first request and kept, while product lists come from a
 * family keyed by branch id. Loaders reach the repositories through QPointers and answer with a
 * "cancel" network error once those are gone. refreshCatalog() invalidates holders that exist, and
 * a change of user restarts them.
 */
#include "providers/catalogservices.h"

#include "container/appcontainer.h"
#include "providers/catalogholders.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/catalog/catalogrepository.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

CatalogServices::CatalogServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
    , m_catalog(new CatalogRepository(container->apiClient(), this))
    , m_menu(new MenuRepository(container->apiClient(), this))
{
    QPointer<CatalogRepository> catalog = m_catalog;
    QPointer<AppContainer> owner = container;
    m_branchProducts = new KeyedFamily<BranchProductsHolder>([catalog, owner](const QString &branchId) {
        auto *holder = new BranchProductsHolder(
            branchId,
            [catalog, branchId]() -> QCoro::Task<ApiResult<QList<Product>>> {
                if (!catalog)
                    return []() -> QCoro::Task<ApiResult<QList<Product>>> {
                        // The closure is gone as soon as this return ends, which does not hurt the
                        // coroutine because it captures nothing.
                        co_return ApiResult<QList<Product>>::err(ApiError::networkError(QStringLiteral("cancel")));
                    }();
                return catalog->fetchBranchProducts(branchId);
            },
            owner ? owner->realtimeService() : nullptr);
        if (owner)
            holder->setTranslator(owner->translator());
        return holder;
    }, this);
    // Noted before the connection is made, so that a currentUserChanged for the same user does not
    // restart the lists.
    if (const auto user = container->currentUser())
        m_userId = user->id();
    connect(container, &AppContainer::currentUserChanged, this, &CatalogServices::onUserChanged);
}

CatalogServices *CatalogServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = AppContainer::of(engine)->catalogServices();
    // The container is the parent of this object and deletes it, so the QML engine must not.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

namespace {
CategoryListHolder::Loader categoriesLoader(QPointer<CatalogRepository> catalog, bool activeOnly)
{
    return [catalog, activeOnly]() -> QCoro::Task<ApiResult<QList<Category>>> {
        if (!catalog)
            co_return ApiResult<QList<Category>>::err(ApiError::networkError(QStringLiteral("cancel")));
        auto task = catalog->fetchCategories();
        ApiResult<QList<Category>> all = co_await std::move(task);
        // activeOnly lives in the lambda object, not in the coroutine frame, so that object must
        // outlast the suspension. CatalogueHolder::load() sees to it by holding its own copy of
        // the loader until the task ends.
        if (all.isErr() || !activeOnly)
            co_return all;
        QList<Category> active;
        for (const Category &c : all.value())
            if (c.isActive())
                active.append(c);
        co_return ApiResult<QList<Category>>::ok(std::move(active));
    };
}
} // namespace

CategoryListHolder *CatalogServices::activeCategories()
{
    if (!m_active) {
        m_active = new CategoryListHolder(categoriesLoader(m_catalog, true), m_container->realtimeService(), this);
        m_active->setTranslator(m_container->translator());
    }
    return m_active;
}

CategoryListHolder *CatalogServices::allCategories()
{
    if (!m_all) {
        m_all = new CategoryListHolder(categoriesLoader(m_catalog, false), m_container->realtimeService(), this);
        m_all->setTranslator(m_container->translator());
    }
    return m_all;
}

CatalogIndexHolder *CatalogServices::catalogIndex()
{
    if (!m_index) {
        QPointer<MenuRepository> menu = m_menu;
        // The argument only carries the result type R, so that the failed task has the same type
        // as the repository's and fits the other arm of the conditional.
        auto fail = [](auto tag) {
            using R = decltype(tag);
            return [=]() -> QCoro::Task<R> { co_return R::err(ApiError::networkError(QStringLiteral("cancel"))); }();
        };
        m_index = new CatalogIndexHolder(
            CatalogIndexHolder::bothAtOnce(
                [menu, fail] { return menu ? menu->fetchAdminCategories() : fail(ApiResult<QList<CategoryEntry>>()); },
                [menu, fail] { return menu ? menu->fetchAdminProducts() : fail(ApiResult<QList<ProductEntry>>()); }),
            m_container->realtimeService(), this);
        m_index->setTranslator(m_container->translator());
    }
    return m_index;
}

void CatalogServices::invalidateBranchProducts(const QString &branchId)
{
    // A branch without a holder needs nothing, because a new holder loads by itself when it is
    // constructed.
    if (BranchProductsHolder *holder = m_branchProducts->family().peek(branchId))
        holder->invalidate();
}

void CatalogServices::refreshCatalog()
{
    if (m_all)
        m_all->invalidate();
    if (m_index)
        m_index->invalidate();
    if (m_active)
        m_active->invalidate();
    if (const auto branch = m_container->selectedBranch()->branchId())
        invalidateBranchProducts(*branch);
}

void CatalogServices::onUserChanged()
{
    std::optional<QString> next;
    if (const auto user = m_container->currentUser())
        next = user->id();
    // Only the id counts: going from no user to "u1", or from "u1" to none, restarts the lists,
    // while a changed record under the same id does not.
    if (next == m_userId)
        return;
    m_userId = next;
    for (CategoryListHolder *h : {m_active.data(), m_all.data()})
        if (h)
            h->restartForUser();
    if (m_index)
        m_index->restartForUser();
    // The branch holders are looked up among the family's child objects, so one parented elsewhere
    // would keep the former user's products.
    for (QObject *child : m_branchProducts->children())
        if (auto *h = qobject_cast<BranchProductsHolder *>(child))
            h->restartForUser();
}

} // namespace pelvo
