#include "historyservices.h"

#include "container/appcontainer.h"
#include "historycontroller.h"
#include "historyfilternotifier.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchnotifier.h"
#include "realtime/realtimeservice.h"
#include "repositories/history/historyrepository.h"
#include "repositories/staff/staffrepository.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

HistoryServices::HistoryServices(AppContainer *container)
    : QObject(container)
    , m_filter(new HistoryFilterNotifier(this))
    , m_clock(new ClockHolder(this))
    , m_repository(new HistoryRepository(container->apiClient(), this))
    , m_container(container)
{
}

HistoryController *HistoryServices::history()
{
    if (!m_history) {
        QPointer<HistoryRepository> repository = m_repository;
        auto fetch = [repository](QString branchId, std::optional<QDateTime> before, int limit, std::optional<QDateTime> from,
                                  std::optional<QDateTime> to) -> QCoro::Task<ApiResult<QList<ClosedBillEntry>>> {
            if (!repository)
                co_return ApiResult<QList<ClosedBillEntry>>::err(ApiError::networkError(QStringLiteral("cancel")));
            auto task = repository->fetchSessionHistory(branchId, before, limit, from, to);
            co_return co_await std::move(task);
        };
        m_history = new HistoryController(fetch, m_container->selectedBranch(), m_filter, m_clock, m_container->realtimeService(), this);
        m_history->setTranslator(m_container->translator());
        connect(m_container, &AppContainer::currentUserChanged, m_history, &StateHolder::invalidate);
    }
    return m_history;
}

StaffNameMapHolder *HistoryServices::staffNames()
{
    if (!m_staffNames) {
        QPointer<StaffRepository> staff = StaffRepository::of(m_container);
        QPointer<AppContainer> container = m_container;
        m_staffNames = new StaffNameMapHolder(
            [staff]() -> QCoro::Task<ApiResult<QList<StaffMember>>> {
                if (!staff)
                    co_return ApiResult<QList<StaffMember>>::err(ApiError::networkError(QStringLiteral("cancel")));
                auto task = staff->listStaff();
                co_return co_await std::move(task);
            },
            [container] { return container ? container->currentUser() : std::nullopt; }, this);
        connect(m_container, &AppContainer::currentUserChanged, m_staffNames, &StateHolder::invalidate);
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
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

} // namespace pelvo
