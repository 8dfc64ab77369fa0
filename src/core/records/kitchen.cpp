/*
 * Builds kitchen tickets and their items from JSON objects. Each fromJson runs straight through
 * its keys with a JsonReader that remembers the first fault, and finish turns the outcome into a
 * record or an error. A ticket reads its items through the item's own fromJson.
 */
#include "kitchen.h"

#include "jsonreader.h"

using namespace Qt::StringLiterals;

namespace pelvo {

ReadResult<KitchenTicketItem> KitchenTicketItem::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"KitchenTicketItem");
    QString id = r.text("id"_L1);
    QString name = r.text("product_name"_L1);
    const qint64 quantity = r.integer("quantity"_L1);
    QString note = r.textOr("note"_L1);
    const Station station = parseStation(r.textOr("station"_L1));
    const PrepStatus prep = enumFromName<PrepStatus>(r.textOr("prep_status"_L1)).value_or(PrepStatus::queued);
    const bool cancelled = r.textOr("status"_L1) == "cancelled"_L1;
    // None when absent or null, so a missing reason stays distinct from an empty one.
    std::optional<QString> reason = r.optText("cancel_reason"_L1);
    return r.finish(KitchenTicketItem(std::move(id), std::move(name), quantity, std::move(note), station, prep, cancelled,
                                      std::move(reason)));
}

ReadResult<KitchenTicket> KitchenTicket::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"KitchenTicket");
    QString orderId = r.text("order_id"_L1);
    QString table = r.textOr("table_name"_L1);
    QString waiter = r.textOr("waiter_name"_L1);
    QString note = r.textOr("note"_L1);
    QDateTime created = r.dateTime("created_at"_L1);
    // One faulty item fails the whole ticket, and the error names its place in the list, counted
    // from 0.
    QList<KitchenTicketItem> items = r.list<KitchenTicketItem>("items"_L1, &KitchenTicketItem::fromJson);
    return r.finish(KitchenTicket(std::move(orderId), std::move(table), std::move(waiter), std::move(note),
                                  std::move(created), std::move(items)));
}

} // namespace pelvo
