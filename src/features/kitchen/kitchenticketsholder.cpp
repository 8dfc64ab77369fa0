/*
 * Keeps one branch's kitchen board current from three sides: full loads through load(), quiet
 * reloads after realtime events, and the user's own status changes. setBoard tells own changes
 * from fetched lists, so that m_serverSerial counts only the latter. A status change is shown
 * first, then sent by send(); while an item is in flight its next choice waits in m_queued, and
 * sendQueued sends it when the reply is in. Coroutines that use the holder after waiting test a
 * QPointer first, since it can be destroyed meanwhile.
 */
#include "kitchenticketsholder.h"

#include "forms/formbase.h"

#include "kitchenstationholder.h"
#include "providers/muteflagholder.h"
#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKitchen, "pelvo.kitchen")

namespace pelvo {

namespace {
const QString kOrderCreated = QStringLiteral("order.created");
}

KitchenTicketsHolder::KitchenTicketsHolder(std::optional<QString> branchId, Deps deps, QObject *parent)
    : AsyncHolder(parent)
    , m_branchId(branchId && !branchId->isEmpty() ? branchId : std::nullopt)
    , m_deps(std::move(deps))
{
    // setBoard raises m_ownChange around own changes; every other change of the data counts as a
    // list from the service.
    connect(this, &StateHolder::dataChanged, this, [this] {
        if (!m_ownChange)
            ++m_serverSerial;
    });
    if (m_deps.station)
        connect(m_deps.station, &KitchenStationHolder::stationChanged, this, [this] { restart(); });
    if (m_deps.feed && m_branchId) {
        m_subscription = new RealtimeSubscription(
            m_deps.feed,
            {{kOrderCreated, QStringLiteral("order_item.cancelled"), QStringLiteral("order_item.prep_changed")}, m_branchId,
             std::nullopt, kDebounceMs},
            this);
        connect(m_subscription, &RealtimeSubscription::triggered, this,
                [this](const RealtimeEvent &last) { refreshKitchenTickets(last.type == kOrderCreated); });
        connect(m_subscription, &RealtimeSubscription::statusChanged, this, [this] { refreshKitchenTickets(false); });
    }
    invalidate();
}

KitchenTicketsHolder::~KitchenTicketsHolder()
{
    if (m_subscription)
        m_subscription->dispose();
}

void KitchenTicketsHolder::setDebounceTimer(std::unique_ptr<OneShotTimer> timer)
{
    if (m_subscription)
        m_subscription->setDebounceTimer(std::move(timer));
}

std::optional<Station> KitchenTicketsHolder::station() const
{
    return m_deps.station ? m_deps.station->station() : std::nullopt;
}

QCoro::Task<ApiResult<QList<KitchenTicket>>> KitchenTicketsHolder::load()
{
    // The lambda captures nothing, so its coroutine needs nothing from the temporary closure,
    // which is gone when this returns.
    if (!m_branchId || !m_deps.fetch)
        return []() -> QCoro::Task<ApiResult<QList<KitchenTicket>>> { co_return ApiResult<QList<KitchenTicket>>::ok({}); }();
    return m_deps.fetch(*m_branchId, station());
}

void KitchenTicketsHolder::setBoard(QList<KitchenTicket> board, bool fromServer)
{
    // Must cover the whole of replaceData: the flag is read by the dataChanged handler while that
    // call runs.
    m_ownChange = !fromServer;
    replaceData(std::move(board));
    m_ownChange = false;
}

void KitchenTicketsHolder::refresh()
{
    refreshKitchenTickets(false);
}

QCoro::Task<void> KitchenTicketsHolder::refreshKitchenTickets(bool chime)
{
    if (!m_branchId || !m_deps.fetch)
        co_return;
    // Without a list there is nothing to keep quiet for: a failed board loads again as it first did.
    if (!hasData()) {
        if (!isLoading())
            reload();
        co_return;
    }
    QPointer<KitchenTicketsHolder> self(this);
    const quint64 generation = this->generation();
    // The orders shown before the request; an order missing here is new and may chime.
    QSet<QString> known;
    for (const KitchenTicket &t : tickets())
        known.insert(t.orderId());
    // A copy in the coroutine frame keeps the function object alive while waiting, even when the
    // holder and m_deps go.
    auto fetch = m_deps.fetch;
    auto task = fetch(*m_branchId, station());
    ApiResult<QList<KitchenTicket>> result = co_await std::move(task);
    // A restart (another station) or a newer first load makes this answer stale.
    if (!self || !isCurrent(generation) || !hasData())
        co_return;
    if (result.isErr()) {
        qCDebug(lcKitchen) << "quiet refresh failed, keeping the board";
        co_return;
    }
    QList<KitchenTicket> board = std::move(result.value());
    const bool brings = std::any_of(board.cbegin(), board.cend(),
                                    [&](const KitchenTicket &t) { return !known.contains(t.orderId()); });
    setBoard(std::move(board), true);
    if (chime && brings && !(m_deps.mute && m_deps.mute->muted()) && m_deps.chime)
        m_deps.chime();
}

QCoro::Task<std::optional<ApiError>> KitchenTicketsHolder::setPrepStatus(QStringList itemIds, PrepStatus status)
{
    if (itemIds.isEmpty())
        co_return std::nullopt;
    // Read before setBoard below, which takes served items off the board and overwrites the other
    // statuses.
    const QHash<QString, PrepPrevious> previous = prepPreviousOf(tickets(), itemIds);
    if (hasData())
        setBoard(withPrepStatus(*data(), QSet<QString>(itemIds.cbegin(), itemIds.cend()), status), false);

    QList<Change> now;
    for (const QString &id : std::as_const(itemIds)) {
        // setBoard above did not raise the serial, so a later difference from it means a service
        // list arrived since.
        Change change{id, previous.value(id), previous.contains(id), m_serverSerial};
        if (m_inFlight.contains(id))
            m_queued.insert(id, {status, std::move(change)}); // the last choice wins
        else
            now.append(std::move(change));
    }
    // Everything waits behind a change in flight; a later refusal is then reported only through
    // prepStatusFailed.
    if (now.isEmpty())
        co_return std::nullopt;
    auto task = send(std::move(now), status);
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<ApiError>> KitchenTicketsHolder::send(QList<Change> changes, PrepStatus status)
{
    QPointer<KitchenTicketsHolder> self(this);
    QStringList ids;
    // Marked before the first wait, so a second setPrepStatus for the same item queues instead of
    // overtaking this one.
    for (const Change &c : std::as_const(changes)) {
        ids.append(c.id);
        m_inFlight.insert(c.id);
        m_queued.remove(c.id);
    }
    auto sendCall = m_deps.send;
    auto task = sendCall(ids, status);
    // A change whose reply was lost counts as made when the reloaded board shows it.
    auto fetch = m_deps.fetch;
    const std::optional<QString> branchId = m_branchId;
    const std::optional<Station> chosen = station();
    auto settle = [fetch, branchId, chosen, ids, status]() -> QCoro::Task<Settled> {
        if (!branchId || !fetch)
            co_return Settled::Unclear;
        auto reload = fetch(*branchId, chosen);
        const ApiResult<QList<KitchenTicket>> board = co_await std::move(reload);
        if (board.isErr())
            co_return Settled::Unclear;
        // One item with another status settles it as not done. With 3 ids of which 2 are shown
        // with the status, 2 != 3 gives unclear.
        int shown = 0;
        for (const KitchenTicket &ticket : board.value())
            for (const KitchenTicketItem &item : ticket.items())
                if (ids.contains(item.id())) {
                    if (item.prepStatus() != status)
                        co_return Settled::NotDone;
                    ++shown;
                }
        // Items that left the board tell nothing.
        co_return shown == ids.size() ? Settled::Done : Settled::Unclear;
    };
    auto settled = FormBase::settleWrite(std::move(task), QString(), std::move(settle), {}, nullptr);
    const FormBase::Result<void> result = co_await std::move(settled);
    if (!self)
        co_return result.done() ? std::nullopt : result.error;
    // Cleared before sendQueued, which marks the ids again for their next request.
    for (const QString &id : std::as_const(ids))
        m_inFlight.remove(id);

    std::optional<ApiError> error;
    if (!result.done()) {
        error = result.error.value_or(ApiError::unknownError(QStringLiteral("unclear")));
        QHash<QString, PrepPrevious> putBack;
        // Put back only what was on the board and has seen neither a service list nor a newer
        // choice since.
        for (const Change &c : std::as_const(changes))
            if (c.known && c.serial == m_serverSerial && !m_queued.contains(c.id))
                putBack.insert(c.id, c.previous);
        if (!putBack.isEmpty() && hasData())
            setBoard(rolledBackPrepStatus(*data(), putBack, status), false);
        emit prepStatusFailed(*error);
    }
    sendQueued(ids);
    // The reload brings the service's state also for items that were not put back.
    if (error) {
        auto refreshTask = refreshKitchenTickets(false);
        co_await std::move(refreshTask);
    }
    co_return error;
}

void KitchenTicketsHolder::sendQueued(const QStringList &ids)
{
    // Grouping is finished before the first send(), since send() removes the ids from m_queued.
    // With a to ready, b to preparing and c to ready there are two requests: a and c, then b.
    QHash<int, QList<Change>> byStatus;
    QList<int> order;
    for (const QString &id : ids) {
        const auto it = m_queued.constFind(id);
        if (it == m_queued.constEnd())
            continue;
        const int key = int(it->status);
        if (!byStatus.contains(key))
            order.append(key);
        byStatus[key].append(it->change);
    }
    // The returned tasks are dropped: QCoro tasks start at once and run on without being awaited,
    // and a failure is reported by prepStatusFailed.
    for (int key : std::as_const(order))
        send(byStatus.value(key), PrepStatus(key));
}

} // namespace pelvo
