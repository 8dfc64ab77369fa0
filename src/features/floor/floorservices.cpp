/*
 * Wires the floor's holders to the application container. It builds a family that makes a summary
 * holder for a branch id, giving it a loader over the reports repository, the realtime service and
 * the translator, and it passes on the container's own tables family.
 */
#include "floorservices.h"

#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "floorsummaryholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/reports/reportsrepository.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

FloorServices::FloorServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
    , m_summaries(new KeyedFamily<FloorSummaryHolder>(
          [container](const QString &branchId) {
              // Held weakly because a load can start after the repository is gone; the loader then
              // answers with a "cancel" network error.
              QPointer<ReportsRepository> repository = container->reportsRepository();
              auto loader = [repository](const QString &id) -> QCoro::Task<ApiResult<DailyReport>> {
                  if (!repository)
                      co_return ApiResult<DailyReport>::err(ApiError::networkError(QStringLiteral("cancel")));
                  auto task = repository->loadFloorSummary(id);
                  co_return co_await std::move(task);
              };
              auto *holder = new FloorSummaryHolder(branchId, std::move(loader), container->realtimeService());
              holder->setTranslator(container->translator());
              return holder;
          },
          this))
{
}

FloorServices *FloorServices::of(AppContainer *container)
{
    return container->ensureService<FloorServices>();
}

FloorServices *FloorServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // Without this the QML engine would own the singleton and could delete an object that belongs
    // to the container.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

HolderFamily *FloorServices::tablesFamily() const
{
    return m_container ? m_container->tablesHolderFamily() : nullptr;
}

HolderFamily *FloorServices::summaryFamily() const
{
    // The conversion to the base pointer needs the complete KeyedFamily type, which the header
    // only forward-declares.
    return m_summaries;
}

} // namespace pelvo
