#pragma once

#include "records/enums.h"

#include "realtime/realtimeevent.h"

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

// Runs the reconnection wait. Tests swap it to record the delays and fire them by hand.
class ReconnectTimer
{
public:
    virtual ~ReconnectTimer() = default;
    virtual void start(int milliseconds, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// The one realtime socket of a signed-in session: ticket, socket, events, status and back-off.
class RealtimeService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(pelvo::RealtimeStatusEnum::Value status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY statusChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:

    static constexpr int kUnauthorizedCloseCode = 4401;
    static constexpr int kHandshakeTimeoutMs = 15000;
    static constexpr int kMaxBackoffSeconds = 30;
    static constexpr int kJitterBoundMs = 500;

    using SocketFactory = std::function<QWebSocket *()>;
    // A draw in [0, bound).
    using RandomSource = std::function<int(int bound)>;

    explicit RealtimeService(ApiClient *api, QObject *parent = nullptr);
    ~RealtimeService() override;

    void setReconnectTimer(std::unique_ptr<ReconnectTimer> timer);
    void setRandomSource(RandomSource random) { m_random = std::move(random); }
    void setSocketFactory(SocketFactory factory) { m_socketFactory = std::move(factory); }
    // Set by the session controller: sign out with "access_revoked".
    void setOnUnauthorized(std::function<void()> callback) { m_onUnauthorized = std::move(callback); }

    RealtimeStatus status() const { return m_status.value_or(RealtimeStatus::offline); }
    bool hasStatus() const { return m_status.has_value(); }
    bool isActive() const { return m_active; }
    int attempts() const { return m_attempts; }
    int generation() const { return m_generation; }

    void startRealtime();
    // Stops for good until the next startRealtime; waits for the socket to close.
    QCoro::Task<void> disconnectRealtime();

    [[nodiscard]] QUrl buildRealtimeUrl(const QString &ticket) const;
    // min(2^n, 30) s plus the jitter.
    [[nodiscard]] static int backoffMilliseconds(int attempts, int jitterMs);

signals:
    void eventReceived(const pelvo::RealtimeEvent &event);
    void statusChanged(pelvo::RealtimeStatusEnum::Value status);
    void activeChanged();

private:
    QCoro::Task<void> connectRealtime(int gen);
    void onSocketMessage(const QString &message);
    void onSocketClosed(std::optional<int> code, int gen, QWebSocket *socket);
    void publish(RealtimeStatus status);
    void setActive(bool active);
    QWebSocket *makeSocket();
    void dropSocket(QWebSocket *socket);

    ApiClient *m_api;
    std::unique_ptr<ReconnectTimer> m_timer;
    RandomSource m_random;
    SocketFactory m_socketFactory;
    std::function<void()> m_onUnauthorized;
    QPointer<QWebSocket> m_socket;   // the connected one
    QPointer<QWebSocket> m_pending;  // opening
    std::optional<RealtimeStatus> m_status;
    int m_attempts = 0;
    bool m_active = false;
    int m_generation = 0;
};


} // namespace pelvo
