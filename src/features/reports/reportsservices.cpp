#include "reportsservices.h"

#include "container/appcontainer.h"
#include "providers/clockholder.h"
#include "reportfilternotifier.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

ReportsServices::ReportsServices(AppContainer *container)
    : QObject(container)
    , m_filter(new ReportFilterNotifier(this))
    , m_clock(new ClockHolder(this))
{
    Q_UNUSED(container);
}

ReportsServices *ReportsServices::of(AppContainer *container)
{
    return container->ensureService<ReportsServices>();
}

ReportsServices *ReportsServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

} // namespace pelvo
