/*
 * Holds one kitchen order and its items as plain values. The fields have no setters: fromJson or a
 * constructor fills them, and a change goes through a with... method that returns an altered copy.
 * Both classes also supply a text form, memberwise equality and a matching hash, so whole records
 * can be compared or used as hash keys.
 */
#pragma once

#include "enums.h"
#include "readresult.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelvo {

// One order item on the kitchen board.
class KitchenTicketItem
{
public:
    // Gives an empty item: quantity 0, station kitchen, status queued, not cancelled, no reason.
    KitchenTicketItem() = default;
    KitchenTicketItem(QString id, QString productName, qint64 quantity, QString note, Station station,
                      PrepStatus prepStatus, bool cancelled, std::optional<QString> cancelReason)
        : m_id(std::move(id)), m_productName(std::move(productName)), m_quantity(quantity), m_note(std::move(note)),
          m_station(station), m_prepStatus(prepStatus), m_cancelled(cancelled), m_cancelReason(std::move(cancelReason)) {}
    // "station" and "prep_status" read unknown names as kitchen and queued; "status" "cancelled"
    // marks the item cancelled whatever its prep status.
    [[nodiscard]] static ReadResult<KitchenTicketItem> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &productName() const { return m_productName; }
    [[nodiscard]] qint64 quantity() const { return m_quantity; }
    [[nodiscard]] const QString &note() const { return m_note; }
    [[nodiscard]] Station station() const { return m_station; }
    [[nodiscard]] PrepStatus prepStatus() const { return m_prepStatus; }
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    [[nodiscard]] const std::optional<QString> &cancelReason() const { return m_cancelReason; }

    // The other fields carry over, the cancelled flag and its reason included, so a cancelled item
    // stays cancelled under any new status.
    [[nodiscard]] KitchenTicketItem withPrepStatus(PrepStatus status) const
    {
        KitchenTicketItem copy = *this;
        copy.m_prepStatus = status;
        return copy;
    }

    // The labels follow the member names, not the JSON keys (productName here, product_name in
    // fromJson), so this text cannot be read back by fromJson.
    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"KitchenTicketItem")
            .field(u"id", m_id)
            .field(u"productName", m_productName)
            .field(u"quantity", m_quantity)
            .field(u"note", m_note)
            .field(u"station", m_station)
            .field(u"prepStatus", m_prepStatus)
            .field(u"cancelled", m_cancelled)
            .field(u"cancelReason", m_cancelReason)
            .done();
    }
    // Compares all the fields and takes in a new one by itself; the constructor, toString and
    // qHash list theirs by hand and must be extended with it.
    bool operator==(const KitchenTicketItem &) const = default;
    // Equal items must hash alike, so this may use only what operator== compares.
    friend size_t qHash(const KitchenTicketItem &r, size_t seed = 0)
    {
        return hashing::Fold(u"KitchenTicketItem", seed)
            .all(r.m_id, r.m_productName, r.m_quantity, r.m_note, r.m_station, r.m_prepStatus, r.m_cancelled, r.m_cancelReason);
    }

private:
    QString m_id;
    QString m_productName;
    qint64 m_quantity = 0;
    QString m_note;
    Station m_station = Station::kitchen;
    PrepStatus m_prepStatus = PrepStatus::queued;
    bool m_cancelled = false;
    // None means no reason was given, which operator== tells apart from an empty text.
    std::optional<QString> m_cancelReason;
};

// One order on the kitchen board, with its items in the order the service sent them.
class KitchenTicket
{
public:
    // Leaves createdAt as an invalid QDateTime and the item list empty.
    KitchenTicket() = default;
    KitchenTicket(QString orderId, QString tableName, QString waiterName, QString note, QDateTime createdAt,
                  QList<KitchenTicketItem> items)
        : m_orderId(std::move(orderId)), m_tableName(std::move(tableName)), m_waiterName(std::move(waiterName)),
          m_note(std::move(note)), m_createdAt(std::move(createdAt)), m_items(std::move(items)) {}
    [[nodiscard]] static ReadResult<KitchenTicket> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &orderId() const { return m_orderId; }
    // The list models key rows by id().
    [[nodiscard]] const QString &id() const { return m_orderId; }
    [[nodiscard]] const QString &tableName() const { return m_tableName; }
    [[nodiscard]] const QString &waiterName() const { return m_waiterName; }
    [[nodiscard]] const QString &note() const { return m_note; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_createdAt; }
    [[nodiscard]] const QList<KitchenTicketItem> &items() const { return m_items; }

    // Takes the list by value, so a caller can move one in. The ticket it is called on keeps its
    // own items; to alter one item, build a new list around withPrepStatus and pass it here.
    [[nodiscard]] KitchenTicket withItems(QList<KitchenTicketItem> items) const
    {
        KitchenTicket copy = *this;
        copy.m_items = std::move(items);
        return copy;
    }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"KitchenTicket")
            .field(u"orderId", m_orderId)
            .field(u"tableName", m_tableName)
            .field(u"waiterName", m_waiterName)
            .field(u"note", m_note)
            .field(u"createdAt", m_createdAt)
            .field(u"items", m_items)
            .done();
    }
    // Items compare in list order, so the same items in another order make a different ticket.
    // QDateTime compares instants, so one moment given in two time zones counts as equal.
    bool operator==(const KitchenTicket &) const = default;
    friend size_t qHash(const KitchenTicket &r, size_t seed = 0)
    {
        return hashing::Fold(u"KitchenTicket", seed)
            .all(r.m_orderId, r.m_tableName, r.m_waiterName, r.m_note, r.m_createdAt, r.m_items);
    }

private:
    QString m_orderId;
    QString m_tableName;
    QString m_waiterName;
    QString m_note;
    QDateTime m_createdAt;
    QList<KitchenTicketItem> m_items;
};

} // namespace pelvo
