/*
 * Checks a requested bill change against the user's rights, the reason and the value, then runs it
 * on the bill's holder as a coroutine and reports the outcome as a toast. The page supplies
 * holder, bill and open flag through show(), and the changes then go through run() to
 * actionFlow(). reopen() calls actionFlow() itself because it must also answer through
 * reopenFinished(). A change that fails its check is dropped without a toast. Until attached() has
 * set the context, each right it is asked for is refused.
 */
#include "billactionsviewmodel.h"

#include "providers/billholder.h"

#include <cmath>

namespace pelvo {

using namespace Qt::StringLiterals;

BillActionsViewModel::BillActionsViewModel(QObject *parent)
    : ViewModelBase(parent)
{
}

void BillActionsViewModel::attached(AppContainer *container)
{
    m_context = BillContext(container);
}

void BillActionsViewModel::show(BillHolder *holder, const std::optional<Bill> &shown, bool open)
{
    // An open flag without a bill counts as closed, so m_open being true guarantees that m_shown
    // holds a bill; toggleServiceWaiver() reads it on that ground.
    m_holder = holder;
    m_shown = shown;
    m_open = open && shown.has_value();
}

namespace {
// A free function taking everything by value: the coroutine's frame keeps its own copies, so the
// action and its captures outlive the caller while the task is suspended. Both objects are held
// weakly and may be destroyed meanwhile.
QCoro::Task<void> actionFlow(QPointer<BillActionsViewModel> page, QPointer<BillHolder> holder,
                             std::function<QCoro::Task<std::optional<ApiError>>(BillHolder *)> action,
                             std::function<void(const std::optional<ApiError> &)> done)
{
    auto task = action(holder.data());
    const std::optional<ApiError> error = co_await std::move(task);
    // The page is gone: the holder took the outcome; there is nobody to tell.
    if (page)
        done(error);
}

std::optional<qint64> wholeValue(double value)
{
    // The range is tested before the cast, because converting a double that doesn't fit into
    // qint64 is undefined. 1250 passes, while 0, 12.5, NaN and infinity give no value.
    if (!std::isfinite(value) || value < 1 || value > double(billrules::kMaxMoneyMinor) || value != std::floor(value))
        return std::nullopt;
    return qint64(value);
}

bool validDiscount(const QString &kind, std::optional<qint64> value)
{
    // wholeValue() has already set the lower limit of 1 and the upper limit for amounts, so only a
    // percent needs its own limit here. An unknown kind is refused.
    return value && (kind == u"amount" || (kind == u"percent" && *value <= 100));
}
} // namespace

void BillActionsViewModel::run(Action action, QString successKey)
{
    // One change at a time: while the holder is still settling, a further request is ignored.
    if (!m_holder || m_holder->settling())
        return;
    QPointer<BillActionsViewModel> self(this);
    // self needs no check inside, since actionFlow() calls this only while the page still exists.
    // An empty successKey makes a success silent.
    actionFlow(this, m_holder, std::move(action), [self, successKey](const std::optional<ApiError> &error) {
        if (error)
            emit self->toast(self->m_context.errorText(*error), true);
        else if (!successKey.isEmpty())
            emit self->toast(self->m_context.tr(successKey), false);
    });
}

void BillActionsViewModel::discountBill(const QString &reason, const QString &note, const QString &kind, double value)
{
    const auto v = wholeValue(value);
    // An accepted value is never empty, which is what lets the action below dereference v.
    if (!mayDiscount() || reason.trimmed().isEmpty() || !validDiscount(kind, v))
        return;
    const AdjustReason r(reason, note.trimmed());
    // No item is named here, so the discount is for the bill; discountItem() passes its item's id
    // in that place.
    run([r, kind, v](BillHolder *h) { return h->applyDiscount(r, kind, *v, std::nullopt); }, u"bill.discount_done"_s);
}

void BillActionsViewModel::compItem(const QString &itemId, const QString &reason, const QString &note)
{
    if (!mayComp() || reason.trimmed().isEmpty())
        return;
    const AdjustReason r(reason, note.trimmed());
    run([itemId, r](BillHolder *h) { return h->applyComp(itemId, r); }, u"bill.comp_done"_s);
}

void BillActionsViewModel::discountItem(const QString &itemId, const QString &reason, const QString &note, const QString &kind,
                                        double value)
{
    const auto v = wholeValue(value);
    if (!mayDiscount() || reason.trimmed().isEmpty() || !validDiscount(kind, v))
        return;
    const AdjustReason r(reason, note.trimmed());
    run([itemId, r, kind, v](BillHolder *h) { return h->applyDiscount(r, kind, *v, itemId); }, u"bill.discount_done"_s);
}

void BillActionsViewModel::cancelItem(const QString &itemId, const QString &reason, int quantity)
{
    const QString trimmed = reason.trimmed();
    if (!m_context.can(Permission::itemsCancel) || trimmed.isEmpty())
        return;
    const int held = itemQuantity(itemId);
    // A line of one is cancelled whole; a longer one always names how much.
    std::optional<qint64> q;
    // Of a line of 3, a request for 5 becomes 3 and a request for 0 becomes 1. For a line of one,
    // q stays empty.
    if (held > 1)
        q = std::clamp(quantity, 1, held);
    run([itemId, trimmed, q](BillHolder *h) { return h->applyCancel(itemId, trimmed, q); }, u"bill.cancelled"_s);
}

void BillActionsViewModel::serveItem(const QString &itemId)
{
    run([itemId](BillHolder *h) { return h->markItemServed({itemId}); }, u"kitchen.marked_served"_s);
}

void BillActionsViewModel::removeAdjustment(const QString &adjustmentId)
{
    run([adjustmentId](BillHolder *h) { return h->removeAdjustment(adjustmentId); }, QString());
}

void BillActionsViewModel::toggleServiceWaiver()
{
    if (!m_open || !m_context.mayClose())
        return;
    // The wanted state is worked out from the bill as shown, so the holder gets a definite value
    // and not a request to flip.
    const bool waived = !m_shown->serviceWaived();
    run([waived](BillHolder *h) { return h->setServiceWaived(waived); }, QString());
}

void BillActionsViewModel::reopen(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    // A refusal is answered too, so whoever waits for reopenFinished() isn't left waiting. Only a
    // shown bill that isn't open gets past this point.
    if (!m_holder || !m_shown || m_open || trimmed.isEmpty() || !m_context.can(Permission::billsReopen)) {
        emit reopenFinished(false);
        return;
    }
    // Copied into the action, so a later show() with another bill can't change which one is
    // reopened.
    const QString billId = m_shown->id();
    QPointer<BillActionsViewModel> self(this);
    actionFlow(this, m_holder, [billId, trimmed](BillHolder *h) { return h->reopenTableBill(billId, trimmed); },
               [self](const std::optional<ApiError> &error) {
                   if (error)
                       emit self->toast(self->m_context.errorText(*error), true);
                   else
                       emit self->toast(self->m_context.tr(u"bill.reopened"_s), false);
                   emit self->reopenFinished(!error);
               });
}

void BillActionsViewModel::retry()
{
    if (m_holder)
        m_holder->invalidate();
}

const BillItem *BillActionsViewModel::item(const QString &itemId) const
{
    if (m_shown)
        for (const BillItem &item : m_shown->items())
            if (item.id() == itemId)
                return &item;
    return nullptr;
}

QString BillActionsViewModel::itemName(const QString &itemId) const
{
    const BillItem *i = item(itemId);
    return i ? i->productName() : QString();
}

int BillActionsViewModel::itemQuantity(const QString &itemId) const
{
    // An id that isn't on the shown bill counts as 0, which cancelItem() handles like a line of
    // one.
    const BillItem *i = item(itemId);
    return i ? int(i->quantity()) : 0;
}

} // namespace pelvo
