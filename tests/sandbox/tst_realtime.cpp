#include "netfixture.h"

#include "realtime/realtimeservice.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTimer>
#include <QWebSocket>

using namespace pelvo;

namespace {
// Records the waits and fires them when the test says so.
class ManualTimer : public OneShotTimer
{
public:
    QList<int> *delays;
    std::function<void()> pending;
    explicit ManualTimer(QList<int> *d) : delays(d) {}
    void start(int ms, std::function<void()> fire) override
    {
        delays->append(ms);
        pending = std::move(fire);
    }
    void cancel() override { pending = nullptr; }
    bool isActive() const override { return bool(pending); }
    void fire()
    {
        auto f = std::exchange(pending, nullptr);
        if (f)
            f();
    }
};
} // namespace

class TestRealtime : public QObject
{
    Q_OBJECT
    NetFixture f;
    std::unique_ptr<RealtimeService> rt;
    QList<int> delays;
    ManualTimer *timer = nullptr;
    QList<int> keepAliveDelays;
    ManualTimer *keepAlive = nullptr;
    int draws = 0;

    bool waitStatus(RealtimeStatus want, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return rt->hasStatus() && rt->status() == want; }, ms);
    }

private slots:
    void init()
    {
        f.start();
        f.signInOwner();
        rt = std::make_unique<RealtimeService>(f.api.get());
        delays.clear();
        draws = 0;
        auto t = std::make_unique<ManualTimer>(&delays);
        timer = t.get();
        rt->setReconnectTimer(std::move(t));
        keepAliveDelays.clear();
        auto k = std::make_unique<ManualTimer>(&keepAliveDelays);
        keepAlive = k.get();
        rt->setKeepAliveTimer(std::move(k));
        rt->setRandomSource([this](int bound) {
            Q_ASSERT(bound == 500);
            return (++draws * 37) % bound; // a fresh draw every time
        });
    }
    void cleanup()
    {
        rt.reset();
        f.stop();
    }

    void connectsAndDeliversEvents()
    {
        QSignalSpy events(rt.get(), &RealtimeService::eventReceived);
        rt->startRealtime();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        QCOMPARE(f.server->hub().count(), 1);
        // Malformed frames are dropped and keep the socket open; hello is no event.
        for (const char *raw : {"not json", "[1,2]", "{\"type\":\"hello\"}"})
            f.http->sendJson("POST", "/_sandbox/realtime/emit", {{"raw", raw}});
        f.http->sendJson("POST", "/_sandbox/realtime/emit", {{"raw", "{\"type\":\"x.y\"}"}, {"binary", true}});
        f.http->sendJson("POST", "/_sandbox/realtime/emit", {{"type", "table.updated"}, {"branch_id", "br_1"}, {"data", QJsonObject{{"table_id", "tb_1"}}}});
        // Frames come in order: once a marker sent last is in, every frame before it was read.
        f.http->sendJson("POST", "/_sandbox/realtime/emit", {{"type", "test.marker"}});
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 3000);
        QCOMPARE(events.last().first().value<RealtimeEvent>().type, QStringLiteral("test.marker"));
        const auto e = events.first().first().value<RealtimeEvent>();
        QCOMPARE(e.type, QStringLiteral("table.updated"));
        QCOMPARE(e.branchId, std::optional<QString>(QStringLiteral("br_1")));
        QCOMPARE(rt->status(), RealtimeStatus::connected);
        QCOMPARE(f.requests("/v1/realtime/ticket").size(), 1);
    }

    void backoffSequenceWithFreshTickets()
    {
        rt->startRealtime();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        // Every further upgrade is refused: seven losses in a row.
        f.fault({{"path", "/v1/realtime/ws"}, {"action", "refuse_ws"}, {"count", 100}});
        f.http->sendJson("POST", "/_sandbox/realtime/close", {{"code", 1011}});
        for (int i = 0; i < 7; ++i) {
            QVERIFY2(QTest::qWaitFor([&] { return timer->isActive(); }, 5000), qPrintable(QString::number(i)));
            QCOMPARE(rt->status(), RealtimeStatus::offline);
            timer->fire();
        }
        QVERIFY(QTest::qWaitFor([&] { return timer->isActive(); }, 5000));
        const int base[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
        QCOMPARE(delays.size(), 8);
        for (int i = 0; i < delays.size(); ++i) {
            QCOMPARE(delays[i], base[i] + ((i + 1) * 37) % 500);
        }
        QCOMPARE(f.requests("/v1/realtime/ticket").size(), 8);
        // Back up: the count starts again.
        f.http->send("DELETE", "/_sandbox/faults");
        timer->fire();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        QCOMPARE(rt->attempts(), 0);
        f.http->sendJson("POST", "/_sandbox/realtime/close", {{"code", 1001}});
        QVERIFY(QTest::qWaitFor([&] { return timer->isActive(); }, 5000));
        QCOMPARE(delays.last() / 1000, 1);
    }

    void unauthorizedCloseEndsTheSession()
    {
        int unauthorized = 0;
        rt->setOnUnauthorized([&] { ++unauthorized; });
        rt->startRealtime();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        QCOMPARE(f.http->sendJson("POST", "/_sandbox/auth/revoke", {{"user_id", "us_1"}}).status, 200);
        QVERIFY(QTest::qWaitFor([&] { return unauthorized == 1; }, 5000));
        // A reconnection would be planned by the socket's own disconnect, which follows the close
        // frame at once on a loopback connection.
        QVERIFY(holdsFor(100, [&] { return delays.isEmpty() && unauthorized == 1; }));
        QVERIFY(!rt->isActive());
        QVERIFY(delays.isEmpty());
        QVERIFY(!timer->isActive());
        QCOMPARE(f.requests("/v1/realtime/ticket").size(), 1);
    }

    void staleCallbacksAreIgnored()
    {
        rt->startRealtime();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        QCOMPARE(settle([this]() -> QCoro::Task<bool> { co_await rt->disconnectRealtime(); co_return true; }()), true);
        // The server's close of the old socket, after a stop, must not start a reconnection.
        f.http->sendJson("POST", "/_sandbox/realtime/close", {{"code", 1011}});
        // The close of a loopback socket is read within a few milliseconds.
        QVERIFY(holdsFor(200, [&] { return delays.isEmpty(); }));
        QVERIFY(!rt->isActive());
        // A restart connects under the new generation; a socket that is ready after a stop is closed.
        rt->startRealtime();
        QCoro::Task<void> stop = rt->disconnectRealtime(); // before the ticket reply arrives
        settle([&]() -> QCoro::Task<bool> { co_await std::move(stop); co_return true; }());
        // The ticket's answer and a socket opened on it would come within a loopback round trip.
        QVERIFY(holdsFor(300, [&] { return f.server->hub().count() == 0 && delays.isEmpty(); }));
    }

    void ticketNeverLogged()
    {
        static QStringList log;
        log.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("pelvo.*=true"));
        auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { log.append(m); });
        rt->startRealtime();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        f.http->sendJson("POST", "/_sandbox/realtime/close", {{"code", 1011}});
        QVERIFY(QTest::qWaitFor([&] { return timer->isActive(); }, 5000));
        qInstallMessageHandler(previous);
        QVERIFY(!log.join(QLatin1Char('\n')).contains(QStringLiteral("ticket=")));
    }

    // The server answers the ping by itself; its pong keeps the socket and arms the next ping.
    void keepAlivePingIsAnswered()
    {
        rt->startRealtime();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        QCOMPARE(keepAliveDelays, QList<int>{RealtimeService::kPingIntervalMs});
        keepAlive->fire(); // ping
        QCOMPARE(keepAliveDelays.last(), RealtimeService::kPongTimeoutMs);
        QVERIFY(QTest::qWaitFor([&] { return keepAliveDelays.size() == 3; }, 3000));
        QCOMPARE(keepAliveDelays.last(), RealtimeService::kPingIntervalMs);
        QCOMPARE(rt->status(), RealtimeStatus::connected);
        QVERIFY(delays.isEmpty());
        QCOMPARE(f.server->hub().count(), 1);
    }

    // A silently dead link: the ping gets no pong in time. The socket is let go and the usual
    // back-off brings a fresh connection.
    void missingPongIsALoss()
    {
        QSignalSpy statuses(rt.get(), &RealtimeService::statusChanged);
        rt->startRealtime();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        keepAlive->fire(); // ping
        keepAlive->fire(); // the deadline, before any pong could be read
        QCOMPARE(rt->status(), RealtimeStatus::offline);
        QCOMPARE(delays.size(), 1);
        QCOMPARE(delays.first() / 1000, 1);
        QVERIFY(!keepAlive->isActive());
        QVERIFY(QTest::qWaitFor([&] { return f.server->hub().count() == 0; }, 3000));
        // A late pong of the old socket changes nothing; it would be read within a loopback round trip.
        QVERIFY(holdsFor(100, [&] { return !keepAlive->isActive(); }));
        timer->fire();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        QCOMPARE(f.requests("/v1/realtime/ticket").size(), 2);
        QCOMPARE(keepAliveDelays.last(), RealtimeService::kPingIntervalMs);
        QVERIFY(keepAlive->isActive());
        // A stop ends the keep-alive with the socket.
        QCOMPARE(settle([this]() -> QCoro::Task<bool> { co_await rt->disconnectRealtime(); co_return true; }()), true);
        QVERIFY(!keepAlive->isActive());
    }

    // Quitting says "going away", and the frame is out before the call returns: the service
    // is gone right after it, as it would be with the process.
    void quitClosesWithGoingAway()
    {
        rt->startRealtime();
        QVERIFY(waitStatus(RealtimeStatus::connected));
        const auto serverSockets = f.server->hub().findChildren<QWebSocket *>();
        QCOMPARE(serverSockets.size(), 1);
        int code = -1;
        connect(serverSockets.first(), &QWebSocket::disconnected, this,
                [&code, s = serverSockets.first()] { code = int(s->closeCode()); });
        rt->closeForQuit();
        QVERIFY(!rt->isActive());
        QVERIFY(!timer->isActive());
        QVERIFY(!keepAlive->isActive());
        rt->closeForQuit(); // nothing left to close
        rt.reset();
        QTRY_COMPARE_WITH_TIMEOUT(code, int(QWebSocketProtocol::CloseCodeGoingAway), 3000);
        QVERIFY(delays.isEmpty());
        QCOMPARE(f.requests("/v1/realtime/ticket").size(), 1);
    }

    // The service's own timers: a coarse one would swallow the jitter of the longer waits.
    void realTimersArePrecise()
    {
        RealtimeService real(f.api.get());
        real.setRandomSource([](int) { return 321; });
        auto *reconnect = real.findChild<QTimer *>(QStringLiteral("realtime.reconnect"));
        auto *keepAliveTimer = real.findChild<QTimer *>(QStringLiteral("realtime.keepalive"));
        QVERIFY(reconnect);
        QVERIFY(keepAliveTimer);
        real.startRealtime();
        QVERIFY(QTest::qWaitFor([&] { return real.status() == RealtimeStatus::connected; }, 5000));
        QVERIFY(keepAliveTimer->isActive());
        QCOMPARE(keepAliveTimer->interval(), RealtimeService::kPingIntervalMs);
        QCOMPARE(keepAliveTimer->timerType(), Qt::PreciseTimer);
        f.fault({{"path", "/v1/realtime/ws"}, {"action", "refuse_ws"}, {"count", 100}});
        f.http->sendJson("POST", "/_sandbox/realtime/close", {{"code", 1011}});
        QVERIFY(QTest::qWaitFor([&] { return reconnect->isActive(); }, 5000));
        QCOMPARE(reconnect->interval(), 1321);
        QCOMPARE(reconnect->timerType(), Qt::PreciseTimer);
        QVERIFY(!keepAliveTimer->isActive());
    }
};

QTEST_GUILESS_MAIN(TestRealtime)
#include "tst_realtime.moc"
