#pragma once

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace pelvo {

// One route of the table: a name, an optional path, the page it shows and at most one guard.
struct RouteDefinition {
    QString name;
    QString path;
    QUrl page;
    QString parent;          // child routes live inside their parent's page
    bool initialChild = false;
    std::function<bool()> guard; // empty: always open
};

// The app's router: a table of routes and the page stack that a QML StackView follows.
// A refused guard cancels the navigation and keeps the current page.
class AppRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
    Q_PROPERTY(QStringList stackNames READ stackNames NOTIFY stackChanged)
    Q_PROPERTY(int transitionMs READ transitionMs CONSTANT)

public:
    explicit AppRouter(QObject *parent = nullptr);

    static constexpr int kTransitionMs = 450;
    int transitionMs() const { return kTransitionMs; }

    void addRoute(RouteDefinition route);
    const RouteDefinition *route(const QString &name) const;
    QStringList routeNames() const { return m_order; }

    QString currentRoute() const;
    QStringList stackNames() const;

    // Each entry is {name, page, args}.
    Q_INVOKABLE QVariantList stack() const { return m_stack; }
    Q_INVOKABLE bool push(const QString &name, const QVariantMap &args = {});
    Q_INVOKABLE bool pop();
    Q_INVOKABLE bool replaceStack(const QStringList &names);
    Q_INVOKABLE bool canOpen(const QString &name) const;

    // Every instance registers itself here, so C++ seams (the session, tests) reach the one router.
    static AppRouter *current();

signals:
    void stackChanged();
    // The QML StackView listens to these three.
    void replaced(const QVariantList &entries);
    void pushed(const QVariantMap &entry);
    void popped();

private:
    QVariantMap entryFor(const RouteDefinition &route, const QVariantMap &args) const;
    void registerBuiltInRoutes();

    QHash<QString, RouteDefinition> m_routes;
    QStringList m_order;
    QVariantList m_stack;
};

} // namespace pelvo
