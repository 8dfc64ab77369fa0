#pragma once

#include "sandboxstate.h"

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
// The table's open session, if it has one.
std::optional<QJsonObject> openSessionOf(SandboxState &state, const QString &tableId);

} // namespace sandbox
