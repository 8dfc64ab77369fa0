/*
 * Keeps the sandbox's data in memory: ordered record collections, users, id counters, realtime
 * tickets and a movable clock. reset() rebuilds all of it from the stored seed, turning relative
 * times into absolute ones and passwords into digests, then sets the counters past the ids it
 * found. Later calls build on that: nextId() continues the counters, while stamps and ticket
 * expiry follow now() and so move with the clock offset.
 */
#include "sandboxstate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace sandbox {

// A known id is replaced in place and keeps its position; a new one goes to the end. order and
// byId must list the same ids, so changes should go through put() and remove().
void Collection::put(const QJsonObject &record)
{
    const QString id = record.value(QStringLiteral("id")).toString();
    if (!byId.contains(id))
        order.append(id);
    byId.insert(id, record);
}

bool Collection::remove(const QString &id)
{
    if (!byId.remove(id))
        return false;
    order.removeAll(id);
    return true;
}

QList<QJsonObject> Collection::all() const
{
    QList<QJsonObject> out;
    out.reserve(order.size());
    for (const auto &id : order)
        out.append(byId.value(id));
    return out;
}

SandboxState::SandboxState(QJsonObject seed)
    : m_seed(std::move(seed))
{
    reset();
}

// A file that cannot be opened, invalid JSON and a root that is not an object all end as an empty
// object, without an error.
QJsonObject SandboxState::readSeed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void SandboxState::reset()
{
    m_collections.clear();
    m_counters.clear();
    m_tickets.clear();
    // Must be cleared before now() is read below, or the seed times would be counted from a
    // shifted clock.
    m_clockOffsetMs = 0;
    m_lastStampMs = 0;
    m_ticketSeconds = 60;
    m_maintenanceActive = false;
    m_maintenanceMessage.clear();
    m_tenant = m_seed.value(QStringLiteral("tenant")).toObject();
    m_settings = m_seed.value(QStringLiteral("settings")).toObject();

    const QDateTime start = now();
    // Seed times are minutes before start; they become absolute stamps here.
    auto absolutise = [&](QJsonObject o) {
        static const QRegularExpression agoKey(QStringLiteral("^(.*)_ago_min$"));
        // The keys are copied first because the loop inserts into and removes from the object. A
        // field created_ago_min of 90 becomes created_at, 5400 seconds before start.
        const QStringList keys = o.keys();
        for (const auto &key : keys) {
            const auto m = agoKey.match(key);
            if (!m.hasMatch())
                continue;
            o.insert(m.captured(1) + QStringLiteral("_at"), iso(start.addSecs(-60 * o.value(key).toInteger())));
            o.remove(key);
        }
        return o;
    };

    for (const auto &name : {QStringLiteral("branches"), QStringLiteral("tables"), QStringLiteral("categories"),
                             QStringLiteral("products"), QStringLiteral("sessions"), QStringLiteral("reviews"),
                             QStringLiteral("receivables"), QStringLiteral("branch_prices")}) {
        // Creates the collection even if the seed has no such list, so it exists empty.
        Collection &c = m_collections[name];
        int index = 0;
        for (const auto &v : m_seed.value(name).toArray()) {
            QJsonObject o = absolutise(v.toObject());
            // The index advances just for records without an id, so the first such product is
            // named products_1.
            if (!o.contains(QStringLiteral("id")))
                o.insert(QStringLiteral("id"), QStringLiteral("%1_%2").arg(name).arg(++index));
            if (o.contains(QStringLiteral("items"))) {
                QJsonArray items;
                for (const auto &item : o.value(QStringLiteral("items")).toArray())
                    items.append(absolutise(item.toObject()));
                o.insert(QStringLiteral("items"), items);
            }
            c.put(o);
        }
    }

    Collection &users = m_collections[QStringLiteral("users")];
    for (const auto &v : m_seed.value(QStringLiteral("users")).toArray()) {
        QJsonObject u = v.toObject();
        // Passwords live only as salted digests.
        const QString salt = randomToken(8);
        u.insert(QStringLiteral("password_salt"), salt);
        // take() removes the plain password from the record as it is read, so it does not reach
        // the collection.
        u.insert(QStringLiteral("password_hash"), hashPassword(salt, u.take(QStringLiteral("password")).toString()));
        const qint64 days = u.take(QStringLiteral("password_changed_days_ago")).toInteger();
        u.insert(QStringLiteral("password_changed_at"), iso(start.addDays(-days)));
        users.put(u);
    }

    // Ids handed out later continue after the seed's own.
    static const QRegularExpression idShape(QStringLiteral("^([a-z]+)_(\\d+)$"));
    // That includes records nested in others (a bill's items and payments), or a new item would
    // take the id of an old one.
    auto count = [&](const QString &id) {
        // With ord_7 and ord_12 in the seed the counter for "ord" ends at 12, and nextId() returns
        // ord_13. The maximum is kept because ids may come in any order.
        const auto m = idShape.match(id);
        if (m.hasMatch())
            m_counters[m.captured(1)] = qMax(m_counters.value(m.captured(1)), m.captured(2).toInt());
    };
    for (auto it = m_collections.cbegin(); it != m_collections.cend(); ++it) {
        for (const auto &id : it->order) {
            count(id);
            for (const auto &field : it->byId.value(id))
                if (field.isArray())
                    for (const auto &nested : field.toArray())
                        count(nested.toObject().value(QStringLiteral("id")).toString());
        }
    }
}

QDateTime SandboxState::now() const
{
    return QDateTime::currentDateTimeUtc().addMSecs(m_clockOffsetMs);
}

QString SandboxState::iso(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// Stamps strictly increase until the next reset: two calls within the same millisecond 1000 give
// 1000 and 1001. If the clock is set back, they continue from the last one by 1 ms per call.
QString SandboxState::stamp()
{
    qint64 ms = now().toMSecsSinceEpoch();
    if (ms <= m_lastStampMs)
        ms = m_lastStampMs + 1;
    m_lastStampMs = ms;
    return iso(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
}

QString SandboxState::nextId(const QString &prefix)
{
    return QStringLiteral("%1_%2").arg(prefix).arg(++m_counters[prefix]);
}

// The buffer is filled in 32-bit words, so the byte count must be a multiple of 4. 24 bytes give
// 32 characters, 8 bytes give 11, all usable in a URL.
QString SandboxState::randomToken(int bytes) const
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString SandboxState::issueTicket(const TicketGrant &grant)
{
    // Tickets nobody redeemed would pile up over a long run; an expired one is refused anyway.
    const QDateTime current = now();
    m_tickets.removeIf([&](QHash<QString, Ticket>::iterator it) { return it->expires < current; });
    const QString ticket = randomToken(24);
    m_tickets.insert(ticket, Ticket{grant, now().addSecs(m_ticketSeconds)});
    return ticket;
}

// The ticket is erased before its expiry is checked, so even a late attempt uses it up. The copy
// is needed because erasing invalidates the iterator. A ticket is still accepted at the exact
// moment it expires.
std::optional<TicketGrant> SandboxState::consumeTicket(const QString &ticket)
{
    const auto it = m_tickets.constFind(ticket);
    if (it == m_tickets.constEnd())
        return std::nullopt;
    const Ticket t = *it;
    m_tickets.erase(it);
    if (t.expires < now())
        return std::nullopt;
    return t.grant;
}

QString SandboxState::hashPassword(const QString &salt, const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + QLatin1Char(':') + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Hashes the attempt with the user's own salt. A record without a stored hash matches no password,
// since a digest is 64 hex digits and never empty.
bool SandboxState::checkPassword(const QJsonObject &user, const QString &password) const
{
    return user.value(QStringLiteral("password_hash")).toString()
           == hashPassword(user.value(QStringLiteral("password_salt")).toString(), password);
}

} // namespace sandbox
