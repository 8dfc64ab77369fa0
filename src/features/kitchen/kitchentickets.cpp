/*
 * Computes changed boards and values about tickets without keeping any state; the input stays as
 * it was. A status change uses three functions in order: prepPreviousOf records where the items
 * stand, withPrepStatus makes the changed board, and rolledBackPrepStatus undoes a refused change
 * from that record. The rest derive what the screen asks for, such as a ticket's age, the items an
 * action covers and what a tap or an undo sets.
 */
#include "kitchentickets.h"

#include <algorithm>
#include <cmath>

namespace pelvo {

QList<KitchenTicket> withPrepStatus(const QList<KitchenTicket> &board, const QSet<QString> &ids, PrepStatus status)
{
    QList<KitchenTicket> out;
    out.reserve(board.size());
    for (const KitchenTicket &ticket : board) {
        QList<KitchenTicketItem> items;
        items.reserve(ticket.items().size());
        for (const KitchenTicketItem &item : ticket.items()) {
            if (!ids.contains(item.id()))
                items.append(item);
            else if (status != PrepStatus::served)
                items.append(item.withPrepStatus(status));
        }
        // A ticket whose last item was served, or that came in with none, is dropped here.
        if (!items.isEmpty())
            out.append(ticket.withItems(std::move(items)));
    }
    return out;
}

// Ids that are not on the board get no entry, so callers must test for the key. The indexes count
// from the board as it is now, so this must run before the change is applied.
QHash<QString, PrepPrevious> prepPreviousOf(const QList<KitchenTicket> &board, const QStringList &ids)
{
    QHash<QString, PrepPrevious> out;
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    for (int t = 0; t < board.size(); ++t) {
        const QList<KitchenTicketItem> &items = board[t].items();
        for (int i = 0; i < items.size(); ++i)
            if (wanted.contains(items[i].id()))
                out.insert(items[i].id(), {board[t], t, items[i], i});
    }
    return out;
}

namespace {
struct Place {
    int ticket = -1;
    int item = -1;
};
Place find(const QList<KitchenTicket> &board, const QString &id)
{
    for (int t = 0; t < board.size(); ++t)
        for (int i = 0; i < board[t].items().size(); ++i)
            if (board[t].items()[i].id() == id)
                return {t, i};
    return {};
}
int ticketOf(const QList<KitchenTicket> &board, const QString &orderId)
{
    for (int t = 0; t < board.size(); ++t)
        if (board[t].orderId() == orderId)
            return t;
    return -1;
}
} // namespace

QList<KitchenTicket> rolledBackPrepStatus(const QList<KitchenTicket> &board, const QHash<QString, PrepPrevious> &previous,
                                          PrepStatus status)
{
    QList<KitchenTicket> out = board;
    // In board order, so a ticket that comes back gets its items in their old order.
    QList<PrepPrevious> ordered = previous.values();
    // Hash order is arbitrary, and the inserts below count on lower indexes going first. With
    // items A, B, C and A and C served, the board shows B: A goes in at min(0, 1) = 0, then C at
    // min(2, 2) = 2, which gives A, B, C again.
    std::sort(ordered.begin(), ordered.end(), [](const PrepPrevious &a, const PrepPrevious &b) {
        return a.ticketIndex != b.ticketIndex ? a.ticketIndex < b.ticketIndex : a.itemIndex < b.itemIndex;
    });
    for (const PrepPrevious &p : std::as_const(ordered)) {
        const Place at = find(out, p.item.id());
        if (status == PrepStatus::served) {
            // Already back on the board, for instance through a reload; inserting it again would
            // show it twice.
            if (at.ticket >= 0)
                continue;
            const int t = ticketOf(out, p.ticket.orderId());
            if (t < 0) {
                // The ticket comes back with this one item, not with all of p.ticket's, as the
                // others may have left for another reason. Later items of the same order then find
                // it through ticketOf. The min keeps the index valid when the board has shrunk.
                out.insert(std::min(p.ticketIndex, int(out.size())), p.ticket.withItems({p.item}));
            } else {
                QList<KitchenTicketItem> items = out[t].items();
                items.insert(std::min(p.itemIndex, int(items.size())), p.item);
                out[t] = out[t].withItems(std::move(items));
            }
            continue;
        }
        if (at.ticket < 0 || out[at.ticket].items()[at.item].prepStatus() != status)
            continue;
        QList<KitchenTicketItem> items = out[at.ticket].items();
        items[at.item] = p.item;
        out[at.ticket] = out[at.ticket].withItems(std::move(items));
    }
    return out;
}

} // namespace pelvo

namespace pelvo {

int minutesOpen(const QDateTime &createdAt, const QDateTime &now)
{
    if (!createdAt.isValid() || !now.isValid())
        return 0;
    // Division truncates, so 119 seconds are 1 minute; a creation time ahead of now becomes 0 by
    // the clamp.
    const qint64 minutes = createdAt.secsTo(now) / 60;
    return int(std::clamp<qint64>(minutes, 0, 999));
}

QString urgencyColour(int minutes)
{
    if (minutes < 10)
        return QStringLiteral("#2FB67C");
    if (minutes < 20)
        return QStringLiteral("#F2A93B");
    return QStringLiteral("#E5484D");
}

bool allReady(const KitchenTicket &ticket)
{
    // Stays false for a ticket that is empty or fully cancelled, which is therefore not ready.
    bool any = false;
    for (const KitchenTicketItem &i : ticket.items()) {
        if (i.cancelled())
            continue;
        if (i.prepStatus() != PrepStatus::ready)
            return false;
        any = true;
    }
    return any;
}

QStringList itemsToStart(const KitchenTicket &ticket)
{
    QStringList out;
    for (const KitchenTicketItem &i : ticket.items())
        if (!i.cancelled() && i.prepStatus() == PrepStatus::queued)
            out << i.id();
    return out;
}

QStringList itemsNotReady(const KitchenTicket &ticket)
{
    QStringList out;
    for (const KitchenTicketItem &i : ticket.items())
        if (!i.cancelled() && i.prepStatus() != PrepStatus::ready)
            out << i.id();
    return out;
}

QStringList allItemIds(const KitchenTicket &ticket)
{
    QStringList out;
    for (const KitchenTicketItem &i : ticket.items())
        out << i.id();
    return out;
}

std::optional<PrepStatus> advanceOf(const KitchenTicketItem &item)
{
    // Served takes the item off the board in withPrepStatus, so a tap clears a cancelled item
    // whatever its status.
    if (item.cancelled())
        return PrepStatus::served;
    switch (item.prepStatus()) {
    case PrepStatus::queued:
        return PrepStatus::preparing;
    case PrepStatus::preparing:
        return PrepStatus::ready;
    case PrepStatus::ready:
        return std::nullopt;
    case PrepStatus::served:
        return PrepStatus::served;
    }
    return std::nullopt;
}

std::optional<PrepStatus> undoOf(const KitchenTicketItem &item)
{
    if (item.cancelled())
        return std::nullopt;
    switch (item.prepStatus()) {
    case PrepStatus::queued:
        return std::nullopt;
    case PrepStatus::preparing:
        return PrepStatus::queued;
    case PrepStatus::ready:
        return PrepStatus::preparing;
    case PrepStatus::served:
        return PrepStatus::served;
    }
    return std::nullopt;
}

int kitchenColumns(double width)
{
    // A width of 652 gives 664 / 332 = 2 columns, 651 still 1. Below 320 the floor is 0 and the
    // clamp makes it 1.
    const int n = int(std::floor((width + 12) / 332));
    return std::clamp(n, 1, 12);
}

} // namespace pelvo
