/*
 * Turns an item's active flag into toggle calls on the keep-awake service. Calls start once the
 * QML component is complete, and the destructor takes back a request still in force.
 */
#include "keepawake/keepawake.h"

#include "container/appcontainer.h"
#include "keepawake/keepawakeservice.h"

#include <QQmlEngine>

namespace pelvo {

KeepAwake::KeepAwake(QQuickItem *parent)
    : QQuickItem(parent)
{
}

KeepAwake::~KeepAwake()
{
    if (m_complete && m_active)
        if (auto *s = service())
            s->toggle(false);
}

KeepAwakeService *KeepAwake::service() const
{
    if (m_service)
        return m_service;
    return m_container ? m_container->service<KeepAwakeService>() : nullptr;
}

void KeepAwake::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // Before completion the value is only recorded; componentComplete passes it on.
    if (m_complete)
        if (auto *s = service())
            s->toggle(active);
    emit activeChanged();
}

void KeepAwake::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    // Kept: the engine may be gone by the time the item is.
    m_container = AppContainer::of(qmlEngine(this));
    // Comes after the container is set, since service() may need it.
    if (m_active)
        if (auto *s = service())
            s->toggle(true);
}

} // namespace pelvo
