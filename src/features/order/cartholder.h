#pragma once

#include "api/apierror.h"
#include "api/apiresult.h"
#include "records/catalogue.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

// What a cart needs of the rest of the program; the order services wire it to the real ones.
struct CartHooks {
    std::function<QCoro::Task<ApiResult<PlacedOrder>>(QString tableId, QString key, QList<CartLine> lines)> placeOrder;
    // The table's bill as the order's reply carries it.
    std::function<void(const QString &tableId, const Bill &bill)> billArrived;
    // The branch's product list is out of date (a product became unavailable).
    std::function<void(const QString &branchId)> productsStale;
    // The branch's table list is out of date (a bill opened or grew).
    std::function<void(const QString &branchId)> tablesStale;
    // A new idempotency key: a version-4 UUID.
    std::function<QString()> newKey;
};

// Whether a failed send may have been applied by the service, so its retry must reuse the key:
// no reply, a time-out, a status of 500 or more, "request_in_progress", an unreadable success.
// Only a definite refusal (another 4xx) or an expired session drops it.
[[nodiscard]] bool keepsPendingKey(const ApiError &error);

// One table's cart. It outlives the order page: a cart stays with its table until it is sent or
// cleared. While a send is in flight the lines cannot change. A retry under a kept key sends the
// lines of that key's first attempt again, so whichever attempt the service kept, a success
// removes exactly those lines and leaves what was added since for the next order.
class CartHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out by the order services")
    Q_PROPERTY(QString tableId READ tableId CONSTANT)
    Q_PROPERTY(bool sending READ sending NOTIFY stateChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY stateChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(bool hasPendingKey READ hasPendingKey NOTIFY stateChanged)

public:
    CartHolder(QString tableId, CartHooks hooks, QObject *parent = nullptr);

    QString tableId() const { return m_tableId; }
    const CartState &state() const { return m_state; }
    const QList<CartLine> &sentLines() const { return m_sentLines; }
    bool sending() const { return m_state.sending(); }
    int itemCount() const { return int(cartItemCount(m_state)); }
    qint64 total() const { return cartTotal(m_state); }
    bool isEmpty() const { return m_state.lines().isEmpty(); }
    bool hasPendingKey() const { return m_state.pendingKey().has_value(); }
    Q_INVOKABLE int quantityOf(const QString &productId) const { return int(quantityInCart(m_state, productId)); }

    void addProduct(const Product &product);
    Q_INVOKABLE void setQuantity(const QString &productId, int quantity);
    Q_INVOKABLE void setNote(const QString &productId, const QString &note);
    // Empties the cart and drops its key; does nothing while a send is in flight, whose reply
    // would otherwise land on a cart the waiter believes empty.
    Q_INVOKABLE void clearCart();
    // Sends the lines; none on success (or when there was nothing to send), else the error.
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> sendOrder(QString branchId);

    // Another user signed in, or the user signed out: the cart and its key go, and a reply still
    // in flight is dropped when it comes.
    void dropForUser();

signals:
    void stateChanged();

private:
    void replace(CartState next);

    QString m_tableId;
    CartHooks m_hooks;
    CartState m_state;
    // The lines as they stood when the pending key was first used.
    QList<CartLine> m_sentLines;
    // Raised by dropForUser(): a send that started before it applies nothing.
    quint64 m_epoch = 0;
};

} // namespace pelvo
