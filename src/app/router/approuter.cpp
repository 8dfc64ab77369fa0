/*
 * Decides which pages may open and keeps the page stack that the QML view mirrors. The constructor
 * copies the static route table into the router and puts the splash page on the stack;
 * classBegin() then connects the router to the container and its navigator. Navigation from QML
 * and from the navigator ends in the same push, pop and replace methods, where guards are asked
 * about the user of that moment. Each of them changes m_stack first and emits its signals
 * afterwards, so a listener that reads the stack back sees the new state.
 */
#include "router/approuter.h"

#include "container/appcontainer.h"
#include "navigation/navigator.h"
#include "config/remoteconfigholder.h"
#include "router/routeargs.h"
#include "session/access.h"
#include "session/authcontroller.h"
#include "session/authnavigation.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcRouter, "pelvo.router")

namespace pelvo {

namespace {
// The router made last. The QPointer turns null by itself when that router is destroyed, so
// current() gives null and not a dangling pointer.
QPointer<AppRouter> s_current;

QUrl appPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/") + QLatin1String(file));
}
// Module and file make up the address: "Menu" and "MenuScreen.qml" give
// qrc:/qt/qml/Pelvo/Menu/qml/MenuScreen.qml.
QUrl featurePage(const char *module, const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/") + QLatin1String(module) + QStringLiteral("/qml/") + QLatin1String(file));
}
} // namespace

AppRouter::AppRouter(QObject *parent)
    : QObject(parent)
{
    s_current = this;
    // The container is looked up when a guard runs, not here, where it is still null. Until
    // classBegin() finds it there is no user, so only routes whose guard accepts an empty user
    // open. setUserSource() replaces this function.
    m_user = [this] {
        return m_container ? m_container->currentUser() : std::optional<AppUser>();
    };
    registerRouteTable();
    // The stack starts on the splash page until the session state replaces it.
    m_stack.append(entryFor(m_routes.value(authroutes::splash), {}));
}

void AppRouter::classBegin()
{
    // The engine is asked for here and not in the constructor, because QML attaches its context to
    // the object only after constructing it. Without a container the router still works on its own
    // stack, but no navigator is connected.
    m_container = AppContainer::of(qmlEngine(this));
    if (!m_container)
        return;
    m_navigator = m_container->navigator();
    // These handlers hold a bare this, so the destructor has to take them away from the navigator.
    m_navigator->setHandler({[this](const QString &n, const QVariantMap &a) { return push(n, a); },
                             [this] { return pop(); },
                             [this](const QString &n) { return canOpen(n); },
                             [this] { popToFirst(); },
                             [this] {
                                 // The name of the page below the top: for HomeShellRoute,
                                 // BillRoute it is HomeShellRoute, and with fewer than two pages
                                 // it is empty.
                                 return m_stack.size() < 2 ? QString()
                                                           : m_stack.at(m_stack.size() - 2).toMap().value(QStringLiteral("name")).toString();
                             }});
    // A session state known when the root view is made (no stored session) gives the first page at
    // once: the splash would be made and drawn only to be replaced a frame later. Nothing shows the
    // stack yet, so it is set without announcing a replace.
    const AuthController *auth = m_container->authControllerIfMade();
    // While the session is still being restored the splash page stays, and a later state change
    // has to move the stack.
    if (!auth || auth->state().kind() == AuthState::Kind::restoring)
        return;
    navigateOnAuthState(std::nullopt, auth->state(), authNavigation(false));
}

// Bundles what the session code needs to move this router. The functions may be kept longer than
// the router or the container lives, so they hold guarded pointers: once the router is gone,
// currentRoute gives an empty name and replaceStack does nothing.
AuthNavigation AppRouter::authNavigation(bool announce)
{
    AuthNavigation nav;
    QPointer<AppRouter> guard(this);
    nav.currentRoute = [guard] { return guard ? guard->currentRoute() : QString(); };
    nav.replaceStack = [guard, announce](const QStringList &names) {
        if (guard)
            guard->setStack(names, announce);
    };
    nav.refreshRemoteConfig = [container = m_container] {
        if (container)
            container->remoteConfig()->refresh();
    };
    return nav;
}

AppRouter::~AppRouter()
{
    // Only the current router clears the handler. If a newer one has taken over, the handler may
    // already be its own, and clearing it would cut that router off from the navigator.
    if (s_current == this && m_navigator)
        m_navigator->setHandler({});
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

namespace {
// Makes a guard that keeps its permission by value, so the route table can hold it for the whole
// run.
RouteDefinition::Guard permission(Permission p)
{
    return [p](const std::optional<AppUser> &user) { return hasPermission(user, p); };
}
bool isOwnerUser(const std::optional<AppUser> &user)
{
    return user && user->role() == Role::owner;
}

// Lists the routes in the order that routeNames() and childrenOf() later report. A route with a
// parent is shown inside that parent's page and cannot be pushed; one with validArgs also needs
// arguments that its check accepts. The names are the keys used by push(), by replaceStack() and
// by the shell's sections, so a renamed route must be renamed there too.
QList<RouteDefinition> buildRouteTable()
{
    const QString shell = QStringLiteral("HomeShellRoute");
    // Shortens the section entries below: order, the two icons, an optional feature flag and the
    // route whose absence lets this section lead. The kitchen has order 2 and names FloorRoute, so
    // it moves to the front for a user who may not open the floor.
    auto section = [](int order, const char *icon, const char *selectedIcon, std::optional<Feature> flag = {},
                      const char *leadsWithout = "") {
        return ShellEntry{order, QString::fromLatin1(icon), QString::fromLatin1(selectedIcon), flag, QString::fromLatin1(leadsWithout)};
    };
    return {
        {.name = authroutes::splash, .page = appPage("pages/SplashPage.qml")},
        {.name = QStringLiteral("LoginRoute"), .page = appPage("auth/LoginScreen.qml"), .titleKey = QStringLiteral("auth.login.title")},
        {.name = QStringLiteral("ChangePasswordRoute"), .page = appPage("auth/ChangePasswordScreen.qml"),
         .titleKey = QStringLiteral("auth.change.title")},
        {.name = QStringLiteral("TotpRoute"), .page = appPage("auth/TotpScreen.qml"), .titleKey = QStringLiteral("auth.totp.title")},
        {.name = shell, .page = appPage("shell/HomeShellPage.qml")},
        // The shell's sections: floor first; profile always.
        {.name = QStringLiteral("FloorRoute"), .page = QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/Floor/qml/FloorScreen.qml")), .titleKey = QStringLiteral("nav.tables"), .parent = shell,
         .initialChild = true, .guard = permission(Permission::floor), .section = section(0, "table_restaurant", "table_restaurant")},
        {.name = QStringLiteral("MenuRoute"), .page = featurePage("Menu", "MenuScreen.qml"), .titleKey = QStringLiteral("nav.menu"), .parent = shell,
         .guard = permission(Permission::menuManage), .section = section(1, "restaurant_menu", "restaurant_menu", Feature::menuManagement)},
        {.name = QStringLiteral("ReportsRoute"), .page = featurePage("Reports", "ReportsScreen.qml"), .titleKey = QStringLiteral("nav.reports"), .parent = shell,
         .guard = permission(Permission::reports), .section = section(3, "insights", "insights", Feature::reportsTab)},
        {.name = QStringLiteral("KitchenRoute"), .page = QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/Kitchen/qml/KitchenScreen.qml")), .titleKey = QStringLiteral("nav.kitchen"), .parent = shell,
         .guard = permission(Permission::kitchen),
         .section = section(2, "soup_kitchen", "soup_kitchen", Feature::kitchenTab, "FloorRoute")},
        {.name = QStringLiteral("ProfileRoute"), .page = featurePage("Profile", "ProfileScreen.qml"), .titleKey = QStringLiteral("nav.profile"), .parent = shell,
         .section = section(4, "person_outline", "person")},
        {.name = QStringLiteral("OrderRoute"), .path = QStringLiteral("/tables/:tableId/order"), .page = QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/Order/qml/OrderScreen.qml")),
         .titleKey = QStringLiteral("order.title"), .guard = permission(Permission::floor),
         .validArgs = [](const QVariantMap &a) { return OrderRouteArgs::fromMap(a).has_value(); }},
        {.name = QStringLiteral("BillRoute"), .path = QStringLiteral("/tables/:tableId/bill"), .page = QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/Bill/qml/BillScreen.qml")),
         .titleKey = QStringLiteral("bill.title"), .guard = permission(Permission::floor),
         .validArgs = [](const QVariantMap &a) { return BillRouteArgs::fromMap(a).has_value(); }},
        {.name = QStringLiteral("StaffRoute"), .path = QStringLiteral("/staff"), .page = featurePage("Staff", "StaffScreen.qml"), .titleKey = QStringLiteral("staff.title"),
         .guard = permission(Permission::staffManage)},
        {.name = QStringLiteral("ActivityRoute"), .path = QStringLiteral("/activity"), .page = featurePage("Activity", "ActivityScreen.qml"),
         .titleKey = QStringLiteral("activity.title"), .guard = permission(Permission::audit)},
        {.name = QStringLiteral("TablesAdminRoute"), .path = QStringLiteral("/tables-admin"),
         .page = QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/TablesAdmin/qml/TablesAdminScreen.qml")),
         .titleKey = QStringLiteral("tables_admin.title"), .guard = permission(Permission::tablesManage)},
        {.name = QStringLiteral("HistoryRoute"), .path = QStringLiteral("/history"), .page = featurePage("History", "HistoryScreen.qml"),
         .titleKey = QStringLiteral("history.title"), .guard = permission(Permission::history)},
        {.name = QStringLiteral("ReviewsRoute"), .path = QStringLiteral("/reviews"), .page = featurePage("Reviews", "ReviewsScreen.qml"),
         .titleKey = QStringLiteral("reviews.title"), .guard = permission(Permission::reviews)},
        {.name = QStringLiteral("SecurityRoute"), .path = QStringLiteral("/security"), .page = featurePage("Security", "SecurityScreen.qml"),
         .titleKey = QStringLiteral("security.title"), .guard = [](const std::optional<AppUser> &u) {
             // This guard goes by role, not by permission. The user is tested first, since it is
             // empty when nobody is signed in.
             return u && (u->role() == Role::owner || u->role() == Role::manager);
         }},
        {.name = QStringLiteral("BranchesRoute"), .path = QStringLiteral("/branches"),
         .page = QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/Branches/qml/BranchesScreen.qml")),
         .titleKey = QStringLiteral("branches.title"), .guard = &isOwnerUser},
        // Account deletion is for a signed-in member who is not the owner (the owner deletes the company).
        {.name = QStringLiteral("DeleteAccountRoute"), .path = QStringLiteral("/delete-account"),
         .page = featurePage("Account", "DeleteAccountScreen.qml"),
         .titleKey = QStringLiteral("account_delete.title"),
         .guard = [](const std::optional<AppUser> &u) { return u.has_value() && !isOwnerUser(u); }},
        {.name = QStringLiteral("DeleteCompanyRoute"), .path = QStringLiteral("/delete-company"),
         .page = featurePage("Account", "DeleteCompanyScreen.qml"),
         .titleKey = QStringLiteral("company_delete.title"), .guard = &isOwnerUser},
        {.name = QStringLiteral("BusinessSettingsRoute"), .path = QStringLiteral("/settings"),
         .page = featurePage("Settings", "BusinessSettingsScreen.qml"),
         .titleKey = QStringLiteral("settings.title"), .guard = permission(Permission::settingsPayments)},
        {.name = QStringLiteral("ReceivablesRoute"), .path = QStringLiteral("/receivables"),
         .page = featurePage("Receivables", "ReceivablesScreen.qml"),
         .titleKey = QStringLiteral("receivables.title"), .guard = [](const std::optional<AppUser> &u) {
             // One of the three permissions is enough, so the page also opens for a user who may
             // close bills but see neither history nor reports.
             return hasPermission(u, Permission::billsClose) || hasPermission(u, Permission::history)
                    || hasPermission(u, Permission::reports);
         }},
    };
}
} // namespace

const QList<RouteDefinition> &appRouteTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for its callers.
    static const QList<RouteDefinition> table = buildRouteTable();
    return table;
}

void AppRouter::registerRouteTable()
{
    for (const RouteDefinition &route : appRouteTable())
        addRoute(route);
}

void AppRouter::addRoute(RouteDefinition route)
{
    // A name added again replaces the definition but keeps its first place in m_order. The test
    // has to come before the insert, after which the name would always be found.
    if (!m_routes.contains(route.name))
        m_order.append(route.name);
    m_routes.insert(route.name, std::move(route));
}

// Gives null for an unknown name. The pointer leads into m_routes, so use it before the next
// addRoute(), which may move the entries.
const RouteDefinition *AppRouter::route(const QString &name) const
{
    const auto it = m_routes.constFind(name);
    return it == m_routes.constEnd() ? nullptr : &*it;
}

QStringList AppRouter::childrenOf(const QString &parent) const
{
    // Walks m_order because a QHash has no stable order of its own.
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

// Fills each segment that starts with a colon from the argument of that name, percent-encoded so
// that a slash in a value cannot add a segment: "/tables/:tableId/bill" with tableId "a/b" becomes
// "/tables/a%2Fb/bill". An argument that is absent leaves its segment empty.
QString AppRouter::resolvedPath(const QString &pattern, const QVariantMap &args)
{
    QStringList segments = pattern.split(QLatin1Char('/'));
    for (auto &segment : segments)
        if (segment.startsWith(QLatin1Char(':')))
            segment = QString::fromUtf8(QUrl::toPercentEncoding(args.value(segment.mid(1)).toString()));
    return segments.join(QLatin1Char('/'));
}

// Builds the map that the view receives for one page. A route without a path gets its name as one,
// such as "/LoginRoute".
QVariantMap AppRouter::entryFor(const RouteDefinition &route, const QVariantMap &args) const
{
    return {{QStringLiteral("name"), route.name},
            {QStringLiteral("page"), route.page},
            {QStringLiteral("args"), args},
            {QStringLiteral("title"), route.titleKey},
            {QStringLiteral("path"), route.path.isEmpty() ? QStringLiteral("/") + route.name : resolvedPath(route.path, args)}};
}

// Checks only that the route exists and that its guard accepts the current user; push() adds the
// tests for child routes and arguments.
bool AppRouter::canOpen(const QString &name) const
{
    const RouteDefinition *r = route(name);
    return r && r->opensFor(user());
}

// Adds a page on top if every check passes. A refusal returns false before m_stack or any signal
// is touched. Unknown names, child routes and bad arguments are logged as they point to a wrong
// call, while a guard's refusal is an ordinary result and stays silent.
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

// The last page is never removed, so currentRoute() keeps a name and the view keeps a page to
// show.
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
    // From three pages, extra is 2 and the view is told once to drop both, not once for each page.
    const int extra = int(m_stack.size()) - 1;
    if (extra <= 0)
        return;
    m_stack = m_stack.mid(0, 1);
    emit popped(extra);
    emit stackChanged();
}

bool AppRouter::replaceStack(const QStringList &names)
{
    return setStack(names, true);
}

// Replaces the whole stack or nothing: the entries are collected aside, so one unknown or refused
// name leaves the current stack as it was. Names come without arguments, so each entry carries an
// empty argument map.
bool AppRouter::setStack(const QStringList &names, bool announce)
{
    QVariantList entries;
    for (const auto &name : names) {
        if (!canOpen(name))
            return false;
        entries.append(entryFor(*route(name), {}));
    }
    // An empty list is refused, because the stack must keep at least one page.
    if (entries.isEmpty())
        return false;
    m_stack = entries;
    if (announce)
        emit replaced(m_stack);
    emit stackChanged();
    return true;
}

} // namespace pelvo
