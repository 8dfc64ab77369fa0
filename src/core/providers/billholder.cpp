/*
 * Holds one table's open bill and runs the changes made to it. Loads, realtime events and the
 * replies to changes replace the held bill; one that disappears from a reload is fetched by id
 * and, if no longer open, handed to the table's LastClosedBillHolder. When a change fails without
 * it being clear whether the service applied it, settle() reloads the table and the result is
 * compared with the earlier state. The change methods are coroutines that return an empty optional
 * on success, and they check that the holder still exists before touching it after a wait.
 */
#include "providers/billholder.h"

#include <QSet>

#include "forms/formbase.h"
#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"
#include "repositories/bills/billrepository.h"
#include "repositories/kitchen/kitchenrepository.h"

namespace pelvo {

using namespace Qt::StringLiterals;

LastClosedBillHolder::LastClosedBillHolder(QString tableId, QObject *parent)
    : QObject(parent)
    , m_tableId(std::move(tableId))
{
}

void LastClosedBillHolder::setBill(std::optional<Bill> bill)
{
    // An equal bill raises no signal, so reading the same closed bill again does not disturb its
    // watchers.
    if (bill == m_bill)
        return;
    m_bill = std::move(bill);
    emit billChanged();
}

BillHolder::BillHolder(QString tableId, BillRepository *repository, RealtimeFeed *feed,
                           KeyedFamily<LastClosedBillHolder> *lastClosed, TablesStale tablesStale, QObject *parent)
    : StateHolder(parent)
    , m_tableId(std::move(tableId))
    , m_repository(repository)
    , m_lastClosedFamily(lastClosed)
    , m_tablesStale(std::move(tablesStale))
{
    // The last closed bill lives as long as the open one is watched, so a vanished bill has a home.
    if (m_lastClosedFamily)
        m_lastClosed = m_lastClosedFamily->family().acquire(m_tableId);
    if (feed) {
        // Any event for the table, at once: no type filter and no debounce.
        m_subscription = new RealtimeSubscription(feed, {{}, std::nullopt, m_tableId, 0}, this);
        // What the event says is not used: either signal simply reloads the bill.
        connect(m_subscription, &RealtimeSubscription::triggered, this, [this] { refreshBill(); });
        connect(m_subscription, &RealtimeSubscription::resync, this, [this] { refreshBill(); });
    }
    invalidate();
}

BillHolder::~BillHolder()
{
    // Gives back the entry acquired in the constructor, under the same table id.
    if (m_lastClosedFamily)
        m_lastClosedFamily->family().release(m_tableId);
}

LastClosedBillHolder *BillHolder::lastClosed() const
{
    return m_lastClosedFamily ? m_lastClosedFamily->family().peek(m_tableId) : nullptr;
}

void BillHolder::setBill(std::optional<Bill> bill)
{
    // m_loaded separates "read, and the table has no open bill" from "not read yet"; m_bill is
    // empty in both cases.
    m_loaded = true;
    m_bill = std::move(bill);
    emit dataChanged();
    finishOk();
}

void BillHolder::clearData()
{
    if (!m_loaded && !m_bill)
        return;
    m_loaded = false;
    m_bill.reset();
    emit dataChanged();
}

void BillHolder::startLoad(quint64 generation, bool quiet)
{
    // Hands over a copy of the bill as it is when the load begins, because m_bill may change while
    // run() waits and the test for a vanished bill needs the earlier one.
    run(generation, quiet, m_bill);
}

QCoro::Task<void> BillHolder::run(quint64 generation, bool quiet, std::optional<Bill> remembered)
{
    QPointer<BillHolder> self(this);
    QPointer<BillRepository> repository = m_repository;
    if (!repository) {
        finishErr(ApiError::unknownError(u"no bill repository"_s), quiet);
        co_return;
    }
    auto task = repository->fetchOpenBill(m_tableId);
    ApiResult<std::optional<Bill>> result = co_await std::move(task);
    // The generation test drops the reply of a load that is no longer the current one, so a late
    // answer cannot overwrite a newer bill.
    if (!self || !isCurrent(generation))
        co_return;
    if (result.isErr()) {
        finishErr(result.error(), quiet);
        co_return;
    }
    m_loaded = true;
    m_bill = result.value();
    emit dataChanged();
    finishOk();
    // A bill was held and the table now has none. The follow-up is not awaited, so the load counts
    // as finished while the old bill is still being fetched.
    if (remembered && !m_bill)
        billVanished(remembered->id());
}

QCoro::Task<void> BillHolder::billVanished(QString billId)
{
    QPointer<BillHolder> self(this);
    QPointer<BillRepository> repository = m_repository;
    if (!repository)
        co_return;
    auto task = repository->fetchSession(billId);
    ApiResult<Bill> result = co_await std::move(task);
    // Failures and a bill that is still open change nothing, and show nothing.
    if (!self || result.isErr() || result.value().status() == BillStatus::open)
        co_return;
    if (LastClosedBillHolder *last = lastClosed())
        last->setBill(result.value());
}

void BillHolder::setKitchenRepository(KitchenRepository *repository) { m_kitchen = repository; }

bool BillHolder::outcomeUnknown(const ApiError &error)
{
    return FormBase::outcomeUnknown(error);
}

void BillHolder::setSettling(bool settling)
{
    if (settling == m_settling)
        return;
    m_settling = settling;
    emit settlingChanged();
}

// The two optionals carry different answers: an empty outer one means the table could not be read,
// an empty inner one means it was read and has no open bill. Callers must test the outer one
// first, since only a successful read says anything about the change they sent.
QCoro::Task<std::optional<std::optional<Bill>>> BillHolder::settle()
{
    QPointer<BillHolder> self(this);
    QPointer<BillRepository> repository = m_repository;
    if (!repository)
        co_return std::nullopt;
    // Copied before the request, since setBill() below replaces m_bill and the vanished bill's id
    // would be lost.
    const std::optional<Bill> remembered = m_bill;
    setSettling(true);
    auto task = repository->fetchOpenBill(m_tableId);
    ApiResult<std::optional<Bill>> result = co_await std::move(task);
    if (!self)
        co_return std::nullopt;
    setSettling(false);
    // A failed reload keeps what is shown; the next change then meets the service's refusal.
    if (result.isErr())
        co_return std::nullopt;
    setBill(result.value());
    if (remembered && !m_bill)
        billVanished(remembered->id());
    co_return std::optional<std::optional<Bill>>(result.value());
}

namespace {
QSet<QString> adjustmentIds(const Bill &bill)
{
    QSet<QString> out;
    for (const Adjustment &a : bill.adjustments())
        out.insert(a.id());
    return out;
}

// A new adjustment on the bill (on the item, when one is named).
bool gainedAdjustment(const Bill &before, const std::optional<Bill> &after, const std::optional<QString> &itemId)
{
    // Another bill on the table, or none, says nothing about whether the change reached the first
    // one.
    if (!after || after->id() != before.id())
        return false;
    const QSet<QString> known = adjustmentIds(before);
    // With a1 on the bill before and a1 and a2 after, a2 is the new one. It counts if no item was
    // named or if it belongs to the named item.
    for (const Adjustment &a : after->adjustments())
        if (!known.contains(a.id()) && (!itemId || a.itemId() == itemId))
            return true;
    return false;
}
} // namespace

// Returns nothing when the bill is closed, including when the reply was an error but a later read
// shows that the close went through. Otherwise it returns the error of the close itself, not that
// of the reads made to check it.
QCoro::Task<std::optional<ApiError>> BillHolder::closeOpenBill(QList<Payment> payments, std::optional<AdjustReason> acceptShort,
                                                                 std::optional<QString> overpay)
{
    if (!m_bill)
        co_return ApiError::unknownError(u"no bill"_s);
    QPointer<BillHolder> self(this);
    QPointer<BillRepository> repository = m_repository;
    if (!repository)
        co_return ApiError::unknownError(u"no bill"_s);
    // A copy, because events and reloads can replace or clear m_bill during the waits below, and
    // the later checks must refer to the bill that was sent.
    const Bill held = *m_bill;
    auto task = repository->closeBill(held.id(), std::move(payments), std::move(acceptShort), std::move(overpay));
    ApiResult<std::optional<Bill>> result = co_await std::move(task);
    if (result.isErr()) {
        // A clear refusal ends here. Only an error that leaves the outcome open is worth the extra
        // reads, and those need the holder.
        if (!self || !outcomeUnknown(result.error()))
            co_return result.error();
        auto settling = settle();
        const std::optional<std::optional<Bill>> reloaded = co_await std::move(settling);
        // The close stays unproven if the table could not be read or still shows the same bill; an
        // empty table or a bill with another id leads on to the read by id.
        if (!self || !reloaded || (reloaded->has_value() && (*reloaded)->id() == held.id()))
            co_return result.error();
        // The table's bill is no longer the one sent: read it by id, so only a bill the
        // service closed reads as closed (a close the reply of which was lost).
        if (!repository)
            co_return result.error();
        auto fetch = repository->fetchSession(held.id());
        const ApiResult<Bill> again = co_await std::move(fetch);
        if (!again.isOk() || again.value().status() == BillStatus::open)
            co_return result.error();
    }
    // Reached by a normal success and by a close confirmed afterwards. If the holder is gone, the
    // close still counts and only the local update is skipped.
    if (self) {
        // The table's bill is closed; the closed bill the reply carries is not kept here.
        setBill(std::nullopt);
        if (m_tablesStale)
            m_tablesStale(held.branchId());
    }
    co_return std::nullopt;
}

// Shared path of the changes whose reply is the updated bill. `mutation` sends the request, and
// `applied` compares the bill held before with the reloaded one to decide whether a change with an
// unknown outcome took effect. Without an `applied` test such a change is reported as failed.
QCoro::Task<std::optional<ApiError>> BillHolder::runBillMutation(Mutation mutation, Applied applied)
{
    if (!m_bill || !m_repository)
        co_return ApiError::unknownError(u"no bill"_s);
    QPointer<BillHolder> self(this);
    const Bill held = *m_bill;
    auto task = mutation(m_repository.data(), held);
    ApiResult<Bill> result = co_await std::move(task);
    if (result.isErr()) {
        if (self && outcomeUnknown(result.error())) {
            auto settling = settle();
            const std::optional<std::optional<Bill>> reloaded = co_await std::move(settling);
            // No separate check of the holder is needed, because settle() returns an empty outer
            // optional when it is gone. The bill is not set again either, as settle() has already
            // stored the reloaded one.
            if (reloaded && applied && applied(held, *reloaded))
                co_return std::nullopt;
        }
        co_return result.error();
    }
    if (self)
        setBill(result.value());
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiError>> BillHolder::applyDiscount(AdjustReason reason, QString kind, qint64 value,
                                                                 std::optional<QString> itemId)
{
    // The arguments are captured by value, so both functions stay valid across the waits in
    // runBillMutation().
    auto send = [reason, kind, value, itemId](BillRepository *r, const Bill &held) {
        return r->addDiscount(held.id(), reason, kind, value, itemId);
    };
    auto applied = [itemId](const Bill &before, const std::optional<Bill> &after) { return gainedAdjustment(before, after, itemId); };
    auto task = runBillMutation(std::move(send), std::move(applied));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<ApiError>> BillHolder::applyComp(QString itemId, AdjustReason reason)
{
    // The item id is enough for this request, so the held bill is not used for sending; it still
    // serves as the "before" side of the comparison.
    auto send = [itemId, reason](BillRepository *r, const Bill &) { return r->compItem(itemId, reason); };
    auto applied = [itemId](const Bill &before, const std::optional<Bill> &after) {
        return gainedAdjustment(before, after, std::optional<QString>(itemId));
    };
    auto task = runBillMutation(std::move(send), std::move(applied));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<ApiError>> BillHolder::removeAdjustment(QString adjustmentId)
{
    auto send = [adjustmentId](BillRepository *r, const Bill &) { return r->removeAdjustment(adjustmentId); };
    auto applied = [adjustmentId](const Bill &before, const std::optional<Bill> &after) {
        // The bill must still be the same one: an adjustment missing from a different bill would
        // not prove that it was removed.
        return after && after->id() == before.id() && !adjustmentIds(*after).contains(adjustmentId);
    };
    auto task = runBillMutation(std::move(send), std::move(applied));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<ApiError>> BillHolder::setServiceWaived(bool waived)
{
    auto send = [waived](BillRepository *r, const Bill &held) { return r->setServiceCharge(held.id(), waived); };
    auto applied = [waived](const Bill &before, const std::optional<Bill> &after) {
        // Compares with the wanted state rather than looking for a change, so a bill that already
        // had this setting also passes.
        return after && after->id() == before.id() && after->serviceWaived() == waived;
    };
    auto task = runBillMutation(std::move(send), std::move(applied));
    co_return co_await std::move(task);
}

// Does not go through runBillMutation(), since it can be sent without a held bill and its check
// compares quantities. Without `quantity` the whole item is cancelled.
QCoro::Task<std::optional<ApiError>> BillHolder::applyCancel(QString itemId, QString reason, std::optional<qint64> quantity)
{
    QPointer<BillHolder> self(this);
    QPointer<BillRepository> repository = m_repository;
    if (!repository)
        co_return ApiError::unknownError(u"no bill"_s);
    auto quantityOf = [itemId](const std::optional<Bill> &bill) -> std::optional<qint64> {
        // A cancelled item counts as 0 whatever quantity it carries, while an item that is not on
        // the bill gives no value at all, so the two are not confused.
        if (bill)
            for (const BillItem &item : bill->items())
                if (item.id() == itemId)
                    return item.cancelled() ? 0 : item.quantity();
        return std::nullopt;
    };
    // Taken before the request. If the item is not on the held bill there is nothing to compare
    // with, and an unknown outcome is returned as the error.
    const std::optional<qint64> before = quantityOf(m_bill);
    auto task = repository->cancelItem(itemId, reason, quantity);
    ApiResult<Bill> result = co_await std::move(task);
    if (result.isErr()) {
        if (self && outcomeUnknown(result.error())) {
            auto settling = settle();
            const std::optional<std::optional<Bill>> reloaded = co_await std::move(settling);
            // Applied when the item lost the quantity sent (all of it without one).
            if (reloaded && before) {
                const std::optional<qint64> after = quantityOf(*reloaded);
                // With 3 before and 2 cancelled, 1 must be left; cancelling 5 of 3 is held at 0.
                // The item must also have fewer than before, so one already at 0 does not pass as
                // newly cancelled.
                const qint64 expected = quantity ? std::max<qint64>(0, *before - *quantity) : 0;
                if (after && *after == expected && *after < *before)
                    co_return std::nullopt;
            }
        }
        co_return result.error();
    }
    if (self)
        setBill(result.value());
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiError>> BillHolder::markItemServed(QStringList itemIds)
{
    QPointer<BillHolder> self(this);
    QPointer<KitchenRepository> kitchen = m_kitchen;
    if (!kitchen)
        co_return ApiError::unknownError(u"no kitchen repository"_s);
    auto task = kitchen->sendPrepStatus(itemIds, PrepStatus::served);
    ApiResult<void> result = co_await std::move(task);
    if (result.isErr())
        co_return result.error();
    // The service has already accepted the status, so a holder that is gone by now still means
    // success.
    if (!self)
        co_return std::nullopt;
    refreshBill();
    // Served from the closed bill's panel: that bill is read again too, so its pill goes.
    LastClosedBillHolder *last = lastClosed();
    QPointer<BillRepository> repository = m_repository;
    if (last && last->bill() && repository) {
        // The last closed holder is a separate object and can disappear during the fetch, so it
        // has its own guard.
        QPointer<LastClosedBillHolder> guard(last);
        auto fetch = repository->fetchSession(last->bill()->id());
        ApiResult<Bill> again = co_await std::move(fetch);
        // A failed read, or a bill that is open again, leaves the shown one alone; the call still
        // succeeds, because the status itself was sent.
        if (guard && again.isOk() && again.value().status() != BillStatus::open)
            guard->setBill(again.value());
    }
    co_return std::nullopt;
}

// Any error is returned as it came, with no settle() to check an unknown outcome, and neither
// holder changes.
QCoro::Task<std::optional<ApiError>> BillHolder::reopenTableBill(QString billId, QString reason)
{
    QPointer<BillHolder> self(this);
    QPointer<BillRepository> repository = m_repository;
    if (!repository)
        co_return ApiError::unknownError(u"no bill"_s);
    auto task = repository->requestReopenBill(billId, reason);
    ApiResult<Bill> result = co_await std::move(task);
    if (result.isErr())
        co_return result.error();
    if (self) {
        // The reopened bill becomes the table's open one, so it is taken out of the last closed
        // place before it is set here; otherwise it would show in both.
        if (LastClosedBillHolder *last = lastClosed())
            last->setBill(std::nullopt);
        setBill(result.value());
        // The branch comes from the returned bill, as this holder may have had no bill before the
        // reopening.
        if (m_tablesStale)
            m_tablesStale(result.value().branchId());
    }
    co_return std::nullopt;
}

} // namespace pelvo
