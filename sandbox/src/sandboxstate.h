#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace sandbox {

// An ordered set of JSON records by id.
struct Collection {
    QStringList order;
    QHash<QString, QJsonObject> byId;

    void put(const QJsonObject &record);
    bool contains(const QString &id) const { return byId.contains(id); }
    QJsonObject value(const QString &id) const { return byId.value(id); }
    bool remove(const QString &id);
    QList<QJsonObject> all() const;
};

// Who a realtime ticket was issued to.
struct TicketGrant {
    QString userId;
    QString sessionId;
    QStringList branchIds; // empty: every branch
};

// The sandbox's whole world, in memory, seeded from the demo file.
class SandboxState
{
public:
    explicit SandboxState(QJsonObject seed);

    static QJsonObject readSeed(const QString &path);

    void reset();

    // Server time: the real clock moved by the control's offset.
    QDateTime now() const;
    // A unique timestamp text (UTC, milliseconds, "Z"); a collision moves on by 1 ms.
    QString stamp();
    static QString iso(const QDateTime &t);
    void setClockOffset(qint64 seconds) { m_clockOffsetMs = seconds * 1000; }
    void setNow(const QDateTime &t) { m_clockOffsetMs = QDateTime::currentDateTimeUtc().msecsTo(t); }

    QString nextId(const QString &prefix);
    QString randomToken(int bytes = 24) const;

    Collection &collection(const QString &name) { return m_collections[name]; }
    const QJsonObject &tenant() const { return m_tenant; }
    void setTenant(const QJsonObject &tenant) { m_tenant = tenant; }

    // Maintenance mode: every /v1 request but /app/* answers 503 "maintenance".
    bool maintenanceActive() const { return m_maintenanceActive; }
    QString maintenanceMessage() const { return m_maintenanceMessage; }
    void setMaintenance(bool active, const QString &message)
    {
        m_maintenanceActive = active;
        m_maintenanceMessage = message;
    }
    QJsonObject &settings() { return m_settings; }
    const QJsonObject &seed() const { return m_seed; }

    // Realtime tickets: single use, short-lived.
    QString issueTicket(const TicketGrant &grant);
    std::optional<TicketGrant> consumeTicket(const QString &ticket);
    void setTicketSeconds(int seconds) { m_ticketSeconds = seconds; }

    static QString hashPassword(const QString &salt, const QString &password);
    bool checkPassword(const QJsonObject &user, const QString &password) const;

private:
    QJsonObject m_seed;
    QJsonObject m_tenant;
    QJsonObject m_settings;
    QHash<QString, Collection> m_collections;
    QHash<QString, int> m_counters;
    struct Ticket {
        TicketGrant grant;
        QDateTime expires;
    };
    QHash<QString, Ticket> m_tickets;
    int m_ticketSeconds = 60;
    bool m_maintenanceActive = false;
    QString m_maintenanceMessage;
    qint64 m_clockOffsetMs = 0;
    qint64 m_lastStampMs = 0;
};

} // namespace sandbox
