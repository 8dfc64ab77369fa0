#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <deque>

namespace sandbox {

// The last `capacity` requests, oldest first. Entries are found by sequence number, so a reply
// that arrives late (a delayed request) updates its entry only while it is still held.
class RequestLog
{
public:
    static constexpr qsizetype kCapacity = 10000;

    explicit RequestLog(qsizetype capacity = kCapacity) : m_capacity(capacity) {}

    // Stores the entry under the next sequence number ("seq") and returns that number.
    qint64 append(QJsonObject entry);
    // Sets the answered status and the applied fault of an entry; does nothing once it has gone.
    void update(qint64 seq, int status, const QString &faultId = {});
    void clear() { m_entries.clear(); }

    qsizetype size() const { return qsizetype(m_entries.size()); }
    qsizetype capacity() const { return m_capacity; }
    const std::deque<QJsonObject> &entries() const { return m_entries; }
    QJsonArray toJson() const;

private:
    QJsonObject *find(qint64 seq);

    std::deque<QJsonObject> m_entries;
    qsizetype m_capacity;
    qint64 m_seq = 0; // keeps counting across clears, so "since" stays meaningful
};

} // namespace sandbox
