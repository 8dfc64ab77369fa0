#pragma once

#include "records/enums.h"

#include "realtime/oneshottimer.h"
#include "realtime/realtimeevent.h"
#include "realtime/realtimefeed.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace pelvo {

class ApiClient;

// The one realtime socket of a signed-in session: ticket, socket, events, status, keep-alive and
// back-off.
class RealtimeService : public RealtimeFeed
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:

    static constexpr int kUnauthorizedCloseCode = 4401;
    static constexpr int kHandshakeTimeoutMs = 15000;
    static constexpr int kMaxBackoffSeconds = 30;
    static constexpr int kJitterBoundMs = 500;
    // A socket can die without a close (a dropped link, a sleeping laptop): a ping every 30 s
    // that gets no pong within 10 s counts as a loss.
    static constexpr int kPingIntervalMs = 30000;
    static constexpr int kPongTimeoutMs = 10000;
    // How long quitting may wait for the close frame to be written out.
    static constexpr int kQuitCloseWaitMs = 1000;

    using SocketFactory = std::function<QWebSocket *()>;
    // A draw in [0, bound).
    using RandomSource = std::function<int(int bound)>;

    explicit RealtimeService(ApiClient *api, QObject *parent = nullptr);
    ~RealtimeService() override;

    void setReconnectTimer(std::unique_ptr<OneShotTimer> timer);
    void setKeepAliveTimer(std::unique_ptr<OneShotTimer> timer);
    void setRandomSource(RandomSource random) { m_random = std::move(random); }
    void setSocketFactory(SocketFactory factory) { m_socketFactory = std::move(factory); }
    // Set by the session controller: sign out with "access_revoked".
    void setOnUnauthorized(std::function<void()> callback) { m_onUnauthorized = std::move(callback); }

    bool isActive() const { return m_active; }
    int attempts() const { return m_attempts; }
    int generation() const { return m_generation; }

    void startRealtime();
    // Stops for good until the next startRealtime; waits for the socket to close.
    QCoro::Task<void> disconnectRealtime();
    // Stops and closes the socket with "going away", blocking (bounded) until the close frame is
    // written out: the process ends right after. Runs on the application's aboutToQuit.
    void closeForQuit();

    [[nodiscard]] QUrl buildRealtimeUrl(const QString &ticket) const;
    // min(2^n, 30) s plus the jitter.
    [[nodiscard]] static int backoffMilliseconds(int attempts, int jitterMs);

signals:
    void activeChanged();

private:
    QCoro::Task<void> connectRealtime(int gen);
    void onSocketMessage(const QString &message);
    void onSocketClosed(std::optional<int> code, int gen, QWebSocket *socket);
    void setActive(bool active);
    QWebSocket *makeSocket();
    void dropSocket(QWebSocket *socket);
    void stop();
    void schedulePing(int gen);
    void onPong(QWebSocket *socket, int gen);

    ApiClient *m_api;
    std::unique_ptr<OneShotTimer> m_timer;
    std::unique_ptr<OneShotTimer> m_keepAlive;
    RandomSource m_random;
    SocketFactory m_socketFactory;
    std::function<void()> m_onUnauthorized;
    QPointer<QWebSocket> m_socket;   // the connected one
    QPointer<QWebSocket> m_pending;  // opening
    int m_attempts = 0;
    bool m_active = false;
    bool m_awaitingPong = false;
    int m_generation = 0;
};


} // namespace pelvo
