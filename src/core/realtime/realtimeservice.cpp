/*
 * Keeps one web socket to the server open while the service is active. A start fetches a ticket,
 * opens a socket with it and holds it as pending until it connects; from then on its messages
 * become broadcast events and a ping watches the link. Losses of the current attempt or socket,
 * whatever their cause, meet in onSocketClosed, which arms the reconnect timer that leads back to
 * connectRealtime. The generation number ties callbacks to the run they belong to: stopping raises
 * it, so late replies, timers and socket signals of an earlier run find a mismatch and give up.
 */
#include "realtime/realtimeservice.h"

#include "api/apiclient.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QEventLoop>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcRealtime, "pelvo.realtime")

namespace pelvo {

// Never fails: a field that is absent or of the wrong type is left at its default. For example,
// {"type": 5, "branch_id": 7} gives an empty type, no branch and empty data, and an event with no
// branch counts as tenant-wide.
RealtimeEvent parseRealtimeEvent(const QJsonObject &message)
{
    RealtimeEvent event;
    const QJsonValue type = message.value(QLatin1String("type"));
    event.type = type.isString() ? type.toString() : QString();
    const QJsonValue branch = message.value(QLatin1String("branch_id"));
    if (branch.isString())
        event.branchId = branch.toString();
    const QJsonValue data = message.value(QLatin1String("data"));
    if (data.isObject())
        event.data = data.toObject();
    return event;
}

RealtimeService::RealtimeService(ApiClient *api, QObject *parent)
    : RealtimeFeed(parent)
    , m_api(api)
    , m_timer(makeQtTimer(this, QStringLiteral("realtime.reconnect")))
    , m_keepAlive(makeQtTimer(this, QStringLiteral("realtime.keepalive")))
    , m_random([](int bound) { return int(QRandomGenerator::global()->bounded(bound)); })
{
    qRegisterMetaType<pelvo::RealtimeEvent>();
    // Without this the socket is dropped with the process and the server sees no close at all.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &RealtimeService::closeForQuit);
}

RealtimeService::~RealtimeService()
{
    ++m_generation;
    m_timer->cancel();
    m_keepAlive->cancel();
    for (QWebSocket *s : {m_socket.data(), m_pending.data()})
        if (s) {
            // Disconnected before the abort, because aborting can emit disconnected, which would
            // run onSocketClosed on an object being destroyed.
            disconnect(s, nullptr, this, nullptr);
            s->abort();
            delete s;
        }
}

void RealtimeService::setReconnectTimer(std::unique_ptr<OneShotTimer> timer)
{
    // A wait still pending on the old timer is dropped, not carried over to the new one.
    if (m_timer)
        m_timer->cancel();
    m_timer = std::move(timer);
}

void RealtimeService::setKeepAliveTimer(std::unique_ptr<OneShotTimer> timer)
{
    if (m_keepAlive)
        m_keepAlive->cancel();
    m_keepAlive = std::move(timer);
}

int RealtimeService::backoffMilliseconds(int attempts, int jitterMs)
{
    // Attempts 0 to 4 give 1, 2, 4, 8 and 16 s, and from 5 on the cap of 30 s holds. Testing for 5
    // first also keeps the shift in range, since the attempt count grows for as long as the server
    // stays away. The jitter comes on top of the cap: 3 attempts with a jitter of 250 give 8250
    // ms, and 5 attempts with 499 give 30499 ms.
    const int seconds = attempts >= 5 ? kMaxBackoffSeconds : std::min(1 << attempts, kMaxBackoffSeconds);
    return seconds * 1000 + jitterMs;
}

QUrl RealtimeService::buildRealtimeUrl(const QString &ticket) const
{
    const QUrl base = m_api->baseUrl();
    QUrl url;
    url.setScheme(base.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(base.host());
    // With no port in the base address this passes -1, which leaves the port unset, so the default
    // of the scheme applies.
    url.setPort(base.port(-1));
    url.setPath(base.path() + QStringLiteral("/realtime/ws"));
    QUrlQuery query;
    // Encoded by hand because QUrlQuery leaves a plus sign as it is, and many servers read that as
    // a space. A ticket "a+b" is sent as "a%2Bb".
    query.addQueryItem(QStringLiteral("ticket"), QString::fromLatin1(QUrl::toPercentEncoding(ticket)));
    url.setQuery(query);
    return url;
}

void RealtimeService::startRealtime()
{
    if (m_active)
        return;
    setActive(true);
    // The generation is read after setActive, whose signal may already have led a listener to stop
    // the service; connectRealtime then sees the inactive flag and returns.
    connectRealtime(m_generation);
}

// The part shared by both ways of closing. It drops a socket that is still opening but leaves the
// connected one to the caller, which closes it in its own way.
void RealtimeService::stop()
{
    setActive(false);
    ++m_generation;
    m_attempts = 0;
    m_timer->cancel();
    m_keepAlive->cancel();
    m_awaitingPong = false;
    if (m_pending) {
        dropSocket(m_pending);
        m_pending = nullptr;
    }
}

QCoro::Task<void> RealtimeService::disconnectRealtime()
{
    stop();
    // Taken out of the member before the wait, so that a start made meanwhile can install its own
    // socket without this coroutine touching it. After the wait only this local guarded pointer is
    // used, as the socket may have been deleted by then.
    QPointer<QWebSocket> socket = m_socket;
    m_socket = nullptr;
    if (!socket)
        co_return;
    disconnect(socket, nullptr, this, nullptr);
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->close();
        // Waits two seconds at most; the socket is then released whether or not the close has
        // completed.
        co_await qCoro(socket.data(), &QWebSocket::disconnected, std::chrono::milliseconds(2000));
    }
    if (socket)
        socket->deleteLater();
}

void RealtimeService::closeForQuit()
{
    stop();
    QPointer<QWebSocket> socket = m_socket;
    m_socket = nullptr;
    if (!socket)
        return;
    disconnect(socket, nullptr, this, nullptr);
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // close() writes the frame and shuts the connection, which stays open until the kernel
        // has taken what is left to write; the process must not end before. Bounded, so a dead
        // link cannot hold up the quit.
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
        socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        // The close may have completed inside the call above. Its quit would then have come before
        // the loop ran and been lost, and the loop would sit out the whole bound.
        if (socket && socket->state() != QAbstractSocket::UnconnectedState) {
            bound.start(kQuitCloseWaitMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    if (socket) {
        socket->abort();
        delete socket.data();
    }
}

// One timer serves both phases in turn: 30 s until the ping, then 10 s for its answer. A pong
// starts the cycle again, so a link that dies silently just after a pong is noticed about 40 s
// later.
void RealtimeService::schedulePing(int gen)
{
    m_awaitingPong = false;
    m_keepAlive->start(kPingIntervalMs, [this, gen] {
        if (gen != m_generation || !m_socket)
            return;
        // The deadline remembers which socket was pinged, so it cannot close a later one.
        QPointer<QWebSocket> socket = m_socket;
        m_awaitingPong = true;
        m_keepAlive->start(kPongTimeoutMs, [this, gen, socket] {
            if (gen != m_generation || !socket || socket != m_socket || !m_awaitingPong)
                return;
            qCInfo(lcRealtime) << "no answer to the keep-alive ping; reconnecting";
            // No close code is passed, so this takes the path of an ordinary loss and reconnects.
            onSocketClosed(std::nullopt, gen, socket);
        });
        socket->ping();
    });
}

void RealtimeService::onPong(QWebSocket *socket, int gen)
{
    // Only the answer to our own ping re-arms; the server may send pongs of its own.
    if (gen != m_generation || socket != m_socket || !m_awaitingPong)
        return;
    schedulePing(gen);
}

QWebSocket *RealtimeService::makeSocket()
{
    QWebSocket *socket = m_socketFactory ? m_socketFactory() : new QWebSocket();
    socket->setParent(this);
    if (!m_api->pins().isEmpty()) {
        // This branch runs only when pins are set. If the peer is not accepted, the errors stand
        // and the handshake fails, which is handled like any other loss.
        socket->setSslConfiguration(m_api->sslConfiguration());
        connect(socket, &QWebSocket::sslErrors, this, [this, socket](const QList<QSslError> &) {
            // The leaf of the handshake, checked against the pins; nothing else of the chain.
            if (m_api->acceptPinnedPeer(socket->sslConfiguration().peerCertificate(), socket->requestUrl().host()))
                socket->ignoreSslErrors();
        });
    }
    return socket;
}

// Disconnecting first keeps the abort from reporting a loss. Deletion is deferred because this
// often runs inside a signal of the same socket, which must outlive its own emit.
void RealtimeService::dropSocket(QWebSocket *socket)
{
    if (!socket)
        return;
    disconnect(socket, nullptr, this, nullptr);
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    socket->deleteLater();
}

QCoro::Task<void> RealtimeService::connectRealtime(int gen)
{
    if (!m_active || gen != m_generation)
        co_return;
    publishStatus(RealtimeStatus::connecting);

    QPointer<RealtimeService> self(this);
    QString ticket;
    bool failed = false;
    try {
        const QJsonObject reply = co_await m_api->postJson(QStringLiteral("/realtime/ticket"));
        ticket = reply.value(QLatin1String("ticket")).toString();
    } catch (...) {
        // Only noted here, because the check below must come first: a stop during the request must
        // not lead to a reconnect.
        failed = true;
    }
    // The service may be destroyed while the request is under way, so the guard is tested before
    // any member is read.
    if (!self || gen != m_generation)
        co_return;
    if (failed) {
        qCDebug(lcRealtime) << "ticket request failed";
        onSocketClosed(std::nullopt, gen, nullptr);
        co_return;
    }

    QWebSocket *socket = makeSocket();
    m_pending = socket;
    connect(socket, &QWebSocket::connected, this, [this, socket, gen] {
        if (gen != m_generation || socket != m_pending) {
            dropSocket(socket); // became ready after a stop: closed at once
            return;
        }
        m_pending = nullptr;
        m_socket = socket;
        m_attempts = 0;
        qCInfo(lcRealtime) << "connected";
        schedulePing(gen);
        // Published last, so a listener that stops the service from here finds the socket and the
        // keep-alive already in place to be taken down.
        publishStatus(RealtimeStatus::connected);
    });
    connect(socket, &QWebSocket::pong, this, [this, socket, gen] { onPong(socket, gen); });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket, gen](const QString &message) {
        if (gen == m_generation && socket == m_socket)
            onSocketMessage(message);
    });
    // Binary frames are not part of the protocol: no handler, so they are dropped.
    auto closed = [this, socket, gen] {
        // The close code counts only for a socket that was open; it is read here because the
        // error and the disconnect of one close may come in either order.
        std::optional<int> code;
        if (socket == m_socket)
            code = int(socket->closeCode());
        onSocketClosed(code, gen, socket);
    };
    connect(socket, &QWebSocket::disconnected, this, closed);
    // One failure can raise both error and disconnected. Whichever reaches onSocketClosed first
    // lets go of the socket; the other then matches neither member and returns, so the loss counts
    // as one attempt.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, closed](QAbstractSocket::SocketError) {
        // Let a disconnect of the same close win, then settle.
        QTimer::singleShot(0, this, closed);
    });
    // A handshake that is never answered (a half-open link, a stuck proxy) counts as a loss, so
    // the usual back-off follows instead of waiting in "connecting" for ever.
    auto *handshake = new QTimer(socket);
    handshake->setSingleShot(true);
    connect(handshake, &QTimer::timeout, this, [this, socket, closed] {
        if (socket == m_pending)
            closed();
    });
    connect(socket, &QWebSocket::connected, handshake, &QTimer::stop);
    handshake->start(kHandshakeTimeoutMs);
    socket->open(buildRealtimeUrl(ticket));
}

void RealtimeService::onSocketMessage(const QString &message)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8(), &error);
    // Text that is not a JSON object is dropped without a word, and the connection stays up.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject object = doc.object();
    if (object.value(QLatin1String("type")).toString() == QLatin1String("hello"))
        return;
    emit eventReceived(parseRealtimeEvent(object));
}

// The socket is null when the ticket request failed and none was made; such a call skips the
// ownership check and goes straight to the back-off.
void RealtimeService::onSocketClosed(std::optional<int> code, int gen, QWebSocket *socket)
{
    if (gen != m_generation)
        return;
    if (socket && socket != m_socket && socket != m_pending)
        return; // a callback of a socket that was already let go
    if (socket)
        dropSocket(socket);
    m_socket = nullptr;
    m_pending = nullptr;
    m_keepAlive->cancel();
    m_awaitingPong = false;

    // An absent code never equals the constant, so only a socket that had been connected can end
    // up here. No reconnect is armed; a new startRealtime is needed.
    if (code == kUnauthorizedCloseCode) {
        qCInfo(lcRealtime) << "session no longer authorised";
        setActive(false);
        if (m_onUnauthorized)
            m_onUnauthorized();
        return;
    }
    if (!m_active)
        return;
    publishStatus(RealtimeStatus::offline);
    // The count before the increment sets the delay, so the first loss after a connection waits 1
    // s plus jitter. With two failures behind it and a draw of 120, the wait is 4120 ms and the
    // count becomes 3.
    const int n = m_attempts++;
    const int delay = backoffMilliseconds(n, m_random(kJitterBoundMs));
    qCInfo(lcRealtime) << "reconnecting in" << delay << "ms";
    m_timer->start(delay, [this, gen] { connectRealtime(gen); });
}

void RealtimeService::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

} // namespace pelvo
