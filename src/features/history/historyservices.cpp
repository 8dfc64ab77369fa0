/*
 * Builds and connects the history's holders for one container. Filter, clock and repository are
 * made in the constructor; the list and the names wait for their first caller, since their
 * constructors call invalidate() at once. When another user signs in, the filter is reset and the
 * holders made so far are restarted. of() finds the instance through the container, and create()
 * hands that same one to QML.
 */
#include "historyservices.h"

#include "container/appcontainer.h"
#include "historyholder.h"
#include "historyfilterholder.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/history/historyrepository.h"
#include "repositories/staff/staffrepository.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

HistoryServices::HistoryServices(AppContainer *container)
    : QObject(container)
    , m_filter(new HistoryFilterHolder(this))
    , m_clock(new ClockHolder(this))
    , m_repository(new HistoryRepository(container->apiClient(), this))
    , m_container(container)
    , m_userId(container->currentUserId())
{
    connect(container, &AppContainer::currentUserChanged, this, [this] {
        // Another person (or nobody) signed in: neither the list, the names nor the period of
        // the one before stays.
        const std::optional<QString> userId = m_container->currentUserId();
        // A signal for the same person leaves the list and the chosen period alone.
        if (userId == m_userId)
            return;
        m_userId = userId;
        m_filter->setPeriod(HistoryPeriod::all);
        // setPeriod() restarts the list only if the filter really changed. A user who already had
        // the whole history selected causes no filterChanged(), so the list is dropped explicitly.
        if (m_history)
            m_history->drop();
        if (m_staffNames)
            m_staffNames->drop();
    });
}

HistoryHolder *HistoryServices::history()
{
    if (!m_history) {
        QPointer<HistoryRepository> repository = m_repository;
        // Parameters are taken by value because the coroutine can go on after the caller's
        // arguments are gone. The guarded pointer turns a call after the repository's end into an
        // error result.
        auto fetch = [repository](QString branchId, std::optional<PreciseTime> before, int limit, std::optional<QDateTime> from,
                                  std::optional<QDateTime> to) -> QCoro::Task<ApiResult<QList<ClosedBillEntry>>> {
            if (!repository)
                co_return ApiResult<QList<ClosedBillEntry>>::err(ApiError::networkError(QStringLiteral("cancel")));
            auto task = repository->fetchSessionHistory(branchId, before, limit, from, to);
            co_return co_await std::move(task);
        };
        m_history = new HistoryHolder(fetch, m_container->selectedBranch(), m_filter, m_clock, m_container->realtimeService(), this);
        m_history->setTranslator(m_container->translator());
        // Made for a user who may read the history; the next user of the window may not.
        m_history->setAccessRule(m_container->accessRule({Permission::history}));
    }
    return m_history;
}

StaffNameMapHolder *HistoryServices::staffNames()
{
    if (!m_staffNames) {
        QPointer<StaffRepository> staff = m_container->staffRepository();
        QPointer<AppContainer> container = m_container;
        // The user is passed as a function and asked anew at each load, so the extra entry follows
        // whoever is signed in then.
        m_staffNames = new StaffNameMapHolder(
            [staff]() -> QCoro::Task<ApiResult<QList<StaffMember>>> {
                if (!staff)
                    co_return ApiResult<QList<StaffMember>>::err(ApiError::networkError(QStringLiteral("cancel")));
                auto task = staff->listStaff();
                co_return co_await std::move(task);
            },
            [container] { return container ? container->currentUser() : std::nullopt; }, this,
            m_container->accessRule({Permission::staffManage, Permission::history, Permission::audit}));
        m_staffNames->setTranslator(m_container->translator());
    }
    return m_staffNames;
}

HistoryServices *HistoryServices::of(AppContainer *container)
{
    return container->ensureService<HistoryServices>();
}

HistoryServices *HistoryServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // The container is the parent and owner; without this the engine could delete the services
    // while C++ code still uses them.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

} // namespace pelvo
