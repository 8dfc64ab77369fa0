#pragma once

#include "sandboxstate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace sandbox {

// The money of one bill, recomputed from its stored items and adjustments.
struct BillFigures {
    qint64 subtotal = 0;
    qint64 compTotal = 0;
    qint64 discountTotal = 0;
    qint64 serviceCharge = 0;
    int serviceChargePct = 0;
    qint64 total = 0;
    int itemCount = 0; // Σ quantity of the live items
};

BillFigures billFigures(const QJsonObject &session);

// Round half away from zero, for amounts in minor units.
qint64 roundHalfAway(double value);

// The Bill as the service sends it.
QJsonObject billJson(SandboxState &state, const QJsonObject &session);
// The short summary on a table: id, total, item count, opened at.
QJsonObject openBillSummary(const QJsonObject &session);
// Whether the product may be ordered at the branch: active, and not marked unavailable there.
bool orderable(SandboxState &state, const QJsonObject &product, const QString &branchId);
// The product's price at the branch: its override there, else its own price.
qint64 branchPriceOf(SandboxState &state, const QJsonObject &product, const QString &branchId);
// The new bill items of one order, one per line, priced for the branch and stamped `now`. The lines
// are checked by the caller.
QJsonArray orderItems(SandboxState &state, const QString &branchId, const QString &waiterId, const QJsonArray &lines,
                      const QString &now, const QString &orderId);
// Adds the items to the table's open session, opening one when it has none; `opened` tells which.
QJsonObject addToOpenSession(SandboxState &state, const QJsonObject &table, const QString &waiterId,
                             const QJsonArray &items, const QString &now, bool *opened);

// The table's open session, if it has one.
std::optional<QJsonObject> openSessionOf(SandboxState &state, const QString &tableId);

// The session holding the item, and the item's place in its list.
struct ItemPlace {
    QJsonObject session;
    qsizetype index = -1;
};
std::optional<ItemPlace> findItem(SandboxState &state, const QString &itemId);
// The session holding the adjustment, and the adjustment's place in its list.
std::optional<ItemPlace> findAdjustment(SandboxState &state, const QString &adjustmentId);

// Brings every stored comp and discount amount in line with the items: comps take their line,
// item discounts follow in creation order capped at their line, then bill discounts on what is
// left, each capped at what remains of that base. Percent discounts follow their base.
void recomputeAdjustments(QJsonObject &session);

// Cancels `quantity` of the item at `index` (all of it without one): a part becomes its own
// cancelled line; a whole cancel takes the item's comp and discounts with it.
void cancelItemQuantity(SandboxState &state, QJsonObject &session, qsizetype index, std::optional<qint64> quantity,
                        const QString &reason);

// Reopens a closed session: each payment not yet reversed gets its reversal, write-offs, tip and
// change go, and the uncollected receivables of its close are deleted.
void reopenSession(SandboxState &state, QJsonObject &session);

} // namespace sandbox
