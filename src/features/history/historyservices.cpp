#include "historyservices.h"

#include "container/appcontainer.h"
#include "historyfilternotifier.h"
#include "providers/clockholder.h"
#include "repositories/history/historyrepository.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

HistoryServices::HistoryServices(AppContainer *container)
    : QObject(container)
    , m_filter(new HistoryFilterNotifier(this))
    , m_clock(new ClockHolder(this))
    , m_repository(new HistoryRepository(container->apiClient(), this))
{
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
