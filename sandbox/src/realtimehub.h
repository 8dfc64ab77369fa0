#pragma once

#include "sandboxstate.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebSocket>
#include <functional>

namespace sandbox {

// The open realtime sockets and the fan-out of events by branch scope.
class RealtimeHub : public QObject
{
    Q_OBJECT

public:
    // Answers whether the session behind a ticket is still live.
    using SessionCheck = std::function<bool(const TicketGrant &)>;

    RealtimeHub(SandboxState *state, QObject *parent = nullptr);
    ~RealtimeHub() override;

    void setSessionCheck(SessionCheck check) { m_sessionCheck = std::move(check); }

    // Takes over an upgraded socket: checks its ticket, says hello or closes with 4401.
    void adopt(QWebSocket *socket);

    void emitEvent(const QString &type, const QString &branchId, const QJsonObject &data);
    void sendRaw(const QByteArray &frame, bool binary);
    // Closes matching sockets (all without a user id) with a code, or drops them.
    int close(const QString &userId, const QString &sessionId, int code, const QString &reason, bool abort);
    void closeAll(int code, const QString &reason);
    QJsonArray sockets() const;
    int count() const { return m_clients.size(); }

signals:
    void socketsChanged();

private:
    struct Client {
        QPointer<QWebSocket> socket;
        TicketGrant grant;
        QDateTime since;
    };
    void prune();

    SandboxState *m_state;
    SessionCheck m_sessionCheck;
    QList<Client> m_clients;
};

} // namespace sandbox
