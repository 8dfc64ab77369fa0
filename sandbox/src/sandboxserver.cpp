/*
 * Receives HTTP requests and WebSocket upgrades on one port and turns them into JSON replies and
 * realtime events. A plain request passes through path normalising, the loopback gate, body
 * parsing, logging and the fault table, then dispatch() finds its route and run() checks the
 * route's needs before calling the handler. respond() or finish() completes the log entry, writes
 * the reply and hands its events to the hub. An upgrade takes a shorter path: once accepted, its
 * socket reaches the hub through acceptSockets(). The order of the gates matters, because an early
 * return decides what gets logged, which faults are taken and whether state changes.
 */
#include "sandboxserver.h"

#include "routes.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcSandbox, "pelvo.sandbox")

namespace sandbox {

const QString SandboxServer::kSocketPath = QStringLiteral("/v1/realtime/ws");

namespace {

// dispatch() compares this text with the method string a route was registered under, so the
// spelling here must match the one used with route().
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    default: return QStringLiteral("OTHER");
    }
}

// A body fault may inject a status that is not in this list. The fallback keeps the status line
// complete, as in "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The match is exact and case-sensitive, and it covers both query parameters and body fields. A
// new secret field has to be added here before its first use, or the log will hold its value.
bool isSecretKey(const QString &key)
{
    static const QStringList secrets{
        QStringLiteral("password"), QStringLiteral("current_password"), QStringLiteral("new_password"),
        QStringLiteral("temporary_password"), QStringLiteral("refresh_token"), QStringLiteral("access_token"),
        QStringLiteral("totp_token"), QStringLiteral("change_token"), QStringLiteral("ticket"),
        QStringLiteral("code"), QStringLiteral("secret")};
    return secrets.contains(key);
}

// Set on a socket by a refused upgrade and read by missingHandler(), so that one connection does
// not get two replies.
constexpr const char *kAnsweredProperty = "pelvo_answered";

// Header values are compared without case, since clients may send "WebSocket" as well as
// "websocket". A request without the header yields an empty value and counts as a plain one.
bool isUpgrade(const QHttpServerRequest &request)
{
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

} // namespace

// Expects text that is already percent-decoded and does not decode again. "//v1//me/" becomes
// "/v1/me", and both "" and "/" become "/".
std::optional<QString> normalisePath(const QString &decodedPath)
{
    QStringList segments;
    for (const QString &segment : decodedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Dot segments would let a path mean another one past the gates; no client sends them.
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
        // Control characters are refused here, before the path can reach the log, the fault table
        // or a route parameter.
        for (const QChar c : segment)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
        segments.append(segment);
    }
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

// Works on a copy and recurses through objects and arrays, so {"user":{"password":"x"}} is caught
// at any depth. The caller's value keeps its contents.
QJsonValue redactSecrets(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject o = value.toObject();
        // A secret key loses its whole value, even an object or array, without looking inside it.
        // Other values are searched further.
        for (auto it = o.begin(); it != o.end(); ++it)
            *it = isSecretKey(it.key()) ? QJsonValue(QStringLiteral("[redacted]")) : redactSecrets(*it);
        return o;
    }
    if (value.isArray()) {
        QJsonArray a;
        for (const auto &v : value.toArray())
            a.append(redactSecrets(v));
        return a;
    }
    return value;
}

// The first match wins when a name is repeated, and a missing header gives an empty value. Names
// compare without case, as HTTP requires.
QByteArray Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString Request::bearer() const
{
    const QByteArray value = header("Authorization");
    if (!value.startsWith("Bearer "))
        return {};
    // "Bearer " is 7 bytes long, so the token starts at index 7. Trimming turns "Bearer  abc "
    // into "abc".
    return QString::fromUtf8(value.mid(7)).trimmed();
}

Reply Reply::json(const QJsonObject &object, int status)
{
    Reply r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

Reply Reply::list(const QJsonArray &items, const QJsonObject &extra)
{
    QJsonObject o = extra;
    // Inserted after the extra fields, so an "items" key in extra is replaced by the real list.
    o.insert(QStringLiteral("items"), items);
    return json(o);
}

// The three fields are present even when the message or details are empty, so a client can read
// error.code, error.message and error.details without checking for them first.
Reply Reply::error(int status, const QString &code, const QString &message, const QJsonObject &details)
{
    return json({{QStringLiteral("error"),
                  QJsonObject{{QStringLiteral("code"), code},
                              {QStringLiteral("message"), message},
                              {QStringLiteral("details"), details}}}},
                status);
}

Reply Reply::empty(int status)
{
    Reply r;
    r.status = status;
    // An empty content type makes writeReply() leave out the Content-Type line.
    r.contentType.clear();
    return r;
}

// Callable on a temporary, for chains such as Reply::json(o).withEvent(...). It returns a
// reference to that same object, so the result must be moved into a Reply within the same
// expression.
Reply &&Reply::withEvent(const QString &type, const QString &branchId, const QJsonObject &data) &&
{
    events.append(Event{type, branchId, data});
    return std::move(*this);
}

// The hub and the auth book keep working on m_state through the pointers given here, and the book
// also gets the hub. The members must therefore stay declared in the order state, hub, auth. An
// empty seed selects the demo data.
SandboxServer::SandboxServer(QJsonObject seed, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_state(seed.isEmpty() ? demoSeed() : std::move(seed))
    , m_hub(std::make_unique<RealtimeHub>(&m_state))
    , m_auth(std::make_unique<AuthBook>(&m_state, m_hub.get()))
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &SandboxServer::acceptSockets);
    // Tickets that tests issue directly name sessions the book never made; those stay usable.
    m_hub->setSessionCheck([auth = m_auth.get()](const TicketGrant &grant) { return !auth->sessionRevoked(grant.sessionId); });
    // Comes last because the areas receive the whole server and may reach its state, hub and auth
    // book while they register.
    m_areas = makeAreas(*this);
}

// Tears down in reverse order of dependence: first the areas, which were built on the server, then
// the auth book, which was given the hub's pointer, then the hub.
SandboxServer::~SandboxServer()
{
    m_areas.clear();
    m_auth.reset();
    m_hub.reset();
}

QJsonObject SandboxServer::demoSeed()
{
    return SandboxState::readSeed(QStringLiteral(":/sandbox/demo.json"));
}

// On failure the listener is deleted, 0 is returned and m_port keeps its former value.
quint16 SandboxServer::start(quint16 port, const QHostAddress &address)
{
    // Room for a burst of clients connecting at once (the default backlog is 50).
    auto *listener = new QTcpServer(this);
    listener->setListenBacklogSize(512);
    if (!listener->listen(address, port)) {
        delete listener;
        return 0;
    }
    bind(listener);
    // Read back from the listener because a requested port of 0 lets the system choose the real
    // one.
    m_port = listener->serverPort();
    return m_port;
}

// Holds a usable port once start() has succeeded; before that m_port is 0.
QUrl SandboxServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(QStringLiteral("/v1"));
    return url;
}

// Stores the pattern as segments, so "/v1/tables/:id" becomes "v1", "tables", ":id". The order of
// registration counts: dispatch() takes the first route that fits, so a literal segment must be
// registered ahead of a ":name" in the same position.
void SandboxServer::route(const QString &method, const QString &pattern, Needs needs, Handler handler)
{
    m_routes.append(Route{method, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), needs, std::move(handler)});
}

// Registered routes and hold listeners survive a reset. The state is rebuilt first, so the auth
// book and the areas reset against fresh data.
void SandboxServer::reset()
{
    m_state.reset();
    m_faults.clear();
    m_log.clear();
    m_auth->reset();
    for (const auto &area : m_areas)
        area->reset();
}

// Writes the entry before the outcome is known, with status 0 and no fault. The returned number
// lets finish(), respond() or a refused upgrade fill these in later.
qint64 SandboxServer::logRequest(const Request &request)
{
    QJsonObject headers;
    // Names are lowercased and become object keys, so of several headers with the same name the
    // last one stays in the log.
    for (const auto &[key, value] : request.headers) {
        const QString name = QString::fromLatin1(key).toLower();
        headers.insert(name, name == QLatin1String("authorization")
                                 ? QStringLiteral("Bearer [redacted]")
                                 : QString::fromUtf8(value));
    }
    QJsonObject query;
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        query.insert(key, isSecretKey(key) ? QStringLiteral("[redacted]") : value);
    return m_log.append({{QStringLiteral("method"), request.method},
                         {QStringLiteral("path"), request.path},
                         {QStringLiteral("query"), query},
                         {QStringLiteral("headers"), headers},
                         {QStringLiteral("body"), redactSecrets(request.body)},
                         {QStringLiteral("status"), 0},
                         {QStringLiteral("fault"), QJsonValue::Null}});
}

// Returning true tells the HTTP server that the request is taken care of, even if the reply comes
// later from a timer. The one false return is a refused upgrade.
bool SandboxServer::handleRequest(const QHttpServerRequest &http, QTcpSocket *socket)
{
    Request request;
    request.method = methodName(http.method());
    request.remote = http.remoteAddress();
    // Once, before anything looks at the path: "/%2Fv1/me" must meet the same gates as "/v1/me".
    const auto path = normalisePath(http.url().path());
    if (!path) {
        writeReply(socket, Reply::error(400, QStringLiteral("invalid_path"), QStringLiteral("dot segment or control character")));
        return true;
    }
    request.path = *path;
    request.query = http.query();
    request.headers = http.headers();
    request.rawBody = http.body();

    // Other peers never learn that the controls exist; nothing of theirs is parsed or logged.
    const bool control = request.path == QLatin1String("/_sandbox") || request.path.startsWith(QLatin1String("/_sandbox/"));
    // The answer has the same status and code as the one for an unknown path, so the controls
    // cannot be told apart from a route that does not exist.
    if (control && !request.remote.isLoopback()) {
        writeReply(socket, Reply::error(404, QStringLiteral("not_found")));
        return true;
    }

    if (isUpgrade(http)) {
        if (request.path != kSocketPath) {
            writeReply(socket, Reply::error(404, QStringLiteral("not_found")));
            return true;
        }
        // An accepted upgrade keeps the status 0 it is logged with here; a refusal writes its own
        // status over it.
        const qint64 seq = logRequest(request);
        const auto fault = m_faults.take(request.method, request.path);
        auto refuse = [&](int status, const QString &code) {
            m_log.update(seq, status, fault ? fault->id : QString());
            writeReply(socket, Reply::error(status, code));
            // Not handled: the server then drops the connection instead of upgrading it.
            socket->setProperty(kAnsweredProperty, true);
            return false;
        };
        if (fault && fault->action == QLatin1String("refuse_ws"))
            return refuse(fault->params.value(QStringLiteral("status")).toInt(503), QStringLiteral("refused"));
        // Checks that a ticket is present, not that it is valid.
        if (request.query.queryItemValue(QStringLiteral("ticket")).isEmpty())
            return refuse(400, QStringLiteral("missing_ticket"));
        // Handled with nothing written: the server hands the connection to the WebSocket side.
        return true;
    }

    // The photo storage takes multipart bodies; everything else speaks JSON.
    const bool storage = request.path.startsWith(QLatin1String("/_storage/"));
    // A body of nothing but whitespace counts as no body and leaves request.body as {}. A
    // top-level array or bare value is refused, because handlers receive an object.
    if (!storage && !request.rawBody.trimmed().isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(request.rawBody, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            // This return comes before the fault table is asked, so malformed JSON does not take a
            // fault meant for a well-formed request. The entry shows an empty body, since nothing
            // was parsed into the request.
            const qint64 seq = control ? 0 : logRequest(request);
            finish(socket, request, Reply::error(400, QStringLiteral("invalid_json")), seq);
            return true;
        }
        request.body = doc.object();
    }

    // Control requests bypass both the log and the faults, so a fault that matches every path
    // cannot lock a test out of the controls.
    if (control) {
        finish(socket, request, dispatch(request), 0);
        return true;
    }

    const qint64 seq = logRequest(request);
    const auto fault = m_faults.take(request.method, request.path);
    // With an after-commit fault the handler runs first and only the answer is tampered with: an
    // "error" fault then gives the client a 500 although the change was made. In the other phase
    // the handler does not run at all.
    if (!fault || (fault->phase == QLatin1String("after_commit") && fault->action != QLatin1String("delay"))) {
        const Reply reply = dispatch(request);
        respond(socket, request, reply, seq, fault);
        return true;
    }

    const QJsonObject &params = fault->params;
    if (fault->action == QLatin1String("delay")) {
        // The client may disconnect and its socket be deleted during the wait; the guarded pointer
        // then reads as null.
        QPointer<QTcpSocket> guard(socket);
        request.holdId = seq;
        for (const auto &listener : std::as_const(m_holdListeners))
            listener(request);
        // With the server as context object the timer does not fire once the server is gone. The
        // lambda is mutable because dispatch() writes the route parameters and the caller into its
        // own copy of the request.
        QTimer::singleShot(params.value(QStringLiteral("delay_ms")).toInt(), this, [this, guard, request, seq]() mutable {
            // A reset may have come in between: the request then runs on the fresh state, and its
            // log entry, gone with the old log, is left alone.
            const Reply reply = dispatch(request);
            if (!guard) {
                // The client gave up; what the request changed stands, as on the real service.
                for (const auto &e : std::as_const(reply.events))
                    m_hub->emitEvent(e.type, e.branchId, e.data);
                return;
            }
            respond(guard, request, reply, seq, std::nullopt);
        });
        return true;
    }
    // The handler is skipped, so the state stays as it was and the reply passed on is a blank one
    // without events.
    respond(socket, request, Reply{}, seq, fault);
    return true;
}

// Without a fault this is just finish(). Otherwise the fault decides what the client sees, while
// the log records the injected status and the fault's id.
void SandboxServer::respond(QTcpSocket *socket, const Request &request, const Reply &reply, qint64 seq,
                            const std::optional<Fault> &fault)
{
    if (!fault) {
        finish(socket, request, reply, seq);
        return;
    }
    const QJsonObject &params = fault->params;
    const bool afterCommit = fault->phase == QLatin1String("after_commit");
    // Events go out when the handler really ran, since other clients must hear of a change even if
    // the one who made it gets an error or a cut connection.
    auto emitCommitted = [&] {
        if (afterCommit)
            for (const auto &e : reply.events)
                m_hub->emitEvent(e.type, e.branchId, e.data);
    };

    if (fault->action == QLatin1String("drop")) {
        emitCommitted();
        m_log.update(seq, 0, fault->id);
        // Closes at once without writing anything, so the client sees a broken connection rather
        // than an HTTP status; the log shows that as 0.
        socket->abort();
        return;
    }
    Reply injected;
    if (fault->action == QLatin1String("error")) {
        injected = Reply::error(params.value(QStringLiteral("status")).toInt(500),
                                params.value(QStringLiteral("code")).toString(QStringLiteral("internal_error")),
                                params.value(QStringLiteral("message")).toString(),
                                params.value(QStringLiteral("details")).toObject());
    } else if (fault->action == QLatin1String("body")) {
        injected.status = params.value(QStringLiteral("status")).toInt(200);
        // The text is sent as it stands, without a JSON check, so a test can serve a truncated or
        // malformed body on purpose.
        injected.body = params.value(QStringLiteral("raw")).toString().toUtf8();
        injected.contentType = params.value(QStringLiteral("content_type")).toString(QStringLiteral("application/json")).toUtf8();
    } else {
        injected = reply; // refuse_ws on a plain request: nothing to refuse
    }
    // Extra headers may repeat a name (two Content-Disposition headers on purpose); the fault
    // table admitted only token names and values without CR, LF or NUL.
    const QJsonValue headers = params.value(QStringLiteral("headers"));
    // An array value produces one header line per element: {"X-A":["1","2"]} is sent as two X-A
    // lines. A single value produces one line.
    if (headers.isObject()) {
        const QJsonObject h = headers.toObject();
        for (auto it = h.begin(); it != h.end(); ++it)
            if (it->isArray())
                for (const auto &v : it->toArray())
                    injected.headers.append({it.key().toUtf8(), v.toVariant().toString().toUtf8()});
            else
                injected.headers.append({it.key().toUtf8(), it->toVariant().toString().toUtf8()});
    }
    emitCommitted();
    m_log.update(seq, injected.status, fault->id);
    writeReply(socket, injected);
}

// The normal end of a request. A seq of 0 stands for a request that has no log entry, such as a
// control call.
void SandboxServer::finish(QTcpSocket *socket, const Request &request, const Reply &reply, qint64 seq)
{
    m_log.update(seq, reply.status);
    if (m_verbose)
        qCInfo(lcSandbox).noquote() << request.method << request.path << reply.status;
    writeReply(socket, reply);
    for (const auto &e : std::as_const(reply.events))
        m_hub->emitEvent(e.type, e.branchId, e.data);
}

void SandboxServer::writeReply(QTcpSocket *socket, const Reply &reply)
{
    // The client may have gone while the handler ran; the reply is then dropped, and finish()
    // still emits the events.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[key, value] : reply.headers)
        out += key + ": " + value + "\r\n";
    // The length is counted in bytes of the encoded body. It is added for each reply here, so
    // handlers and faults should not supply a Content-Length of their own.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    out += reply.body;
    socket->write(out);
}

// Runs after handleRequest() has returned false. A refused upgrade already has its answer, and a
// second one would corrupt the stream.
void SandboxServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    if (socket->property(kAnsweredProperty).toBool())
        return;
    writeReply(socket, Reply::error(404, QStringLiteral("not_found")));
}

// Compares segment by segment, literals by exact case. For the route "/v1/tables/:id" the path
// "/v1/tables/t_5" gives the parameter id = "t_5".
Reply SandboxServer::dispatch(Request &request)
{
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const bool loopback = request.remote.isLoopback();
    bool pathKnown = false;
    for (const auto &route : std::as_const(m_routes)) {
        // Loopback routes are passed over for other peers before pathKnown can be set, so such a
        // peer gets 404 and not a telling 405.
        if (route.segments.size() != segments.size() || (route.needs.loopback && !loopback))
            continue;
        QHash<QString, QString> params;
        bool match = true;
        for (qsizetype i = 0; i < segments.size() && match; ++i) {
            const QString &want = route.segments[i];
            if (want.startsWith(QLatin1Char(':')))
                params.insert(want.mid(1), segments[i]);
            else
                match = want == segments[i];
        }
        if (!match)
            continue;
        // The search goes on after a method mismatch, because the same path may be registered
        // again for another method. If none fits, this flag turns the 404 into a 405.
        pathKnown = true;
        if (route.method != request.method)
            continue;
        request.params = std::move(params);
        return run(route, request);
    }
    return pathKnown ? Reply::error(405, QStringLiteral("method_not_allowed"))
                     : Reply::error(404, QStringLiteral("not_found"));
}

// Maintenance is tested before the token, so during maintenance a client with an expired token
// gets 503 and not 401.
Reply SandboxServer::run(const Route &route, Request &request)
{
    if (!route.needs.loopback) {
        // The deletion clock is checked on each API request: a due deletion purges the tenant first.
        m_auth->tenantPurged();
    }
    if (route.needs.service && m_state.maintenanceActive())
        return Reply::error(503, QStringLiteral("maintenance"), m_state.maintenanceMessage());
    request.caller.reset();
    if (route.needs.caller) {
        // Filled in by callerOf() when it finds no caller, and returned unchanged as the reply.
        Reply refusal;
        request.caller = m_auth->callerOf(request, &refusal);
        if (!request.caller)
            return refusal;
    }
    return route.handler(request);
}

void SandboxServer::acceptSockets()
{
    // One signal may stand for several waiting connections, so the queue is drained completely.
    // release() gives up ownership, and from then on the socket is in the hub's hands.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (socket)
            m_hub->adopt(socket.release());
    }
}

} // namespace sandbox
