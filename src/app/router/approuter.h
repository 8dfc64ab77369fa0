#pragma once

#include "config/remoteconfig.h"
#include "records/enums.h"
#include "records/session.h"
#include "session/authnavigation.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace pelvo {

class AppContainer;
class Navigator;

// How a child of the shell shows as one of its sections; its label is the route's title.
struct ShellEntry {
    int order = 0;
    QString icon;
    QString selectedIcon;
    // Shown only while this remote flag is on.
    std::optional<Feature> flag;
    // For a user who may not open this route, the section comes first and ignores its flag
    // (the kitchen for kitchen-only staff).
    QString leadsWithout;
};

// One route of the table: a name, an optional path, the page it shows and at most one guard.
struct RouteDefinition {
    using Guard = std::function<bool(const std::optional<AppUser> &)>;

    QString name;
    QString path;
    QUrl page;
    QString titleKey;          // the page's title text, also shown by pages not built yet
    QString parent;            // child routes live inside their parent's page
    bool initialChild = false;
    Guard guard;               // empty: always open
    // The per-table pages take an argument record; without a valid one the push is refused.
    std::function<bool(const QVariantMap &)> validArgs;
    std::optional<ShellEntry> section;

    bool opensFor(const std::optional<AppUser> &user) const { return !guard || guard(user); }
};

// The program's route table, in order; built once. The router and the shell's sections read it.
[[nodiscard]] const QList<RouteDefinition> &appRouteTable();

// The app's router: the route table and the page stack that a QML StackView follows.
// A refused guard cancels the navigation and keeps the current page.
class AppRouter : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
    Q_PROPERTY(QStringList stackNames READ stackNames NOTIFY stackChanged)
    Q_PROPERTY(int transitionMs READ transitionMs CONSTANT)

public:
    using UserSource = std::function<std::optional<AppUser>()>;

    explicit AppRouter(QObject *parent = nullptr);
    ~AppRouter() override;

    static constexpr int kTransitionMs = 450;
    int transitionMs() const { return kTransitionMs; }

    // The guards read the signed-in user at the moment they run: from the source given here, or
    // else from the container of the engine that made the router.
    void setUserSource(UserSource source) { m_user = std::move(source); }
    void classBegin() override;
    void componentComplete() override {}
    bool userHasPermission(Permission permission) const;

    void addRoute(RouteDefinition route);
    const RouteDefinition *route(const QString &name) const;
    QStringList routeNames() const { return m_order; }
    QStringList childrenOf(const QString &parent) const;

    QString currentRoute() const;
    QStringList stackNames() const;

    // Each entry is {name, page, args, title, path}.
    Q_INVOKABLE QVariantList stack() const { return m_stack; }
    Q_INVOKABLE bool push(const QString &name, const QVariantMap &args = {});
    Q_INVOKABLE bool pop();
    Q_INVOKABLE bool replaceStack(const QStringList &names);
    Q_INVOKABLE bool canOpen(const QString &name) const;
    // Back to the first page of the stack (after a bill was closed).
    Q_INVOKABLE void popToFirst();

    static AppRouter *current();
    // How a change of the session state moves this router's stack: with `announce` the view is told
    // of each new stack; without, the stack is set before any view shows it.
    AuthNavigation authNavigation(bool announce);
    // The page path with its parameters filled in, such as "/tables/tb_3/bill".
    static QString resolvedPath(const QString &pattern, const QVariantMap &args);

signals:
    void stackChanged();
    // The QML StackView listens to these.
    void replaced(const QVariantList &entries);
    void pushed(const QVariantMap &entry);
    void popped(int count);

private:
    QVariantMap entryFor(const RouteDefinition &route, const QVariantMap &args) const;
    // `announce` tells the view to show the new stack; before it has taken one there is none to tell.
    bool setStack(const QStringList &names, bool announce);
    void registerRouteTable();
    std::optional<AppUser> user() const;

    UserSource m_user;
    QPointer<AppContainer> m_container;
    QPointer<Navigator> m_navigator;
    QHash<QString, RouteDefinition> m_routes;
    QStringList m_order;
    QVariantList m_stack;
};

} // namespace pelvo
