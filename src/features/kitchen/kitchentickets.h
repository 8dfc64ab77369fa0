#pragma once

#include "records/kitchen.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace pelvo {

// An item's place on the board before a status change, so a refused change can be put back.
struct PrepPrevious {
    KitchenTicket ticket; // as it was, all its items
    int ticketIndex = 0;
    KitchenTicketItem item;
    int itemIndex = 0;
};

// The board with the items of `ids` set to `status`: served items leave, the others keep every field
// but the status. A ticket left without items leaves too.
[[nodiscard]] QList<KitchenTicket> withPrepStatus(const QList<KitchenTicket> &board, const QSet<QString> &ids,
                                                  PrepStatus status);

// Where each of `ids` stands on the board now.
[[nodiscard]] QHash<QString, PrepPrevious> prepPreviousOf(const QList<KitchenTicket> &board, const QStringList &ids);

// Puts back the items a refused change set to `status`, each only while the board still shows what
// the change made of it (the status, or for served its absence): a later choice for the same item stays.
[[nodiscard]] QList<KitchenTicket> rolledBackPrepStatus(const QList<KitchenTicket> &board,
                                                        const QHash<QString, PrepPrevious> &previous,
                                                        PrepStatus status);

} // namespace pelvo

namespace pelvo {

// Whole minutes from `createdAt` to `now`, truncated, within 0..999.
[[nodiscard]] int minutesOpen(const QDateTime &createdAt, const QDateTime &now);
// Green below 10 minutes, amber up to 19, red from 20.
[[nodiscard]] QString urgencyColour(int minutes);
// At least one live item, and every live item ready.
[[nodiscard]] bool allReady(const KitchenTicket &ticket);
// Live items still queued.
[[nodiscard]] QStringList itemsToStart(const KitchenTicket &ticket);
// Live items that are not ready yet.
[[nodiscard]] QStringList itemsNotReady(const KitchenTicket &ticket);
// Every item of the ticket, cancelled ones included.
[[nodiscard]] QStringList allItemIds(const KitchenTicket &ticket);
// What a tap on the item sets, or none when a tap does nothing.
[[nodiscard]] std::optional<PrepStatus> advanceOf(const KitchenTicketItem &item);
// What undo sets, or none when undo is not offered.
[[nodiscard]] std::optional<PrepStatus> undoOf(const KitchenTicketItem &item);
// The board's columns for an available width: floor((w + 12) / 332), within 1..12.
[[nodiscard]] int kitchenColumns(double width);

} // namespace pelvo
