/*
 * Holds one receivable as a value with getters and no setters, and declares the reader for a list
 * of them. Values read from a reply come from fromJson; they are compared and hashed over the same
 * ten fields and written out as text by toString(). The constructor stores its arguments
 * unchecked, so the checks on a reply lie in fromJson.
 */
#pragma once

#include "readresult.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelvo {

// What a guest owes and pays later. Amounts in minor units; the collections are checked when read,
// not kept.
class Receivable
{
public:
    // An empty receivable: zero amounts, not settled, no dates.
    Receivable() = default;
    // Five texts and then two amounts stand side by side, so arguments given in the wrong order
    // still compile.
    Receivable(QString id, QString customerName, QString customerPhone, QString note, QString tableName, qint64 amount,
               qint64 outstanding, bool settled, std::optional<QDateTime> createdAt, std::optional<QDateTime> settledAt)
        : m_id(std::move(id)), m_customerName(std::move(customerName)), m_customerPhone(std::move(customerPhone)),
          m_note(std::move(note)), m_tableName(std::move(tableName)), m_amount(amount), m_outstanding(outstanding),
          m_settled(settled), m_createdAt(std::move(createdAt)), m_settledAt(std::move(settledAt)) {}
    // Dates read leniently (a malformed text is none, only another type fails); "status" is settled
    // exactly for "settled".
    [[nodiscard]] static ReadResult<Receivable> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &customerName() const { return m_customerName; }
    [[nodiscard]] const QString &customerPhone() const { return m_customerPhone; }
    [[nodiscard]] const QString &note() const { return m_note; }
    [[nodiscard]] const QString &tableName() const { return m_tableName; }
    [[nodiscard]] qint64 amount() const { return m_amount; }
    [[nodiscard]] qint64 outstanding() const { return m_outstanding; }
    // Comes from the status text, not from settledAt() or outstanding(); the three are not checked
    // against one another.
    [[nodiscard]] bool isSettled() const { return m_settled; }
    [[nodiscard]] const std::optional<QDateTime> &createdAt() const { return m_createdAt; }
    [[nodiscard]] const std::optional<QDateTime> &settledAt() const { return m_settledAt; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Receivable")
            .field(u"id", m_id)
            .field(u"customerName", m_customerName)
            .field(u"customerPhone", m_customerPhone)
            .field(u"note", m_note)
            .field(u"tableName", m_tableName)
            .field(u"amount", m_amount)
            .field(u"outstanding", m_outstanding)
            .field(u"settled", m_settled)
            .field(u"createdAt", m_createdAt)
            .field(u"settledAt", m_settledAt)
            .done();
    }
    bool operator==(const Receivable &) const = default;
    // Folds the fields that == compares, so equal receivables hash alike; a field added to the
    // class belongs here too.
    friend size_t qHash(const Receivable &r, size_t seed = 0)
    {
        return hashing::Fold(u"Receivable", seed)
            .all(r.m_id, r.m_customerName, r.m_customerPhone, r.m_note, r.m_tableName, r.m_amount, r.m_outstanding, r.m_settled,
                 r.m_createdAt, r.m_settledAt);
    }

private:
    QString m_id;
    QString m_customerName;
    QString m_customerPhone;
    QString m_note;
    QString m_tableName;
    // The zeros matter to the default constructor, which would otherwise leave the numbers
    // indeterminate.
    qint64 m_amount = 0;
    qint64 m_outstanding = 0;
    bool m_settled = false;
    // None stands for a missing date as well as for a text that could not be read; the two cannot
    // be told apart later.
    std::optional<QDateTime> m_createdAt;
    std::optional<QDateTime> m_settledAt;
};

// The API's receivables list: {"items": [...]}, in its order.
[[nodiscard]] ReadResult<QList<Receivable>> readReceivableList(const QJsonObject &json);

} // namespace pelvo
