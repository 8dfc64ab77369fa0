#include "kitchenservices.h"

#include "container/appcontainer.h"
#include "kitchenstationnotifier.h"
#include "providers/muteflagnotifier.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

KitchenServices::KitchenServices(AppContainer *container)
    : QObject(container)
    , m_station(new KitchenStationNotifier(container->preferences(), this))
    , m_mute(new MuteFlagNotifier(container->preferences(), QString::fromLatin1(MuteFlagNotifier::kKitchenKey), this))
{
}

KitchenServices *KitchenServices::of(AppContainer *container)
{
    return container->ensureService<KitchenServices>();
}

KitchenServices *KitchenServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

} // namespace pelvo
