#pragma once

#include "authbook.h"
#include "faults.h"
#include "realtimehub.h"
#include "requestlog.h"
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
    QString path;  // with "/v1", normalised: single slashes, no dot segments, no trailing slash
    QUrlQuery query;
    QHash<QString, QString> params; // ":name" segments of the route
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray rawBody;
    QJsonObject body; // {} when the request had none
    QHostAddress remote;
    std::optional<Caller> caller; // set by the server on routes that need one
    // Non-zero for a request a delay fault held: its log number, told to the hold listeners first.
    qint64 holdId = 0;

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

// What a route needs before its handler runs. The server checks it for every route, in this order:
// loopback, service, caller (an API route first runs the tenant's deletion clock).
struct Needs {
    bool loopback = false; // a loopback peer; to any other peer the route does not exist (404)
    bool service = false;  // the service is up: 503 "maintenance" while maintenance is on
    bool caller = false;   // a live access token (401 otherwise); the handler gets its caller
};

// The combinations in use; an area that needs another one names it here.
namespace needs {
inline constexpr Needs open{};                                  // health, app config: answer even in maintenance
inline constexpr Needs service{.service = true};                // sign-in steps, before there is a token
inline constexpr Needs member{.service = true, .caller = true}; // signed-in members
inline constexpr Needs control{.loopback = true};               // the /_sandbox/ controls
} // namespace needs

using Handler = std::function<Reply(const Request &)>;
// A route that needs a caller gets it as an argument, so no handler can use one that is not there.
using MemberHandler = std::function<Reply(const Request &, const Caller &)>;

class Routes;

// The path as every gate and the router see it: percent-decoded, "//" collapsed, no trailing slash.
// None for a path with "." or ".." segments or control characters.
std::optional<QString> normalisePath(const QString &decodedPath);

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

    // Areas register through Routes::on; this is the table they land in.
    void route(const QString &method, const QString &pattern, Needs needs, Handler handler);
    void reset();

    void setVerbose(bool verbose) { m_verbose = verbose; }

    // Told of each request a delay fault holds, before it waits: an area marks what the request
    // has started (an order's idempotency key) so that requests meanwhile see it in progress.
    using HoldListener = std::function<void(const Request &)>;
    void addHoldListener(HoldListener listener) { m_holdListeners.append(std::move(listener)); }

    SandboxState &state() { return m_state; }
    RealtimeHub &hub() { return *m_hub; }
    FaultTable &faults() { return m_faults; }
    AuthBook &auth() { return *m_auth; }
    // The last RequestLog::kCapacity API requests, oldest first.
    QJsonArray requestLog() const { return m_log.toJson(); }
    RequestLog &log() { return m_log; }

    static const QString kSocketPath;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route {
        QString method;
        QStringList segments;
        Needs needs;
        Handler handler;
    };

    Reply dispatch(Request &request);
    Reply run(const Route &route, Request &request);
    // `logSeq` is the request's log entry, 0 when it has none.
    void respond(QTcpSocket *socket, const Request &request, const Reply &reply, qint64 logSeq,
                 const std::optional<Fault> &fault);
    void finish(QTcpSocket *socket, const Request &request, const Reply &reply, qint64 logSeq);
    static void writeReply(QTcpSocket *socket, const Reply &reply);
    qint64 logRequest(const Request &request);
    void acceptSockets();

    SandboxState m_state;
    std::unique_ptr<RealtimeHub> m_hub;
    std::unique_ptr<AuthBook> m_auth;
    FaultTable m_faults;
    QList<Route> m_routes;
    QList<HoldListener> m_holdListeners;
    std::vector<std::unique_ptr<Routes>> m_areas;
    RequestLog m_log;
    quint16 m_port = 0;
    bool m_verbose = false;
};

// Secret fields never reach the request log or the console.
QJsonValue redactSecrets(const QJsonValue &value);

} // namespace sandbox
