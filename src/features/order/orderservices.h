#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class CartHolder;

// The order feature's holders: one cart per table, kept for as long as the user stays signed in.
// QML reaches it as the OrderServices singleton of Pelvo.Order.
class OrderServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit OrderServices(AppContainer *container);

    static OrderServices *of(AppContainer *container);
    static OrderServices *create(QQmlEngine *engine, QJSEngine *);

    // The table's cart, made on first use; it is not discarded when the page closes.
    Q_INVOKABLE pelvo::CartHolder *cart(const QString &tableId);

private:
    void onUserChanged();

    QPointer<AppContainer> m_container;
    QHash<QString, CartHolder *> m_carts;
    std::optional<QString> m_userId;
};

} // namespace pelvo
