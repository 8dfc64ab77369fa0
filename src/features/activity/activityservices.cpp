#include "activityservices.h"

#include "container/appcontainer.h"
#include "activityactorfilter.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

ActivityServices::ActivityServices(AppContainer *container)
    : QObject(container)
    , m_actorFilter(new ActivityActorFilter(this))
{
    Q_UNUSED(container);
}

ActivityServices *ActivityServices::of(AppContainer *container)
{
    return container->ensureService<ActivityServices>();
}

ActivityServices *ActivityServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

} // namespace pelvo
