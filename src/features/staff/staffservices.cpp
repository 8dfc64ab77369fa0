/*
 * Builds the staff service on first request, keeps it registered in the container and hands that
 * one instance to C++ callers and the QML engine alike. When the current user changes to none, the
 * credentials presenter discards what it holds. The presenter gets its context in of(), not in the
 * constructor, so of() is the way to obtain a service that is ready for use.
 */
#include "staffservices.h"

#include "container/appcontainer.h"
#include "providers/stafflistholder.h"
#include "staffcontext.h"
#include "staffcredentials.h"
#include "staffrules.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

StaffServices::StaffServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
    , m_presenter(new StaffCredentialsPresenter(this))
{
    connect(container, &AppContainer::currentUserChanged, this, [this] {
        if (!m_container->currentUser())
            m_presenter->discardAll();
    });
}

StaffServices *StaffServices::of(AppContainer *container)
{
    if (StaffServices *existing = container->service<StaffServices>())
        return existing;
    auto *services = container->addService(new StaffServices(container));
    // After it is registered: the context reads the presenter through of().
    services->m_presenter->setContext(StaffContext::of(container));
    return services;
}

StaffServices *StaffServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // The constructor makes the container the parent, so the engine is told to leave deletion to
    // C++.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

StaffListHolder *StaffServices::staffList() const
{
    return m_container->staffList();
}

QColor StaffServices::roleColor(int role, const QColor &textSecondary) const
{
    return staff::roleColor(Role(role), textSecondary);
}

} // namespace pelvo
