#include "reviewsservices.h"

#include "container/appcontainer.h"
#include "reviewfilternotifier.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

ReviewsServices::ReviewsServices(AppContainer *container)
    : QObject(container)
    , m_filter(new ReviewFilterNotifier(this))
{
    Q_UNUSED(container);
}

ReviewsServices *ReviewsServices::of(AppContainer *container)
{
    return container->ensureService<ReviewsServices>();
}

ReviewsServices *ReviewsServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

} // namespace pelvo
