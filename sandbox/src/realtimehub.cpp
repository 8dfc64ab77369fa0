/*
 * Holds the open realtime sockets and sends events to them. A socket enters through adopt, which
 * exchanges its ticket for a grant, and it stays listed with that grant until it disconnects.
 * Sending and closing first prune dead entries and then walk a copy of the list, because a socket
 * may disconnect during the walk and change the original.
 */
#include "realtimehub.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace sandbox {

RealtimeHub::RealtimeHub(SandboxState *state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
}

RealtimeHub::~RealtimeHub() = default;

void RealtimeHub::adopt(QWebSocket *socket)
{
    socket->setParent(this);
    const QString ticket = QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("ticket"));
    const auto grant = m_state->consumeTicket(ticket);
    // Without a session check set, the grant alone decides.
    if (!grant || (m_sessionCheck && !m_sessionCheck(*grant))) {
        // A refused socket never joins m_clients, so it gets no events and socketsChanged is not
        // emitted. The cast is needed because 4401 is an application code outside Qt's enum.
        socket->close(QWebSocketProtocol::CloseCode(4401), QStringLiteral("unauthorized"));
        socket->deleteLater();
        return;
    }
    m_clients.append(Client{socket, *grant, m_state->now()});
    // Deletion is deferred, so the socket still exists when prune looks at its state and drops its
    // entry.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        socket->deleteLater();
        prune();
        emit socketsChanged();
    });
    const QJsonObject hello{{QStringLiteral("type"), QStringLiteral("hello")},
                            {QStringLiteral("user_id"), grant->userId},
                            {QStringLiteral("server_time"), SandboxState::iso(m_state->now())}};
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(hello).toJson(QJsonDocument::Compact)));
    emit socketsChanged();
}

void RealtimeHub::prune()
{
    // The pointer is a QPointer and turns null when the socket is deleted elsewhere, so it is
    // tested before use.
    m_clients.removeIf([](const Client &c) { return !c.socket || c.socket->state() != QAbstractSocket::ConnectedState; });
}

void RealtimeHub::emitEvent(const QString &type, const QString &branchId, const QJsonObject &data)
{
    QJsonObject event{{QStringLiteral("type"), type}, {QStringLiteral("data"), data}};
    if (!branchId.isEmpty())
        event.insert(QStringLiteral("branch_id"), branchId);
    // The frame is serialised once and shared by all receivers.
    const QString frame = QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
    prune();
    const QList<Client> clients = m_clients;
    // An event without a branch goes to all clients, and a grant without branch ids receives the
    // events of any branch.
    for (const auto &c : clients) {
        if (!c.socket)
            continue;
        // A branch event reaches only members who work in that branch.
        if (!branchId.isEmpty() && !c.grant.branchIds.isEmpty() && !c.grant.branchIds.contains(branchId))
            continue;
        c.socket->sendTextMessage(frame);
    }
}

void RealtimeHub::sendRaw(const QByteArray &frame, bool binary)
{
    prune();
    const QList<Client> clients = m_clients;
    for (const auto &c : clients) {
        if (!c.socket)
            continue;
        if (binary)
            c.socket->sendBinaryMessage(frame);
        else
            c.socket->sendTextMessage(QString::fromUtf8(frame));
    }
}

// An empty user or session id does not filter; when both are given, both must match. Returns how
// many sockets were told to close.
int RealtimeHub::close(const QString &userId, const QString &sessionId, int code, const QString &reason, bool abort)
{
    prune();
    int closed = 0;
    // Closing emits "disconnected" at once, which prunes the list: walk a copy.
    const QList<Client> clients = m_clients;
    for (const auto &c : clients) {
        if (!c.socket)
            continue;
        if (!userId.isEmpty() && c.grant.userId != userId)
            continue;
        if (!sessionId.isEmpty() && c.grant.sessionId != sessionId)
            continue;
        // An abort drops the connection without a closing handshake, so code and reason go unused.
        if (abort)
            c.socket->abort();
        else
            c.socket->close(QWebSocketProtocol::CloseCode(code), reason);
        ++closed;
    }
    return closed;
}

void RealtimeHub::closeAll(int code, const QString &reason)
{
    close(QString(), QString(), code, reason, false);
}

QJsonArray RealtimeHub::sockets() const
{
    QJsonArray out;
    for (const auto &c : m_clients) {
        // This method is const and cannot prune, so it skips dead entries instead.
        if (!c.socket || c.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        out.append(QJsonObject{{QStringLiteral("user_id"), c.grant.userId},
                               {QStringLiteral("session_id"), c.grant.sessionId},
                               {QStringLiteral("connected_since"), SandboxState::iso(c.since)}});
    }
    return out;
}

} // namespace sandbox
