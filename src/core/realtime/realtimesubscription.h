#pragma once

#include "records/enums.h"

#include "realtime/oneshottimer.h"
#include "realtime/realtimeevent.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace pelvo {

class RealtimeFeed;

// How a state holder hears the realtime channel: the events it cares about, filtered by branch and
// table and settled by one debounce timer, and the channel's status changes. Events only tell a
// holder to reload; it merges nothing from them.
class RealtimeSubscription : public QObject
{
    Q_OBJECT

public:
    struct Options {
        QSet<QString> types;             // empty: every type
        std::optional<QString> branchId; // events of this branch or of none
        std::optional<QString> tableId;  // events whose data names this table
        int debounceMs = 0;              // 0: at once, for every passing event
    };

    RealtimeSubscription(RealtimeFeed *feed, Options options, QObject *parent = nullptr);
    ~RealtimeSubscription() override;

    // Tests hand in a timer they fire by hand.
    void setDebounceTimer(std::unique_ptr<OneShotTimer> timer);

    // A change of key cancels the pending reload for the old one.
    void setBranchId(const std::optional<QString> &branchId);
    void setTableId(const std::optional<QString> &tableId);
    std::optional<QString> branchId() const { return m_options.branchId; }
    std::optional<QString> tableId() const { return m_options.tableId; }

    [[nodiscard]] bool matches(const RealtimeEvent &event) const;
    [[nodiscard]] bool isPending() const { return m_timer && m_timer->isActive(); }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // Stops the timer and lets go of the feed; nothing is emitted afterwards.
    void dispose();

signals:
    // After the burst has settled, with its last event.
    void triggered(const pelvo::RealtimeEvent &last);
    // Every change of the channel's status but the first one seen, which says nothing about a gap.
    void statusChanged(pelvo::RealtimeStatusEnum::Value previous, pelvo::RealtimeStatusEnum::Value next);
    // The channel is connected again after a status that was not connected: events of the gap
    // are lost, so the holder reloads.
    void resync();

private:
    void onEvent(const RealtimeEvent &event);
    void onStatus(RealtimeStatus status);
    void fire();
    void cancelPending();

    QPointer<RealtimeFeed> m_feed;
    Options m_options;
    std::unique_ptr<OneShotTimer> m_timer;
    std::optional<RealtimeEvent> m_last;
    std::optional<RealtimeStatus> m_status;
    bool m_lostSinceConnected = false;
    bool m_disposed = false;
};

} // namespace pelvo
