/*
 * Hands a view-model its container in classBegin, before QML sets the properties, and starts it in
 * componentComplete, after they are set.
 */
#include "forms/viewmodelbase.h"

#include "container/appcontainer.h"

#include <QQmlEngine>

namespace pelvo {

ViewModelBase::ViewModelBase(QObject *parent)
    : QObject(parent)
{
}

void ViewModelBase::classBegin()
{
    if (AppContainer *container = AppContainer::of(qmlEngine(this)))
        attach(container);
}

void ViewModelBase::componentComplete()
{
    start();
}

AppContainer *ViewModelBase::container() const
{
    return m_container.data();
}

void ViewModelBase::attach(AppContainer *container)
{
    if (m_container || !container)
        return;
    // Stored before attached() runs, so overrides can already use container().
    m_container = container;
    attached(container);
}

} // namespace pelvo
