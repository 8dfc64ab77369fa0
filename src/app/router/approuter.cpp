#include "router/approuter.h"

#include "container/appcontainer.h"
#include "navigation/navigator.h"
#include "router/routeargs.h"
#include "session/access.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcRouter, "pelvo.router")

namespace pelvo {

namespace {
QPointer<AppRouter> s_current;

QUrl appPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/") + QLatin1String(file));
}
// A page that its screen family has not built yet: a titled, empty page.
QUrl pending()
{
    return appPage("pages/PlaceholderPage.qml");
}
} // namespace

AppRouter::AppRouter(QObject *parent)
    : QObject(parent)
{
    s_current = this;
    m_user = [] {
        auto *container = AppContainer::instance();
        return container ? container->currentUser() : std::optional<AppUser>();
    };
    registerRouteTable();
    Navigator::instance()->setHandler({[this](const QString &n, const QVariantMap &a) { return push(n, a); },
                                       [this] { return pop(); },
                                       [this](const QString &n) { return canOpen(n); }});
    // The stack starts on the splash page until the session state replaces it.
    m_stack.append(entryFor(m_routes.value(QStringLiteral("SplashRoute")), {}));
}

AppRouter::~AppRouter()
{
    if (s_current == this)
        Navigator::instance()->setHandler({});
}

AppRouter *AppRouter::current()
{
    return s_current;
}

std::optional<AppUser> AppRouter::user() const
{
    return m_user ? m_user() : std::nullopt;
}

bool AppRouter::userHasPermission(Permission permission) const
{
    return hasPermission(user(), permission);
}

bool AppRouter::isOwner() const
{
    const auto u = user();
    return u && u->role() == Role::owner;
}

bool AppRouter::canManageSecurity() const
{
    const auto u = user();
    return u && (u->role() == Role::owner || u->role() == Role::manager);
}

void AppRouter::registerRouteTable()
{
    auto permission = [this](Permission p) { return [this, p] { return userHasPermission(p); }; };
    const QString shell = QStringLiteral("HomeShellRoute");
    auto add = [this](QString name, QString path, QUrl page, QString title, std::function<bool()> guard = {},
                      QString parent = {}, bool initial = false, std::function<bool(const QVariantMap &)> valid = {}) {
        addRoute({std::move(name), std::move(path), std::move(page), std::move(title), std::move(parent), initial,
                  std::move(guard), std::move(valid)});
    };

    add(QStringLiteral("SplashRoute"), {}, appPage("pages/SplashPage.qml"), {});
    add(QStringLiteral("LoginRoute"), {}, appPage("auth/LoginScreen.qml"), QStringLiteral("auth.login.title"));
    add(QStringLiteral("ChangePasswordRoute"), {}, appPage("auth/ChangePasswordScreen.qml"), QStringLiteral("auth.change.title"));
    add(QStringLiteral("TotpRoute"), {}, appPage("auth/TotpScreen.qml"), QStringLiteral("auth.totp.title"));
    add(shell, {}, appPage("shell/HomeShellPage.qml"), {});
    add(QStringLiteral("FloorRoute"), {}, pending(), QStringLiteral("nav.tables"), {}, shell, true);
    add(QStringLiteral("MenuRoute"), {}, pending(), QStringLiteral("nav.menu"), permission(Permission::menuManage), shell);
    add(QStringLiteral("ReportsRoute"), {}, pending(), QStringLiteral("nav.reports"), permission(Permission::reports), shell);
    add(QStringLiteral("KitchenRoute"), {}, pending(), QStringLiteral("nav.kitchen"), permission(Permission::kitchen), shell);
    add(QStringLiteral("ProfileRoute"), {}, pending(), QStringLiteral("nav.profile"), {}, shell);
    add(QStringLiteral("OrderRoute"), QStringLiteral("/tables/:tableId/order"), pending(), QStringLiteral("order.title"),
        permission(Permission::floor), {}, false, [](const QVariantMap &a) { return OrderRouteArgs::fromMap(a).has_value(); });
    add(QStringLiteral("BillRoute"), QStringLiteral("/tables/:tableId/bill"), pending(), QStringLiteral("bill.title"),
        permission(Permission::floor), {}, false, [](const QVariantMap &a) { return BillRouteArgs::fromMap(a).has_value(); });
    add(QStringLiteral("StaffRoute"), QStringLiteral("/staff"), pending(), QStringLiteral("staff.title"), permission(Permission::staffManage));
    add(QStringLiteral("ActivityRoute"), QStringLiteral("/activity"), pending(), QStringLiteral("activity.title"), permission(Permission::audit));
    add(QStringLiteral("TablesAdminRoute"), QStringLiteral("/tables-admin"), pending(), QStringLiteral("tables_admin.title"),
        permission(Permission::tablesManage));
    add(QStringLiteral("HistoryRoute"), QStringLiteral("/history"), pending(), QStringLiteral("history.title"), permission(Permission::history));
    add(QStringLiteral("ReviewsRoute"), QStringLiteral("/reviews"), pending(), QStringLiteral("reviews.title"), permission(Permission::reviews));
    add(QStringLiteral("SecurityRoute"), QStringLiteral("/security"), pending(), QStringLiteral("security.title"),
        [this] { return canManageSecurity(); });
    add(QStringLiteral("BranchesRoute"), QStringLiteral("/branches"), pending(), QStringLiteral("branches.title"), [this] { return isOwner(); });
    // Account deletion is for a signed-in member who is not the owner (the owner deletes the company).
    add(QStringLiteral("DeleteAccountRoute"), QStringLiteral("/delete-account"), pending(), QStringLiteral("delete_account.title"),
        [this] { return user().has_value() && !isOwner(); });
    add(QStringLiteral("DeleteCompanyRoute"), QStringLiteral("/delete-company"), pending(), QStringLiteral("company_delete.title"),
        [this] { return isOwner(); });
    add(QStringLiteral("BusinessSettingsRoute"), QStringLiteral("/settings"), pending(), QStringLiteral("settings.title"),
        permission(Permission::settingsPayments));
    add(QStringLiteral("ReceivablesRoute"), QStringLiteral("/receivables"), pending(), QStringLiteral("receivables.title"), [this] {
        return userHasPermission(Permission::billsClose) || userHasPermission(Permission::history)
               || userHasPermission(Permission::reports);
    });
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

QStringList AppRouter::childrenOf(const QString &parent) const
{
    QStringList out;
    for (const auto &name : m_order)
        if (m_routes.value(name).parent == parent)
            out.append(name);
    return out;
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

QString AppRouter::resolvedPath(const QString &pattern, const QVariantMap &args)
{
    QStringList segments = pattern.split(QLatin1Char('/'));
    for (auto &segment : segments)
        if (segment.startsWith(QLatin1Char(':')))
            segment = QString::fromUtf8(QUrl::toPercentEncoding(args.value(segment.mid(1)).toString()));
    return segments.join(QLatin1Char('/'));
}

QVariantMap AppRouter::entryFor(const RouteDefinition &route, const QVariantMap &args) const
{
    return {{QStringLiteral("name"), route.name},
            {QStringLiteral("page"), route.page},
            {QStringLiteral("args"), args},
            {QStringLiteral("title"), route.titleKey},
            {QStringLiteral("path"), route.path.isEmpty() ? QStringLiteral("/") + route.name : resolvedPath(route.path, args)}};
}

bool AppRouter::canOpen(const QString &name) const
{
    const RouteDefinition *r = route(name);
    return r && (!r->guard || r->guard());
}

bool AppRouter::push(const QString &name, const QVariantMap &args)
{
    const RouteDefinition *r = route(name);
    if (!r || !r->parent.isEmpty()) {
        qCWarning(lcRouter) << "no page route named" << name;
        return false;
    }
    if (r->validArgs && !r->validArgs(args)) {
        qCWarning(lcRouter) << name << "opened without its arguments";
        return false;
    }
    if (!canOpen(name))
        return false;
    const QVariantMap entry = entryFor(*r, args);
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
    emit popped(1);
    emit stackChanged();
    return true;
}

void AppRouter::popToFirst()
{
    const int extra = int(m_stack.size()) - 1;
    if (extra <= 0)
        return;
    m_stack = m_stack.mid(0, 1);
    emit popped(extra);
    emit stackChanged();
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
