/*
 * Keeps a bounded queue of request entries, numbered on the way in, with the oldest dropped once
 * capacity is passed. A later status update finds its entry by position, and does nothing if that
 * entry has been dropped.
 */
#include "requestlog.h"

namespace sandbox {

qint64 RequestLog::append(QJsonObject entry)
{
    entry.insert(QStringLiteral("seq"), ++m_seq);
    m_entries.push_back(std::move(entry));
    while (qsizetype(m_entries.size()) > m_capacity)
        m_entries.pop_front();
    return m_seq;
}

QJsonObject *RequestLog::find(qint64 seq)
{
    if (m_entries.empty())
        return nullptr;
    // Sequence numbers are consecutive from the front.
    const qint64 offset = seq - m_entries.front().value(QStringLiteral("seq")).toInteger();
    // With 5 to 9 held, 7 gives offset 2; 4 gives -1 and 10 gives 5, both refused.
    if (offset < 0 || offset >= qint64(m_entries.size()))
        return nullptr;
    return &m_entries[size_t(offset)];
}

void RequestLog::update(qint64 seq, int status, const QString &faultId)
{
    QJsonObject *entry = find(seq);
    if (!entry)
        return;
    entry->insert(QStringLiteral("status"), status);
    if (!faultId.isEmpty())
        entry->insert(QStringLiteral("fault"), faultId);
}

QJsonArray RequestLog::toJson() const
{
    QJsonArray out;
    for (const auto &e : m_entries)
        out.append(e);
    return out;
}

} // namespace sandbox
