#pragma once

#include "api/apierror.h"
#include "api/pinning.h"
#include "api/sharedflight.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace pelvo {

class SecureStore;

// A reply kept as bytes (report exports).
struct ApiBytesReply {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The one HTTP JSON client of the program. Every verb completes with a JSON object or throws an
// ApiError; repositories wrap them in runApiCall. Main requests carry the session and go through
// the refresh-and-replay rule; plain requests (sign-in, TOTP, refresh, log-out, forced password
// change) carry only the common headers; uploads carry nothing.
class ApiClient : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::milliseconds;
    struct Timeouts {
        Clock connect{8000};
        Clock send{15000};
        Clock receive{15000};
        Clock uploadSend{60000};
        Clock exportReceive{60000};
        // A JSON reply from its first byte to its last, however steadily it arrives.
        Clock replyDeadline{60000};
    };
    // A larger JSON reply ends as the network error "replyTooLarge"; exports have no cap.
    static constexpr qint64 kMaxJsonReplyBytes = 32 * 1024 * 1024;
    static constexpr qint64 kJsonReadBufferBytes = 1024 * 1024;

    enum class Channel { Main, Plain, Upload };

    struct Request {
        QByteArray method = "GET";
        QString path;       // relative to the base URL; ignored for uploads
        QUrl absoluteUrl;   // uploads only
        QUrlQuery query;
        QJsonValue body = QJsonValue(QJsonValue::Undefined); // undefined: no body
        QString bearerToken; // plain requests that carry a step token
        Channel channel = Channel::Main;
        bool retried = false;
        bool exportTiming = false;
        QHttpMultiPart *multipart = nullptr;
    };

    // `pins`: the build setting apiPins ("a,b"); empty turns pinning off.
    ApiClient(QUrl baseUrl, SecureStore *store, const QString &pins, QObject *parent = nullptr);
    // With the build setting's pins.
    ApiClient(QUrl baseUrl, SecureStore *store, QObject *parent = nullptr);
    ~ApiClient() override;

    QUrl baseUrl() const { return m_baseUrl; }
    SecureStore *secureStore() const { return m_store; }
    const PinSet &pins() const { return m_pins; }

    void setTimeouts(const Timeouts &timeouts) { m_timeouts = timeouts; }
    Timeouts timeouts() const { return m_timeouts; }
    // "Accept-Language": the operating system's locale name (the process locale by default) cut before
    // its first "_" (localeLanguagePart), whatever language the app shows.
    void setLanguage(const QString &localeName);
    QString language() const { return m_language; }

    // Request verbs. POST, PATCH and DELETE go out once: where a connection closes before the
    // reply, the network layer does not send them again and the caller sees a network failure.
    QCoro::Task<QJsonObject> getJson(QString path, QUrlQuery query = {});
    QCoro::Task<QJsonObject> postJson(QString path, QJsonValue data = QJsonValue(QJsonValue::Undefined),
                                      bool authenticated = true, QString bearerToken = {});
    QCoro::Task<QJsonObject> deleteJson(QString path, QJsonValue data = QJsonValue(QJsonValue::Undefined));
    QCoro::Task<QJsonObject> patchJson(QString path, QJsonObject body);
    QCoro::Task<QJsonObject> putJson(QString path, QJsonObject body);
    // A JSON GET whose body is read by the caller itself (to keep the order of an object's keys):
    // the same rules, time-outs and size cap as getJson.
    QCoro::Task<QByteArray> getJsonBytes(QString path, QUrlQuery query = {});
    // A GET whose reply is a file (report export): main client, receive time-out of exports.
    QCoro::Task<ApiBytesReply> getBytes(QString path, QUrlQuery query = {});
    // The multipart upload to a presigned URL: no base URL, no hooks. `multipart` is parented to the reply.
    QCoro::Task<QJsonObject> upload(QUrl url, QHttpMultiPart *multipart);
    // Runs a request with its hooks and the reply rule.
    QCoro::Task<QJsonObject> sendJson(Request request);

    // Session.
    std::optional<QString> accessToken() const { return m_accessToken; }
    void setAccessToken(std::optional<QString> token) { m_accessToken = std::move(token); }
    // Every sign-out comes through here: the access token goes, the session's reads in flight
    // are cancelled (a write on its way is left to answer: what it did stands), and a refresh
    // still under way stores nothing when it answers.
    void endSession();
    // Paths that go out without a session: the configuration, the remote texts, the sign-in
    // steps. Any other request of the main client is refused here while there is no token.
    [[nodiscard]] static bool isOpenPath(const QString &path);
    bool refreshInFlight() const { return m_refresh != nullptr; }
    // Stores the pair of a reply's "session"; a missing "refresh_token" keeps the stored one.
    QCoro::Task<void> storeSessionTokens(QJsonObject reply);
    // Single flight: concurrent callers share one POST /auth/refresh. True when new tokens were stored.
    QCoro::Task<bool> refreshAccessToken();
    QCoro::Task<void> deleteRefreshToken();
    QCoro::Task<std::optional<QString>> readRefreshToken();
    QCoro::Task<void> writeRefreshToken(QString token);
    // After the keyring refused a sign-in's secrets: the refresh token then lives in memory for
    // this run only, and the keyring is not asked for it until deleteRefreshToken ends that session.
    void holdSessionInMemory(bool held);
    bool sessionHeldInMemory() const { return m_sessionInMemory; }
    // Read once, created once even when several requests start together.
    QCoro::Task<QString> readOrCreateDeviceId();

    using SessionRefreshedCallback = std::function<void(const QJsonObject &reply)>;
    using Callback = std::function<void()>;
    void setOnSessionRefreshed(SessionRefreshedCallback callback) { m_onSessionRefreshed = std::move(callback); }
    // Session restore puts its own catcher in front of this one for one refresh.
    SessionRefreshedCallback onSessionRefreshed() const { return m_onSessionRefreshed; }
    void setOnSessionExpired(Callback callback) { m_onSessionExpired = std::move(callback); }
    // Told the path of the request that met maintenance, so the configuration's own request
    // does not ask for itself again.
    using MaintenanceCallback = std::function<void(const QString &path)>;
    void setOnMaintenance(MaintenanceCallback callback) { m_onMaintenance = std::move(callback); }

    // TLS set-up shared with the realtime socket: with pins, no root is trusted and the leaf goes
    // to the pin check.
    QSslConfiguration sslConfiguration() const;
    [[nodiscard]] bool acceptPinnedPeer(const QSslCertificate &leaf, const QString &host) const;

    // The reply rule: an object body is the result, anything else is {}.
    [[nodiscard]] static QJsonObject replyObject(const QByteArray &body);

private:
    struct Outcome {
        bool ok = false;
        int status = 0;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        HttpFailure failure;
    };

    // One request with its refresh and replay; logs the outcome when it failed.
    QCoro::Task<Outcome> perform(Request request);
    QCoro::Task<Outcome> performWithReplay(Request request);
    QCoro::Task<QNetworkRequest> prepare(const Request &request);
    QCoro::Task<Outcome> transmit(QNetworkRequest networkRequest, const Request &request);
    QCoro::Task<bool> runRefresh();

    QUrl m_baseUrl;
    SecureStore *m_store;
    PinSet m_pins;
    Timeouts m_timeouts;
    QString m_language;
    QNetworkAccessManager *m_nam;
    std::optional<QString> m_accessToken;
    // Raised by endSession(); a request or refresh begun under an older value belongs to a
    // session that is over.
    quint64 m_sessionEpoch = 0;
    QList<QPointer<QNetworkReply>> m_sessionReplies;
    bool m_sessionInMemory = false;
    std::optional<QString> m_heldRefreshToken;
    std::optional<QString> m_deviceId;
    std::shared_ptr<SharedFlight<QString>> m_deviceFlight;
    std::shared_ptr<SharedFlight<bool>> m_refresh;
    SessionRefreshedCallback m_onSessionRefreshed;
    Callback m_onSessionExpired;
    MaintenanceCallback m_onMaintenance;
};

} // namespace pelvo
