/*
 * Ties the per-table bill holders to the container's repositories, realtime service, signed-in
 * user and table lists. A holder is built by its family's factory and reports a stale branch
 * through a callback, which emits tablesStale; the constructor's own connection then refreshes
 * that branch's table list if one exists. A change of user id empties the last closed bills and
 * restarts the bill holders.
 */
#include "providers/billservices.h"

#include "container/appcontainer.h"
#include "providers/billholder.h"
#include "providers/tablesholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/bills/billrepository.h"
#include "repositories/kitchen/kitchenrepository.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

BillServices::BillServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
    , m_repository(new BillRepository(container->apiClient(), this))
    , m_kitchen(new KitchenRepository(container->apiClient(), this))
{
    QPointer<BillServices> self(this);
    // m_lastClosed is still null here. The factory reads it only when it runs, so no bill holder
    // may be requested until the constructor has made the second family.
    m_bills = new KeyedFamily<BillHolder>([self](const QString &tableId) -> BillHolder * {
        if (!self)
            return nullptr;
        auto *holder = new BillHolder(tableId, self->m_repository, self->m_container->realtimeService(), self->m_lastClosed,
                                        [self](const QString &branchId) {
                                            if (self)
                                                self->markTablesStale(branchId);
                                        });
        holder->setTranslator(self->m_container->translator());
        holder->setKitchenRepository(self->m_kitchen);
        return holder;
    }, this);
    m_lastClosed = new KeyedFamily<LastClosedBillHolder>(
        [](const QString &tableId) { return new LastClosedBillHolder(tableId); }, this);
    if (const auto user = container->currentUser())
        m_userId = user->id();
    connect(container, &AppContainer::currentUserChanged, this, &BillServices::onUserChanged);
    // Only a table list someone is looking at reloads; a branch nobody holds loads fresh when leased.
    connect(this, &BillServices::tablesStale, this, [self](const QString &branchId) {
        if (!self || !self->m_container)
            return;
        if (TablesHolder *tables = self->m_container->tablesHolders()->family().peek(branchId))
            tables->refreshTables();
    });
}

BillServices *BillServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = AppContainer::of(engine)->billServices();
    // The container is the parent, so the QML engine must not delete the singleton it gets from
    // create().
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

void BillServices::onUserChanged()
{
    std::optional<QString> next;
    if (const auto user = m_container->currentUser())
        next = user->id();
    // A new copy of the same user, or signed out twice, keeps the bills on screen.
    if (next == m_userId)
        return;
    m_userId = next;
    // Both loops find holders only as direct children of their family.
    for (QObject *child : m_lastClosed->children())
        if (auto *last = qobject_cast<LastClosedBillHolder *>(child))
            last->setBill(std::nullopt);
    for (QObject *child : m_bills->children())
        if (auto *bill = qobject_cast<BillHolder *>(child))
            bill->restartForUser();
}

} // namespace pelvo
