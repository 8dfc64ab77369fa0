#include "api/apiclient.h"

#include "api/localeenv.h"
#include "pelvo/buildconfig.h"
#include "store/securestore.h"

#include <QCoroTask>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <coroutine>

Q_LOGGING_CATEGORY(lcApi, "pelvo.api")

namespace pelvo {

namespace {

// A request body that can be read once, from start to end.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Rewinding is how the manager would send the body again: it is refused, and quietly.
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_pos >= m_data.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
        if (n <= 0)
            return m_pos >= m_data.size() ? -1 : 0;
        memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

const QString kRefreshTokenKey = QString::fromLatin1(SecureStore::kRefreshToken);
const QString kDeviceIdKey = QString::fromLatin1(SecureStore::kDeviceId);

QString failureKindName(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError: return QStringLiteral("connectionTimeout");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("badCertificate");
    case QNetworkReply::OperationCanceledError: return QStringLiteral("cancel");
    default: return QStringLiteral("connectionError");
    }
}

// Writes reach the service once: Qt would send them again by itself when a connection closes
// before the reply, and a repeated create, payment or removal is a second change. A PUT sets a
// whole value, so its repeat changes nothing.
bool sentOnce(const ApiClient::Request &request)
{
    return request.method != "GET" && request.method != "HEAD" && request.method != "PUT";
}

bool isRefreshCode(const std::optional<QString> &code)
{
    return code && (*code == QLatin1String("unauthorized") || *code == QLatin1String("invalid_session"));
}

// Resumes once the reply has finished, or at once when it is destroyed first (its manager went
// away with the client): QCoro's wait for a reply never resumes then, and the coroutines above it
// would stay suspended for good.
struct ReplyEnd {
    explicit ReplyEnd(QNetworkReply *reply) : reply(reply) {}

    QNetworkReply *reply;
    QMetaObject::Connection finished;
    QMetaObject::Connection destroyed;

    bool await_ready() const noexcept { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto resume = [this, awaiting] {
            QObject::disconnect(finished);
            QObject::disconnect(destroyed);
            awaiting.resume();
        };
        // Queued like QCoro's own wait, so the coroutine never runs inside the reply's signal.
        // A queued call still pending when the reply is deleted is dropped; destroyed covers it.
        finished = QObject::connect(reply, &QNetworkReply::finished, reply, resume, Qt::QueuedConnection);
        destroyed = QObject::connect(reply, &QObject::destroyed, resume);
    }
    void await_resume() const noexcept {}
};

} // namespace

ApiClient::ApiClient(QUrl baseUrl, SecureStore *store, const QString &pins, QObject *parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_store(store)
    , m_pins(PinSet::parse(pins, m_baseUrl.host()))
    , m_language(localeLanguagePart(environmentLocale()))
    , m_nam(new QNetworkAccessManager(this))
{
    // Our own timers bound each phase; the manager's single inactivity time-out stays off.
    m_nam->setTransferTimeout(0);
}

ApiClient::ApiClient(QUrl baseUrl, SecureStore *store, QObject *parent)
    : ApiClient(std::move(baseUrl), store, QStringLiteral(PELVO_API_PINS), parent)
{
}

ApiClient::~ApiClient() = default;

void ApiClient::setLanguage(const QString &localeName)
{
    m_language = localeLanguagePart(localeName);
}

QJsonObject ApiClient::replyObject(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

QCoro::Task<QJsonObject> ApiClient::getJson(QString path, QUrlQuery query)
{
    Request r;
    r.method = "GET";
    r.path = std::move(path);
    r.query = std::move(query);
    co_return co_await sendJson(std::move(r));
}

QCoro::Task<QJsonObject> ApiClient::postJson(QString path, QJsonValue data, bool authenticated, QString bearerToken)
{
    Request r;
    r.method = "POST";
    r.path = std::move(path);
    r.body = std::move(data);
    r.channel = authenticated ? Channel::Main : Channel::Plain;
    r.bearerToken = std::move(bearerToken);
    co_return co_await sendJson(std::move(r));
}

QCoro::Task<QJsonObject> ApiClient::deleteJson(QString path, QJsonValue data)
{
    Request r;
    r.method = "DELETE";
    r.path = std::move(path);
    r.body = std::move(data);
    co_return co_await sendJson(std::move(r));
}

QCoro::Task<QJsonObject> ApiClient::patchJson(QString path, QJsonObject body)
{
    Request r;
    r.method = "PATCH";
    r.path = std::move(path);
    r.body = std::move(body);
    co_return co_await sendJson(std::move(r));
}

QCoro::Task<QJsonObject> ApiClient::putJson(QString path, QJsonObject body)
{
    Request r;
    r.method = "PUT";
    r.path = std::move(path);
    r.body = std::move(body);
    co_return co_await sendJson(std::move(r));
}

QCoro::Task<QByteArray> ApiClient::getJsonBytes(QString path, QUrlQuery query)
{
    Request r;
    r.method = "GET";
    r.path = std::move(path);
    r.query = std::move(query);
    Outcome out = co_await perform(std::move(r));
    if (!out.ok)
        throw mapHttpError(out.failure);
    co_return out.body;
}

QCoro::Task<ApiBytesReply> ApiClient::getBytes(QString path, QUrlQuery query)
{
    Request r;
    r.method = "GET";
    r.path = std::move(path);
    r.query = std::move(query);
    r.exportTiming = true;
    Outcome out = co_await perform(std::move(r));
    if (!out.ok)
        throw mapHttpError(out.failure);
    co_return ApiBytesReply{out.status, out.body, out.headers};
}

QCoro::Task<QJsonObject> ApiClient::upload(QUrl url, QHttpMultiPart *multipart)
{
    Request r;
    r.method = "POST";
    r.absoluteUrl = std::move(url);
    r.channel = Channel::Upload;
    r.multipart = multipart;
    co_return co_await sendJson(std::move(r));
}

QCoro::Task<QJsonObject> ApiClient::sendJson(Request request)
{
    Outcome out = co_await perform(std::move(request));
    if (!out.ok)
        throw mapHttpError(out.failure);
    co_return replyObject(out.body);
}

QCoro::Task<ApiClient::Outcome> ApiClient::perform(Request request)
{
    // Only the outcome the caller gets is logged: a 401 that the refresh and replay mended is no failure.
    const QByteArray method = request.method;
    const QString path = request.channel == Channel::Upload ? request.absoluteUrl.path() : m_baseUrl.path() + request.path;
    Outcome out = co_await performWithReplay(std::move(request));
    if (!out.ok)
        qCDebug(lcApi).noquote() << method << path << "failed:"
                                 << (out.failure.hasReply ? QString::number(out.status) : out.failure.kind);
    co_return out;
}

bool ApiClient::isOpenPath(const QString &path)
{
    return path == QLatin1String("/app/config") || path.startsWith(QLatin1String("/app/translations/"))
           || path.startsWith(QLatin1String("/auth/"));
}

void ApiClient::endSession()
{
    m_accessToken.reset();
    ++m_sessionEpoch;
    // Taken first: an abort may finish a reply, and its request then leaves the list.
    const QList<QPointer<QNetworkReply>> replies = std::exchange(m_sessionReplies, {});
    for (const QPointer<QNetworkReply> &reply : replies)
        if (reply && !reply->isFinished())
            reply->abort();
}

QCoro::Task<ApiClient::Outcome> ApiClient::performWithReplay(Request request)
{
    QPointer<ApiClient> self(this);
    const quint64 epoch = m_sessionEpoch;
    for (;;) {
        QNetworkRequest networkRequest = co_await prepare(request);
        if (!self)
            throw ApiError::networkError(QStringLiteral("cancel"));
        // Checked after prepare, which waits for a refresh under way: a request of a session that
        // ended meanwhile, or one that needs a session while there is none, never leaves.
        if (request.channel == Channel::Main && !isOpenPath(request.path)) {
            if (epoch != m_sessionEpoch) {
                Outcome cancelled;
                cancelled.failure.kind = QStringLiteral("cancel");
                co_return cancelled;
            }
            if (!m_accessToken || m_accessToken->isEmpty()) {
                Outcome refused;
                refused.failure.kind = QStringLiteral("cancel");
                refused.failure.attached = ApiError::sessionExpired();
                co_return refused;
            }
        }
        // The access token this attempt carries: a 401 for a token that has since been replaced
        // needs no refresh of its own.
        const std::optional<QString> sentToken = m_accessToken;
        Outcome out = co_await transmit(std::move(networkRequest), request);
        if (!self)
            throw ApiError::networkError(QStringLiteral("cancel"));
        // What answers after its session ended starts no refresh and signs nobody out who signed
        // in since. A read's answer is nobody's; a write keeps its answer, since what it did stands.
        if (request.channel == Channel::Main && epoch != m_sessionEpoch && !isOpenPath(request.path)) {
            if (request.method != "GET")
                co_return out;
            Outcome cancelled;
            cancelled.failure.kind = QStringLiteral("cancel");
            co_return cancelled;
        }
        if (out.ok || request.channel == Channel::Upload || !out.failure.hasReply)
            co_return out;

        // Maintenance concerns every API request, signed in or not (a sign-in meets it too).
        const auto code = readErrorCode(out.failure.body);
        if (out.failure.status == 503 && code == QLatin1String("maintenance") && m_onMaintenance)
            m_onMaintenance(request.path);
        // The refresh and replay belong to the main client only.
        if (request.channel != Channel::Main)
            co_return out;
        if (out.failure.status == 401 && isRefreshCode(code) && !request.retried) {
            if (m_accessToken && m_accessToken != sentToken && !refreshInFlight()) {
                // Another request's refresh already renewed the token: replay with it.
                request.retried = true;
                continue;
            }
            const bool refreshed = co_await refreshAccessToken();
            if (!self)
                throw ApiError::networkError(QStringLiteral("cancel"));
            if (epoch != m_sessionEpoch)
                co_return out;
            if (refreshed) {
                // Replayed once; its request hook sets the new bearer token.
                request.retried = true;
                continue;
            }
            if (m_onSessionExpired)
                m_onSessionExpired();
            out.failure.attached = ApiError::sessionExpired();
        }
        co_return out;
    }
}

QCoro::Task<QNetworkRequest> ApiClient::prepare(const Request &request)
{
    QUrl url;
    if (request.channel == Channel::Upload) {
        url = request.absoluteUrl;
    } else {
        url = m_baseUrl;
        url.setPath(m_baseUrl.path() + request.path);
        if (!request.query.isEmpty())
            url.setQuery(request.query);
    }
    QNetworkRequest networkRequest(url);
    if (request.channel == Channel::Upload)
        co_return networkRequest;

    QByteArray authorization;
    if (!request.bearerToken.isEmpty())
        authorization = "Bearer " + request.bearerToken.toUtf8();
    if (request.channel == Channel::Main) {
        // Requests that start while a refresh runs go out with its new token.
        if (auto flight = m_refresh) {
            QPointer<ApiClient> self(this);
            try {
                co_await flight->wait();
            } catch (...) {
            }
            // The refresh also ends when the client is deleted; the caller sees that and cancels.
            if (!self)
                co_return networkRequest;
        }
        if (m_accessToken && !m_accessToken->isEmpty())
            authorization = "Bearer " + m_accessToken->toUtf8();
    }

    // The common headers, in their order.
    QPointer<ApiClient> alive(this);
    const QString deviceId = co_await readOrCreateDeviceId();
    if (!alive)
        co_return networkRequest;
    networkRequest.setRawHeader("X-Platform", "linux");
    networkRequest.setRawHeader("X-Device-Id", deviceId.toUtf8());
    networkRequest.setRawHeader("Accept-Language", m_language.toUtf8());
    networkRequest.setRawHeader("Content-Type", "application/json");
    if (!authorization.isEmpty())
        networkRequest.setRawHeader("Authorization", authorization);
    co_return networkRequest;
}

QCoro::Task<ApiClient::Outcome> ApiClient::transmit(QNetworkRequest networkRequest, const Request &request)
{
    if (!m_pins.isEmpty())
        networkRequest.setSslConfiguration(sslConfiguration());

    QByteArray payload;
    if (request.body.isObject())
        payload = QJsonDocument(request.body.toObject()).toJson(QJsonDocument::Compact);
    else if (request.body.isArray())
        payload = QJsonDocument(request.body.toArray()).toJson(QJsonDocument::Compact);

    // The manager tells when a request went out (requestSent) only for requests without an upload
    // device or whose device it has read to the end; an empty device never ends, so a request
    // without a body goes out with none and the phase timers below see every request leave.
    QNetworkReply *reply = nullptr;
    if (request.multipart)
        reply = m_nam->post(networkRequest, request.multipart);
    else if (request.method == "GET")
        reply = m_nam->get(networkRequest);
    else if (payload.isEmpty() && sentOnce(request)) {
        // The manager repeats a request without an upload device freely; one that cannot be
        // rewound it fails instead. Said outright: some front ends refuse a POST that names no length.
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        auto *body = new OneShotBody(QByteArray());
        reply = m_nam->sendCustomRequest(networkRequest, request.method, body);
        body->setParent(reply);
    } else if (request.method == "DELETE" && payload.isEmpty())
        reply = m_nam->deleteResource(networkRequest);
    else if (payload.isEmpty()) {
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        reply = m_nam->sendCustomRequest(networkRequest, request.method, static_cast<QIODevice *>(nullptr));
    } else if (sentOnce(request)) {
        // Unbuffered and unable to rewind: where the manager would quietly send the body again,
        // it fails the reply instead.
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
        auto *body = new OneShotBody(payload);
        reply = m_nam->sendCustomRequest(networkRequest, request.method, body);
        body->setParent(reply);
    } else {
        reply = m_nam->sendCustomRequest(networkRequest, request.method, payload);
    }
    if (request.multipart)
        request.multipart->setParent(reply);
    // Only reads are cancelled at a sign-out: a write already on its way is left to answer, so that
    // its outcome (an account deleted, a bill closed) is known rather than lost.
    if (request.channel == Channel::Main && request.method == "GET") {
        m_sessionReplies.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull() || r->isFinished(); });
        m_sessionReplies.append(reply);
    }
    // The manager deletes its replies when the client goes away, so the reply may be gone when
    // the wait below ends.
    struct ReplyOwner {
        QPointer<QNetworkReply> reply;
        ~ReplyOwner()
        {
            if (reply)
                reply->deleteLater();
        }
    } owner{reply};

    const QString host = networkRequest.url().host();
    connect(reply, &QNetworkReply::sslErrors, reply, [this, reply, host](const QList<QSslError> &) {
        if (m_pins.isEmpty())
            return; // ordinary verification: the errors stand
        // Only the leaf is judged: the handshake proved its key, not the keys of the other chain members.
        if (acceptPinnedPeer(reply->sslConfiguration().peerCertificate(), host))
            reply->ignoreSslErrors();
        else
            qCWarning(lcApi) << "certificate refused for" << host;
    });

    // Phases: connect, then send, then receive. Each has its own limit; progress restarts it.
    // A JSON reply also has a size cap and an overall deadline from its first byte on, so a
    // huge or dripping reply cannot hold a request (and its memory) for ever; an export keeps
    // only its progress timer.
    enum class Phase { Connect, Send, Receive };
    const bool upload = request.channel == Channel::Upload;
    const bool json = !request.exportTiming;
    const Clock sendLimit = upload ? m_timeouts.uploadSend : m_timeouts.send;
    const Clock receiveLimit = upload ? Clock{0} : request.exportTiming ? m_timeouts.exportReceive : m_timeouts.receive;
    Phase phase = Phase::Connect;
    QString cut; // why the client ended the request, when it did
    QTimer timer;
    timer.setSingleShot(true);
    QTimer deadline;
    deadline.setSingleShot(true);
    auto arm = [&](Clock limit) {
        if (limit.count() > 0)
            timer.start(limit);
        else
            timer.stop();
    };
    auto abortWith = [&](const QString &reason) {
        if (!cut.isEmpty())
            return;
        cut = reason;
        reply->abort();
    };
    connect(&timer, &QTimer::timeout, reply, [&] {
        abortWith(phase == Phase::Connect ? QStringLiteral("connectionTimeout")
                  : phase == Phase::Send  ? QStringLiteral("sendTimeout")
                                          : QStringLiteral("receiveTimeout"));
    });
    connect(&deadline, &QTimer::timeout, reply, [&] { abortWith(QStringLiteral("receiveTimeout")); });
    connect(reply, &QNetworkReply::uploadProgress, &timer, [&](qint64 sent, qint64) {
        if (phase == Phase::Receive || sent <= 0)
            return;
        phase = Phase::Send;
        arm(sendLimit);
    });
    connect(reply, &QNetworkReply::requestSent, &timer, [&] {
        phase = Phase::Receive;
        arm(receiveLimit);
    });
    auto receiving = [&] {
        phase = Phase::Receive;
        arm(receiveLimit);
        if (json && !deadline.isActive() && m_timeouts.replyDeadline.count() > 0)
            deadline.start(m_timeouts.replyDeadline);
    };
    connect(reply, &QNetworkReply::metaDataChanged, &timer, [&] {
        receiving();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (json && length.isValid() && length.toLongLong() > kMaxJsonReplyBytes)
            abortWith(QStringLiteral("replyTooLarge"));
    });
    connect(reply, &QNetworkReply::downloadProgress, &timer, receiving);
    // A JSON reply is taken as it arrives, through a small read buffer, so the cap holds the
    // memory too and not only the outcome.
    QByteArray body;
    if (json) {
        reply->setReadBufferSize(kJsonReadBufferBytes);
        connect(reply, &QNetworkReply::readyRead, &timer, [&] {
            if (!cut.isEmpty())
                return;
            body += reply->readAll();
            if (body.size() > kMaxJsonReplyBytes)
                abortWith(QStringLiteral("replyTooLarge"));
        });
    }
    // A write without a body goes out with an empty upload device, which the manager never
    // reports as sent: its connect and its wait for the reply share one limit.
    if (!request.multipart && request.method != "GET" && payload.isEmpty() && sentOnce(request)) {
        phase = Phase::Receive;
        arm(m_timeouts.connect + receiveLimit);
    } else {
        arm(m_timeouts.connect);
    }

    co_await ReplyEnd(reply);
    timer.stop();
    deadline.stop();

    Outcome out;
    if (!owner.reply) {
        out.failure.kind = QStringLiteral("cancel");
        co_return out;
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (cut.isEmpty())
        out.body = body + reply->readAll();
    if (out.body.size() > kMaxJsonReplyBytes && json)
        cut = QStringLiteral("replyTooLarge");
    out.headers = reply->rawHeaderPairs();
    if (out.status >= 200 && out.status < 300 && cut.isEmpty()) {
        out.ok = true;
        co_return out;
    }
    out.failure.hasReply = out.status != 0 && cut.isEmpty();
    out.failure.status = out.status;
    out.failure.body = out.body;
    out.failure.kind = cut.isEmpty() ? failureKindName(reply->error()) : cut;
    co_return out;
}

QCoro::Task<void> ApiClient::storeSessionTokens(QJsonObject reply)
{
    const QJsonValue session = reply.value(QLatin1String("session"));
    if (session.isObject()) {
        const QJsonObject pair = session.toObject();
        const QJsonValue access = pair.value(QLatin1String("access_token"));
        m_accessToken = access.isString() ? std::optional<QString>(access.toString()) : std::nullopt;
        const QJsonValue refresh = pair.value(QLatin1String("refresh_token"));
        // Without a new refresh token the stored one is kept rather than erased.
        if (refresh.isString() && !refresh.toString().isEmpty())
            co_await writeRefreshToken(refresh.toString());
    }
    if (m_onSessionRefreshed)
        m_onSessionRefreshed(reply);
}

QCoro::Task<bool> ApiClient::refreshAccessToken()
{
    if (auto running = m_refresh)
        co_return co_await running->wait();
    auto flight = std::make_shared<SharedFlight<bool>>();
    m_refresh = flight;
    QPointer<ApiClient> self(this);
    bool outcome = false;
    std::exception_ptr failure;
    try {
        outcome = co_await runRefresh();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && m_refresh == flight)
        m_refresh.reset();
    // Waiters always get an outcome; only the runner sees a store failure.
    flight->finish(outcome);
    if (failure)
        std::rethrow_exception(failure);
    co_return outcome;
}

QCoro::Task<bool> ApiClient::runRefresh()
{
    const quint64 epoch = m_sessionEpoch;
    QPointer<ApiClient> self(this);
    std::optional<QString> token;
    try {
        token = co_await readRefreshToken();
    } catch (const SecureStoreError &) {
        co_return false;
    }
    if (!token || token->isEmpty())
        co_return false;

    Request r;
    r.method = "POST";
    r.path = QStringLiteral("/auth/refresh");
    r.body = QJsonObject{{QStringLiteral("refresh_token"), *token}};
    r.channel = Channel::Plain;
    Outcome out;
    try {
        out = co_await perform(std::move(r));
    } catch (const SecureStoreError &) {
        co_return false; // the device id could not be read
    }
    // The session was ended while the refresh was on the way: its new tokens must not bring it back.
    if (!self || epoch != m_sessionEpoch)
        co_return false;
    if (out.ok) {
        const QJsonObject reply = replyObject(out.body);
        if (!reply.value(QLatin1String("session")).isObject())
            co_return false;
        try {
            co_await storeSessionTokens(reply);
        } catch (...) {
            co_return false;
        }
        co_return true;
    }
    if (out.failure.hasReply && out.failure.status == 401) {
        m_accessToken.reset();
        co_await deleteRefreshToken();
        co_return false;
    }
    // No reply or another status: the stored token stays for a later try.
    co_return false;
}

QCoro::Task<void> ApiClient::deleteRefreshToken()
{
    if (m_sessionInMemory) {
        holdSessionInMemory(false);
        co_return;
    }
    co_await m_store->remove(kRefreshTokenKey);
}

QCoro::Task<std::optional<QString>> ApiClient::readRefreshToken()
{
    if (m_sessionInMemory)
        co_return std::optional<QString>(m_heldRefreshToken);
    co_return co_await m_store->read(kRefreshTokenKey);
}

QCoro::Task<void> ApiClient::writeRefreshToken(QString token)
{
    if (m_sessionInMemory) {
        m_heldRefreshToken = std::move(token);
        co_return;
    }
    co_await m_store->write(kRefreshTokenKey, token);
}

void ApiClient::holdSessionInMemory(bool held)
{
    m_sessionInMemory = held;
    m_heldRefreshToken.reset();
}

QCoro::Task<QString> ApiClient::readOrCreateDeviceId()
{
    // A copy: QCoro's co_return moves from a non-const lvalue, which would empty the member.
    if (m_deviceId)
        co_return QString(*m_deviceId);
    if (auto running = m_deviceFlight)
        co_return co_await running->wait();
    auto flight = std::make_shared<SharedFlight<QString>>();
    m_deviceFlight = flight;
    QPointer<ApiClient> self(this);
    try {
        QString id;
        try {
            const std::optional<QString> stored = co_await m_store->read(kDeviceIdKey);
            id = stored.value_or(QString());
            if (id.isEmpty()) {
                id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
                co_await m_store->write(kDeviceIdKey, id);
            }
        } catch (const SecureStoreError &) {
            // Without a working keyring the program still talks to the service: the id then
            // holds for this run only, and the next start tries to keep one again.
            if (id.isEmpty())
                id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            qCWarning(lcApi) << "the secure store is not available; the device id holds for this run only";
        }
        if (self) {
            m_deviceId = id;
            m_deviceFlight.reset();
        }
        flight->finish(id);
        co_return id;
    } catch (...) {
        if (self)
            m_deviceFlight.reset();
        flight->fail(std::current_exception());
        throw;
    }
}

QSslConfiguration ApiClient::sslConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!m_pins.isEmpty())
        configuration.setCaCertificates({}); // trust no root: every peer goes to the pin check
    return configuration;
}

bool ApiClient::acceptPinnedPeer(const QSslCertificate &leaf, const QString &host) const
{
    return !m_pins.isEmpty() && m_pins.checkServerCertificate(leaf, host);
}

} // namespace pelvo
