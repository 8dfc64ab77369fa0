#include "navigation/navigator.h"

#include <QJSEngine>

namespace pelvo {

Navigator *Navigator::instance()
{
    static Navigator *s = new Navigator;
    return s;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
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
