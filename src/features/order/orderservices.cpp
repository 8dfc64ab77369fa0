/*
 * Hands out one cart per table id and wires each to the bill and catalogue services through the
 * hooks its sends call. Carts are children of this object and stay in the hash, so a page that
 * opens a table again gets the same cart. A change of user empties the carts in place, so pointers
 * already given out stay valid.
 */
#include "orderservices.h"

#include "cartholder.h"
#include "container/appcontainer.h"
#include "providers/billholder.h"
#include "providers/billservices.h"
#include "providers/catalogservices.h"
#include "repositories/bills/billrepository.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

OrderServices::OrderServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
{
    // Recorded up front, so that a later signal naming the same user drops no cart.
    if (const auto user = container->currentUser())
        m_userId = user->id();
    connect(container, &AppContainer::currentUserChanged, this, &OrderServices::onUserChanged);
}

OrderServices *OrderServices::of(AppContainer *container)
{
    return container->ensureService<OrderServices>();
}

OrderServices *OrderServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // Without this the engine would own the singleton and delete it, though the container hands it
    // out too.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

CartHolder *OrderServices::cart(const QString &tableId)
{
    if (CartHolder *existing = m_carts.value(tableId))
        return existing;
    QPointer<BillServices> bills = m_container->billServices();
    QPointer<CatalogServices> catalog = m_container->catalogServices();
    CartHooks hooks;
    hooks.placeOrder = [bills](QString table, QString key, QList<CartLine> lines) -> QCoro::Task<ApiResult<PlacedOrder>> {
        // The inner lambda captures nothing, since a coroutine's captures die with its temporary
        // closure. The cart gets an error result in place of a call on a deleted service.
        if (!bills)
            return []() -> QCoro::Task<ApiResult<PlacedOrder>> {
                co_return ApiResult<PlacedOrder>::err(ApiError::networkError(QStringLiteral("cancel")));
            }();
        return bills->repository()->placeOrder(std::move(table), std::move(key), std::move(lines));
    };
    hooks.billArrived = [bills](const QString &table, const Bill &bill) {
        if (bills)
            if (BillHolder *holder = bills->bills()->family().peek(table))
                holder->setBill(bill);
    };
    hooks.productsStale = [catalog](const QString &branchId) {
        if (catalog)
            catalog->invalidateBranchProducts(branchId);
    };
    hooks.tablesStale = [bills](const QString &branchId) {
        if (bills)
            bills->markTablesStale(branchId);
    };
    auto *cart = new CartHolder(tableId, std::move(hooks), this);
    QJSEngine::setObjectOwnership(cart, QJSEngine::CppOwnership);
    m_carts.insert(tableId, cart);
    return cart;
}

void OrderServices::onUserChanged()
{
    std::optional<QString> next;
    if (const auto user = m_container->currentUser())
        next = user->id();
    // Signed out is an empty optional, so signing out and signing in both count as changes.
    if (next == m_userId)
        return;
    m_userId = next;
    for (CartHolder *cart : std::as_const(m_carts))
        cart->dropForUser();
}

} // namespace pelvo
