#pragma once

#include "holders/stateholder.h"
#include "kitchentickets.h"
#include "records/kitchen.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace pelvo {

class KitchenStationHolder;
class MuteFlagHolder;
class OneShotTimer;
class RealtimeFeed;
class RealtimeSubscription;

// The kitchen board of one branch: its open tickets for the chosen station. It loads again from
// nothing when the station changes, reloads quietly 250 ms after a burst of order events of its
// branch (with the new-order chime when the burst ended with "order.created") and on every change
// of the channel's status. Status changes show at once and are put back when refused.
class KitchenTicketsHolder : public AsyncHolder<QList<KitchenTicket>>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")

public:
    using Fetch = std::function<QCoro::Task<ApiResult<QList<KitchenTicket>>>(QString, std::optional<Station>)>;
    using Send = std::function<QCoro::Task<ApiResult<void>>(QStringList, PrepStatus)>;

    struct Deps {
        Fetch fetch;
        Send send;
        QPointer<KitchenStationHolder> station;
        QPointer<MuteFlagHolder> mute;
        QPointer<RealtimeFeed> feed;
        // Plays the new-order chime; never fails.
        std::function<void()> chime;
    };

    static constexpr int kDebounceMs = 250;

    // No branch: an empty board and no request. Loads at once.
    KitchenTicketsHolder(std::optional<QString> branchId, Deps deps, QObject *parent = nullptr);
    ~KitchenTicketsHolder() override;

    const std::optional<QString> &branchId() const { return m_branchId; }
    QList<KitchenTicket> tickets() const { return data().value_or(QList<KitchenTicket>{}); }
    RealtimeSubscription *subscription() const { return m_subscription; }
    // Tests hand in a debounce timer they fire by hand.
    void setDebounceTimer(std::unique_ptr<OneShotTimer> timer);

    // A quiet reload: the board never shows loading and keeps its list when the load fails. With
    // `chime`, a new order on the board plays the chime unless the kitchen is muted.
    QCoro::Task<void> refreshKitchenTickets(bool chime = false);
    // Shown at once, then sent; a refusal puts the change back (unless a reload or a later choice
    // came first) and returns the error. An item whose change is still on its way waits for it: its
    // latest choice is sent next.
    QCoro::Task<std::optional<ApiError>> setPrepStatus(QStringList itemIds, PrepStatus status);

public slots:
    // The screen's pull to refresh.
    void refresh();

signals:
    // Every refused change, its own or one that waited for another.
    void prepStatusFailed(const pelvo::ApiError &error);

protected:
    QCoro::Task<ApiResult<QList<KitchenTicket>>> load() override;

private:
    struct Change {
        QString id;
        PrepPrevious previous;
        bool known = false; // the item was on the board when chosen
        quint64 serial = 0;
    };
    QCoro::Task<std::optional<ApiError>> send(QList<Change> changes, PrepStatus status);
    void sendQueued(const QStringList &ids);
    void setBoard(QList<KitchenTicket> board, bool fromServer);
    std::optional<Station> station() const;

    std::optional<QString> m_branchId;
    Deps m_deps;
    RealtimeSubscription *m_subscription = nullptr;
    // Raised by every list that came from the service, so a refused change knows a reload won.
    quint64 m_serverSerial = 0;
    bool m_ownChange = false;
    QSet<QString> m_inFlight;
    struct Queued {
        PrepStatus status;
        Change change;
    };
    QHash<QString, Queued> m_queued;
};

} // namespace pelvo
