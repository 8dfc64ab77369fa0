#include "router/approuter.h"

#include <QPointer>

namespace pelvo {

namespace {
QPointer<AppRouter> s_current;

QUrl appPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/pages/") + QLatin1String(file));
}
} // namespace

AppRouter::AppRouter(QObject *parent)
    : QObject(parent)
{
    s_current = this;
    registerBuiltInRoutes();
    // The stack starts on the splash page until the session state replaces it.
    m_stack.append(entryFor(m_routes.value(QStringLiteral("SplashRoute")), {}));
}

AppRouter *AppRouter::current()
{
    return s_current;
}

void AppRouter::registerBuiltInRoutes()
{
    addRoute({QStringLiteral("SplashRoute"), QString(), appPage("SplashPage.qml"), QString(), false, {}});
}

void AppRouter::addRoute(RouteDefinition route)
{
    if (!m_routes.contains(route.name))
        m_order.append(route.name);
    m_routes.insert(route.name, std::move(route));
}

const RouteDefinition *AppRouter::route(const QString &name) const
{
    const auto it = m_routes.constFind(name);
    return it == m_routes.constEnd() ? nullptr : &*it;
}

QString AppRouter::currentRoute() const
{
    return m_stack.isEmpty() ? QString() : m_stack.constLast().toMap().value(QStringLiteral("name")).toString();
}

QStringList AppRouter::stackNames() const
{
    QStringList names;
    for (const auto &entry : m_stack)
        names.append(entry.toMap().value(QStringLiteral("name")).toString());
    return names;
}

QVariantMap AppRouter::entryFor(const RouteDefinition &route, const QVariantMap &args) const
{
    return {{QStringLiteral("name"), route.name}, {QStringLiteral("page"), route.page}, {QStringLiteral("args"), args}};
}

bool AppRouter::canOpen(const QString &name) const
{
    const RouteDefinition *r = route(name);
    return r && (!r->guard || r->guard());
}

bool AppRouter::push(const QString &name, const QVariantMap &args)
{
    if (!canOpen(name))
        return false;
    const QVariantMap entry = entryFor(*route(name), args);
    m_stack.append(entry);
    emit pushed(entry);
    emit stackChanged();
    return true;
}

bool AppRouter::pop()
{
    if (m_stack.size() <= 1)
        return false;
    m_stack.removeLast();
    emit popped();
    emit stackChanged();
    return true;
}

bool AppRouter::replaceStack(const QStringList &names)
{
    QVariantList entries;
    for (const auto &name : names) {
        if (!canOpen(name))
            return false;
        entries.append(entryFor(*route(name), {}));
    }
    if (entries.isEmpty())
        return false;
    m_stack = entries;
    emit replaced(m_stack);
    emit stackChanged();
    return true;
}

} // namespace pelvo
