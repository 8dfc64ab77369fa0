#pragma once

#include "authbook.h"
#include "faults.h"
#include "realtimehub.h"
#include "sandboxstate.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>

class QHttpServerRequest;
class QTcpSocket;

namespace sandbox {

struct Request {
    QString method;
    QString path;  // with "/v1"
    QUrlQuery query;
    QHash<QString, QString> params; // ":name" segments of the route
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray rawBody;
    QJsonObject body; // {} when the request had none
    QHostAddress remote;

    QByteArray header(const QByteArray &name) const;
    QString bearer() const; // the token after "Bearer ", or ""
    QString param(const QString &name) const { return params.value(name); }
};

struct Event {
    QString type;
    QString branchId;
    QJsonObject data;
};

struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    // Emitted after the reply was written (or, with an after-commit fault, after it acted).
    QList<Event> events;

    static Reply json(const QJsonObject &object, int status = 200);
    static Reply list(const QJsonArray &items, const QJsonObject &extra = {});
    static Reply error(int status, const QString &code, const QString &message = {}, const QJsonObject &details = {});
    static Reply empty(int status = 204);
    Reply &&withEvent(const QString &type, const QString &branchId, const QJsonObject &data) &&;
};

using Handler = std::function<Reply(const Request &)>;
// Runs before every /v1 route: an answer stops the request there (maintenance, expired tenant).
using Gate = std::function<std::optional<Reply>(const Request &)>;

// The local stand-in for the remote service: the API under "/v1", the realtime socket on the
// same port and the loopback-only controls under "/_sandbox/".
class SandboxServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 8787;

    explicit SandboxServer(QJsonObject seed = {}, QObject *parent = nullptr);
    ~SandboxServer() override;

    static QJsonObject demoSeed();

    // Listens on loopback; port 0 picks a free one. Returns the port or 0.
    quint16 start(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const { return m_port; }
    QUrl baseUrl() const;

    void route(const QString &method, const QString &pattern, Handler handler);
    void addGate(Gate gate) { m_gates.append(std::move(gate)); }
    // Runs after a reset so that each part of the sandbox can restore its own state.
    void onReset(std::function<void()> hook) { m_resetHooks.append(std::move(hook)); }
    void reset();

    void setVerbose(bool verbose) { m_verbose = verbose; }

    SandboxState &state() { return m_state; }
    class ConfigRoutes &config() { return *m_config; }
    RealtimeHub &hub() { return *m_hub; }
    FaultTable &faults() { return m_faults; }
    AuthBook &auth() { return *m_auth; }
    QJsonArray requestLog() const { return m_log; }

    static const QString kSocketPath;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route {
        QString method;
        QStringList segments;
        Handler handler;
    };

    void registerFrameRoutes();
    void registerAuthRoutes();
    void registerBranchRoutes();
    void registerControlRoutes();
    Reply dispatch(Request &request);
    void respond(QTcpSocket *socket, const Request &request, const Reply &reply, qint64 logIndex,
                 const std::optional<Fault> &fault);
    void finish(QTcpSocket *socket, const Request &request, Reply reply, qint64 logIndex,
                const std::optional<Fault> &fault);
    static void writeReply(QTcpSocket *socket, const Reply &reply);
    qint64 logRequest(const Request &request);
    void acceptSockets();

    SandboxState m_state;
    std::unique_ptr<RealtimeHub> m_hub;
    class ConfigRoutes *m_config = nullptr;
    std::unique_ptr<AuthBook> m_auth;
    FaultTable m_faults;
    QList<Route> m_routes;
    QList<Gate> m_gates;
    QList<std::function<void()>> m_resetHooks;
    QJsonArray m_log;
    qint64 m_seq = 0;
    quint16 m_port = 0;
    bool m_verbose = false;
};

// Secret fields never reach the request log or the console.
QJsonValue redactSecrets(const QJsonValue &value);

} // namespace sandbox
