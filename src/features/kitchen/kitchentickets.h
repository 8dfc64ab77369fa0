#pragma once

#include "records/kitchen.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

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
