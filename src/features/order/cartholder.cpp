#include "cartholder.h"

#include <QPointer>
#include <QUuid>

namespace pelvo {

using namespace Qt::StringLiterals;

bool keepsPendingKey(const ApiError &error)
{
    if (error.isSessionExpired())
        return false;
    if (error.isServerError())
        return error.statusCode() >= 500 || error.code() == u"request_in_progress";
    // No reply, or a reply that could not be read: the order may stand on the service.
    return true;
}

CartHolder::CartHolder(QString tableId, CartHooks hooks, QObject *parent)
    : QObject(parent)
    , m_tableId(std::move(tableId))
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.newKey)
        m_hooks.newKey = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
}

void CartHolder::replace(CartState next)
{
    if (next == m_state && next.lines() == m_state.lines())
        return;
    m_state = std::move(next);
    emit stateChanged();
}

void CartHolder::addProduct(const Product &product) { replace(cart::addProduct(m_state, product)); }

void CartHolder::setQuantity(const QString &productId, int quantity)
{
    replace(cart::setQuantity(m_state, productId, quantity));
}

void CartHolder::setNote(const QString &productId, const QString &note) { replace(cart::setNote(m_state, productId, note)); }

void CartHolder::clearCart()
{
    if (m_state.sending())
        return;
    m_sentLines.clear();
    replace(CartState());
}

void CartHolder::dropForUser()
{
    ++m_epoch;
    m_sentLines.clear();
    replace(CartState());
}

QCoro::Task<std::optional<ApiError>> CartHolder::sendOrder(QString branchId)
{
    if (m_state.lines().isEmpty() || m_state.sending())
        co_return std::nullopt;
    // Every attempt under one key carries the same lines, those of its first attempt: any attempt
    // whose outcome was unknown may be the one the service kept, and its replay must subtract
    // exactly what that attempt carried. Lines added since wait for the next order.
    if (!m_state.pendingKey() || m_sentLines.isEmpty())
        m_sentLines = m_state.lines();
    const QString key = m_state.pendingKey() ? *m_state.pendingKey() : m_hooks.newKey();
    const QList<CartLine> lines = m_sentLines;
    replace(CartState(m_state.lines(), true, key));

    QPointer<CartHolder> self(this);
    const quint64 epoch = m_epoch;
    auto place = m_hooks.placeOrder;
    auto task = place(m_tableId, key, lines);
    ApiResult<PlacedOrder> result = co_await std::move(task);
    if (!self)
        co_return result.isErr() ? std::optional<ApiError>(result.error()) : std::nullopt;
    if (epoch != m_epoch) {
        // The cart was dropped for another user meanwhile; nothing of this send is theirs.
        co_return result.isErr() ? std::optional<ApiError>(result.error()) : std::nullopt;
    }

    if (result.isErr()) {
        const ApiError error = result.error();
        const bool keep = keepsPendingKey(error);
        replace(CartState(m_state.lines(), false, keep ? std::optional<QString>(key) : std::nullopt));
        if (!keep)
            m_sentLines.clear();
        if (error.isServerError() && error.code() == u"product_unavailable" && m_hooks.productsStale)
            m_hooks.productsStale(branchId);
        co_return error;
    }

    // A replay and a first success both placed exactly the lines sent.
    const PlacedOrder &placed = result.value();
    QList<CartLine> rest = cart::subtractSent(m_state.lines(), m_sentLines);
    m_sentLines.clear();
    replace(CartState(std::move(rest), false, std::nullopt));
    if (m_hooks.billArrived)
        m_hooks.billArrived(m_tableId, placed.bill());
    if (m_hooks.tablesStale)
        m_hooks.tablesStale(branchId);
    co_return std::nullopt;
}

} // namespace pelvo
