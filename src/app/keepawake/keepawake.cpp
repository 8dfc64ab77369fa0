#include "keepawake/keepawake.h"

#include "container/appcontainer.h"
#include "keepawake/keepawakeservice.h"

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
    auto *container = AppContainer::instance();
    return container ? container->service<KeepAwakeService>() : nullptr;
}

void KeepAwake::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (m_complete)
        if (auto *s = service())
            s->toggle(active);
    emit activeChanged();
}

void KeepAwake::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    if (m_active)
        if (auto *s = service())
            s->toggle(true);
}

} // namespace pelvo
