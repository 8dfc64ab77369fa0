/*
 * Turns a bill into the rows its item list draws and builds the model that exposes them to QML.
 * Each row is worked out from the item, the bill and the user's rights, so the screen only has to
 * read flags and finished texts. The rows are plain copies and have to be built again when the
 * bill, the rights or the language change.
 */
#include "billlines.h"

#include "billcontext.h"
#include "i18n/numbers.h"

namespace pelvo {

using namespace Qt::StringLiterals;
using namespace billrules;

BillLinesModel *makeBillLinesModel(QObject *parent)
{
    // Quantity and amount go out as double, the number type of QML's JavaScript, which holds whole
    // numbers exactly up to 2^53. The last argument gives the key by which a row is recognised.
    return new BillLinesModel({{"id", [](const BillLineRow &r) { return r.id; }},
                               {"quantity", [](const BillLineRow &r) { return double(r.quantity); }},
                               {"name", [](const BillLineRow &r) { return r.name; }},
                               {"meta", [](const BillLineRow &r) { return r.meta; }},
                               {"cancelled", [](const BillLineRow &r) { return r.cancelled; }},
                               {"comped", [](const BillLineRow &r) { return r.comped; }},
                               {"prepStatus", [](const BillLineRow &r) { return r.prepStatus; }},
                               {"showPill", [](const BillLineRow &r) { return r.showPill; }},
                               {"canServe", [](const BillLineRow &r) { return r.canServe; }},
                               {"canAdjust", [](const BillLineRow &r) { return r.canAdjust; }},
                               {"canCancel", [](const BillLineRow &r) { return r.canCancel; }},
                               {"amount", [](const BillLineRow &r) { return double(r.amount); }}},
                              parent, [](const BillLineRow &r) { return r.id; });
}

QList<BillLineRow> billLineRows(const Bill &bill, bool live, const BillContext &context)
{
    QList<BillLineRow> rows;
    // The rights are the same for all lines, so they are asked once before the loop. A bill that
    // isn't live gets neither.
    const bool mayCancel = live && context.can(Permission::itemsCancel);
    const bool adjust = live && (context.mayDiscount() || context.mayComp());
    const QString language = context.language();
    for (const BillItem &item : bill.items()) {
        BillLineRow row;
        row.id = item.id();
        row.quantity = item.quantity();
        row.name = item.productName();
        row.cancelled = item.cancelled();
        row.comped = isComped(bill, item.id());
        row.prepStatus = item.prepStatus();
        row.showPill = !item.cancelled() && item.prepStatus() != u"served";
        row.canServe = !item.cancelled() && item.prepStatus() == u"ready";
        // One of the two rights, discount or comp, is enough to offer adjusting; a cancelled or
        // comped line has nothing left to adjust.
        row.canAdjust = adjust && !item.cancelled() && !row.comped;
        row.canCancel = mayCancel && !item.cancelled();
        row.amount = lineAmount(item);
        QStringList meta;
        if (row.comped)
            meta << context.tr(u"bill.comped"_s);
        if (!item.note().isEmpty())
            meta << item.note();
        // A cancelled line shows its reason in place of the time it was created. If no reason was
        // recorded, the text is filled with an empty one.
        if (item.cancelled())
            meta << context.tr(u"bill.cancelled_reason"_s, {{u"reason"_s, item.cancelReason().value_or(QString())}});
        else
            meta << formatTimeByPattern(item.createdAt(), u"HH:mm"_s, language);
        // An empty note was left out above, so no stray separator appears: a comped line with a
        // note reads like "Comped · no onions · 18:05".
        row.meta = meta.join(u" · "_s);
        rows.append(row);
    }
    return rows;
}

} // namespace pelvo
