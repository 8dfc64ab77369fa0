#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;

// The way screens of every family open pages without knowing the router: `Navigator.push(
// "BillRoute", {tableId, tableName})`. One per container; the router of its engine is the handler.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Handler {
        std::function<bool(const QString &, const QVariantMap &)> push;
        std::function<bool()> pop;
        std::function<bool(const QString &)> canOpen;
        std::function<void()> popToFirst;
        // The route name of the page under the top one; empty with one page.
        std::function<QString()> routeBelowTop;
    };

    // The engine's container's.
    static Navigator *create(QQmlEngine *engine, QJSEngine *);

    void setHandler(Handler handler) { m_handler = std::move(handler); }

    Q_INVOKABLE bool push(const QString &route, const QVariantMap &args = {});
    Q_INVOKABLE bool pop();
    Q_INVOKABLE bool canOpen(const QString &route) const;
    // Back to the first page of the stack (the shell).
    Q_INVOKABLE void popToFirst();
    Q_INVOKABLE QString routeBelowTop() const;

private:
    // Declared here rather than inherited: an inherited constructor keeps QObject's public access,
    // and Qt 6.4 then builds a second, handler-less instance for QML instead of calling create().
    explicit Navigator(QObject *parent = nullptr) : QObject(parent) {}
    friend class AppContainer;
    Handler m_handler;
};

} // namespace pelvo
