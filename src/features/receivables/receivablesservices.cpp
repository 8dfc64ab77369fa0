/*
 * Shares one receivables holder among the pages that need it and sends collections to the
 * repository. Acquiring and releasing count the users, so an acquire needs exactly one matching
 * release; the first acquire builds the holder and ties it to the container's user and branch
 * signals. A collection works without a holder, and refreshes one that exists when the result may
 * have changed the list.
 */
#include "receivablesservices.h"

#include "container/appcontainer.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimeservice.h"
#include "receivablesholder.h"
#include "repositories/settings/settingsrepository.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

ReceivablesServices::ReceivablesServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
{
}

ReceivablesServices *ReceivablesServices::of(AppContainer *container)
{
    return container->ensureService<ReceivablesServices>();
}

ReceivablesServices *ReceivablesServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // The container is the parent and deletes the service; this keeps the QML engine from deleting
    // it as well.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

bool ReceivablesServices::outcomeUnknown(const ApiError &error)
{
    // A server error with status 503 counts as unknown, one with status 409 does not: there the
    // server has refused.
    return error.isNetworkError() || error.isUnknownError() || (error.isServerError() && error.statusCode() >= 500);
}

void ReceivablesServices::releaseReceivables()
{
    // A release at zero is ignored, so the count cannot go negative. With two users the first
    // release leaves 1 and keeps the holder.
    if (m_users == 0 || --m_users > 0 || !m_receivables)
        return;
    // The object goes later from the event loop, but the pointer is cleared now, so the next
    // acquire builds a new holder.
    m_receivables->deleteLater();
    m_receivables = nullptr;
}

ReceivablesHolder *ReceivablesServices::acquireReceivables()
{
    ++m_users;
    if (m_receivables)
        return m_receivables;
    QPointer<SettingsRepository> repository(m_container ? m_container->settingsRepository() : nullptr);
    auto fetch = [repository](QString branchId, QString status) -> QCoro::Task<ApiResult<QList<Receivable>>> {
        // Tested on each load, because the holder keeps this callable for its whole life and the
        // repository may go before it.
        if (!repository)
            co_return ApiResult<QList<Receivable>>::err(ApiError::networkError(QStringLiteral("cancel")));
        auto task = repository->fetchReceivables(std::move(branchId), std::move(status));
        co_return co_await std::move(task);
    };
    RealtimeFeed *feed = m_container ? m_container->realtimeService() : nullptr;
    m_receivables = new ReceivablesHolder(std::move(fetch), feed, m_container->selectedBranchId(), m_container->currentUserId(), this);
    if (m_container) {
        m_receivables->setTranslator(m_container->translator());
        m_receivables->setAccessRule(m_container->accessRule({Permission::billsClose, Permission::history, Permission::reports}));
        connect(m_container, &AppContainer::currentUserChanged, m_receivables,
                [this] { m_receivables->setUserId(m_container->currentUserId()); });
        connect(m_container->selectedBranch(), &SelectedBranchHolder::branchIdChanged, m_receivables,
                [this] { m_receivables->setBranchId(m_container->selectedBranchId()); });
    }
    return m_receivables;
}

QCoro::Task<ApiResult<Receivable>> ReceivablesServices::collect(QString receivableId, qint64 amount, QString method)
{
    // The service may be destroyed during the await; the caller still gets its result, only the
    // refresh is skipped.
    QPointer<ReceivablesServices> self(this);
    QPointer<SettingsRepository> repository(m_container ? m_container->settingsRepository() : nullptr);
    if (!repository)
        co_return ApiResult<Receivable>::err(ApiError::networkError(QStringLiteral("cancel")));
    auto task = repository->collectReceivable(std::move(receivableId), amount, std::move(method));
    ApiResult<Receivable> result = co_await std::move(task);
    // A plain refusal booked nothing, so the list stays as it is.
    if (self && self->m_receivables && (result.isOk() || outcomeUnknown(result.error())))
        self->m_receivables->invalidate();
    co_return result;
}

} // namespace pelvo
