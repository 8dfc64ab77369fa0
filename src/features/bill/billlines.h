#pragma once

#include "models/keyedlistmodel.h"
#include "records/floor.h"

#include <QList>
#include <QString>

namespace pelvo {

class BillContext;

// One row of the bill's item list, as the screen draws it.
struct BillLineRow {
    QString id;
    qint64 quantity = 0;
    QString name;
    QString meta;
    bool cancelled = false;
    bool comped = false;
    QString prepStatus;
    bool showPill = false;
    bool canServe = false;
    bool canAdjust = false;
    bool canCancel = false;
    qint64 amount = 0;
    bool operator==(const BillLineRow &) const = default;
};

// Roles id, quantity, name, meta, cancelled, comped, prepStatus, showPill, canServe, canAdjust,
// canCancel, amount; keyed by the item's id.
using BillLinesModel = RecordListModel<BillLineRow>;
[[nodiscard]] BillLinesModel *makeBillLinesModel(QObject *parent);

// The rows of a bill; only an open one (`live`) offers changes.
[[nodiscard]] QList<BillLineRow> billLineRows(const Bill &bill, bool live, const BillContext &context);

} // namespace pelvo
