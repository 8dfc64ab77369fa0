/*
 * Forwards page requests to the functions installed through setHandler(); where one is not set,
 * the call does nothing and reports false or an empty string. create() hands QML the container's
 * navigator, or a handler-less one parented to the engine.
 */
#include "navigation/navigator.h"

#include "container/appcontainer.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

Navigator *Navigator::create(QQmlEngine *engine, QJSEngine *)
{
    // An engine without a container (a test of one page) gets one that opens nothing.
    AppContainer *container = AppContainer::of(engine);
    Navigator *navigator = container ? container->navigator() : new Navigator(engine);
    // Without this the QML engine could delete a navigator that C++ code still holds.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}

bool Navigator::push(const QString &route, const QVariantMap &args)
{
    return m_handler.push && m_handler.push(route, args);
}

bool Navigator::pop()
{
    return m_handler.pop && m_handler.pop();
}

bool Navigator::canOpen(const QString &route) const
{
    return m_handler.canOpen && m_handler.canOpen(route);
}

void Navigator::popToFirst()
{
    if (m_handler.popToFirst)
        m_handler.popToFirst();
}

QString Navigator::routeBelowTop() const
{
    return m_handler.routeBelowTop ? m_handler.routeBelowTop() : QString();
}

} // namespace pelvo
