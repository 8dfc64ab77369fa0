/*
 * Drives ApiClient over real local connections and checks both what its caller gets and what
 * reached the server. A test usually arms a fault in the sandbox, makes a call through runApiCall,
 * waits for it with settle, and then reads the sandbox's request log. A task that is started but
 * not yet settled is already running, and the tests of shared refreshes, cancelling and deletion
 * rely on that. RawReplyServer takes the sandbox's place where the size or pace of a reply
 * matters. For log checks, capture collects messages in g_log while it is installed as the message
 * handler.
 */
#include "netfixture.h"

#include "api/apiresult.h"
#include "session/authrepository.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <vector>

using namespace pelvo;

namespace {

// A raw HTTP server for replies the sandbox does not make: a reply header, then a body written
// at once or dripped a byte at a time.
class RawReplyServer : public QTcpServer
{
public:
    QByteArray head;       // status line and headers, without the blank line
    qint64 bodyBytes = 0;  // written at once
    int dripMs = 0;        // then one byte every dripMs, for dripBytes bytes
    int dripBytes = 0;

    RawReplyServer()
    {
        // No port is given, so the system picks a free one, and baseUrl reads it back with
        // serverPort.
        QVERIFY(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
            }
        });
    }
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(serverPort())); }

private:
    // A request header may arrive in pieces, so the bytes are gathered in a property of the socket
    // until the blank line is seen. The answer is sent once for each connection; a request body is
    // not waited for, and anything read later is ignored.
    void onRead(QTcpSocket *socket)
    {
        if (socket->property("answered").toBool())
            return;
        QByteArray seen = socket->property("seen").toByteArray() + socket->readAll();
        socket->setProperty("seen", seen);
        if (!seen.contains("\r\n\r\n"))
            return;
        socket->setProperty("answered", true);
        // The first line break ends the last header and the second makes the blank line, which is
        // why head is kept without them.
        socket->write(head + "\r\n\r\n");
        if (bodyBytes > 0)
            socket->write(QByteArray(bodyBytes, ' '));
        if (dripBytes > 0) {
            auto *drip = new QTimer(socket);
            // The timer and its connection belong to the socket, so the dripping ends if the
            // client hangs up. left is the lambda's own copy of dripBytes: 40 gives 40 single
            // spaces, and the timer stops when it reaches 0.
            connect(drip, &QTimer::timeout, socket, [socket, drip, left = dripBytes]() mutable {
                socket->write(" ");
                if (--left == 0)
                    drip->stop();
            });
            drip->start(dripMs);
        }
    }
};

// Global because Qt takes a plain function as its message handler, which cannot carry a reference
// to a list. Tests clear it before they install capture.
QStringList g_log;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}

// Waits for the call to finish, so it suits one request at a time. Tests that need requests to
// overlap start runApiCall themselves and settle the tasks later.
ApiResult<QJsonObject> get(ApiClient *api, const QString &path)
{
    return settle(runApiCall([api, path] { return api->getJson(path); }));
}
} // namespace

// A new server, store and client are built for each test, so counts of requests and of store reads
// start from zero, and no fault or token carries over to the next test.
class TestApiClient : public QObject
{
    Q_OBJECT
    NetFixture f;

private slots:
    // Turns on every level of the app's own categories. The tests that read the log would
    // otherwise have little or nothing to look at.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("pelvo.*=true")); }
    void init()
    {
        f.start();
        // The client sends nothing but the open routes without a session; the transport cases
        // below talk to routes of the sandbox that do not read it.
        f.api->setAccessToken(QStringLiteral("stand-in"));
    }
    void cleanup() { f.stop(); }

    void commonHeaders()
    {
        f.signInOwner();
        QVERIFY(get(f.api.get(), QStringLiteral("/me")).isOk());
        // The last argument, false, sends the request on the plain channel, the one that goes
        // without a bearer token.
        QVERIFY(settle(runApiCall([api = f.api.get()] { return api->postJson(QStringLiteral("/auth/logout"), QJsonObject{{"refresh_token", "x"}}, false); })).isOk());
        const QJsonObject me = f.requests("/v1/me").first().toObject().value("headers").toObject();
        QCOMPARE(me.value("x-platform").toString(), QStringLiteral("linux"));
        QCOMPARE(me.value("accept-language").toString(), QStringLiteral("de"));
        QCOMPARE(me.value("content-type").toString(), QStringLiteral("application/json"));
        QVERIFY(me.value("authorization").toString().startsWith("Bearer "));
        // A random UUID in lower case: the third group starts with 4, the version, and the fourth
        // with 8, 9, a or b, the variant.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(me.value("x-device-id").toString()).hasMatch());
        const QJsonObject plain = f.requests("/v1/auth/logout").first().toObject().value("headers").toObject();
        QVERIFY2(!plain.contains("authorization"), "the plain client carries no session");
        QCOMPARE(plain.value("x-device-id"), me.value("x-device-id"));
    }

    // Fault: two requests on a fresh install each made a device id of their own.
    void deviceIdCreatedOnceUnderConcurrency()
    {
        // Both calls are started before either is settled, so the second one needs the device id
        // while the first may still be fetching or making it.
        auto a = runApiCall([api = f.api.get()] { return api->getJson(QStringLiteral("/health")); });
        auto b = runApiCall([api = f.api.get()] { return api->getJson(QStringLiteral("/health")); });
        QVERIFY(settle(std::move(a)).isOk());
        QVERIFY(settle(std::move(b)).isOk());
        QVERIFY(get(f.api.get(), QStringLiteral("/health")).isOk());
        const QString key = QString::fromLatin1(SecureStore::kDeviceId);
        // One read finds nothing and one write stores the new id. The second call shares that work
        // and the third uses the id already in memory; three separate lookups would give three
        // reads.
        QCOMPARE(f.store->reads(key), 1);
        QCOMPARE(f.store->writes(key), 1);
        const QJsonArray log = f.requests("/v1/health");
        QCOMPARE(log.size(), 3);
        for (const auto &e : log)
            QCOMPARE(e.toObject().value("headers").toObject().value("x-device-id").toString(), *f.store->peek(key));
    }

    // Fault: from the third request of a run on, the device id went out empty.
    void deviceIdGoesOutOnEveryRequest()
    {
        // The sign-in goes through the client here and not through f.http, so that the login
        // request must carry the device id too.
        AuthRepository auth(f.api.get(), f.store.get());
        const auto signedIn = settle(auth.login(QStringLiteral("demo"), QStringLiteral("owner@demo.pelvo.test"),
                                                QStringLiteral("Pelvo-Demo-2026")));
        QVERIFY2(signedIn.isOk(), qPrintable(signedIn.isOk() ? QString() : signedIn.error().toString()));
        for (int i = 0; i < 3; ++i)
            QVERIFY(get(f.api.get(), QStringLiteral("/me")).isOk());
        auto call = [api = f.api.get()] { return api->postJson(QStringLiteral("/realtime/ticket")); };
        auto task = runApiCall(std::move(call));
        QVERIFY(settle(std::move(task)).isOk());
        QVERIFY(get(f.api.get(), QStringLiteral("/branches")).isOk());

        const QString id = f.store->peek(QString::fromLatin1(SecureStore::kDeviceId)).value_or(QString());
        // 32 hexadecimal digits and 4 hyphens. An empty id would fail here already, so the
        // comparisons below cannot pass by matching empty with empty.
        QCOMPARE(id.size(), 36);
        QStringList seen;
        for (const auto &v : f.server->requestLog()) {
            const QJsonObject e = v.toObject();
            const QString path = e.value("path").toString();
            if (!path.startsWith("/v1/"))
                continue;
            seen << path;
            // The path is joined to both sides only so that a failure message names the request
            // that lacked the id.
            QCOMPARE(e.value("headers").toObject().value("x-device-id").toString() + ' ' + path, id + ' ' + path);
        }
        // The whole list is compared, so it also proves the order and that no extra request, such
        // as a refresh, slipped in between.
        QCOMPARE(seen, (QStringList{"/v1/auth/login", "/v1/me", "/v1/me", "/v1/me", "/v1/realtime/ticket", "/v1/branches"}));
    }

    void brokenKeyringStillLetsRequestsThrough()
    {
        // The store can neither supply the device id nor keep it, yet the requests must go out.
        // That both carry the same id shows it is held in memory for the life of the client.
        f.store->setFailing(true, true, false);
        QVERIFY(get(f.api.get(), QStringLiteral("/health")).isOk());
        QVERIFY(get(f.api.get(), QStringLiteral("/health")).isOk());
        const QJsonArray log = f.requests("/v1/health");
        QCOMPARE(log.size(), 2);
        const QString first = log[0].toObject().value("headers").toObject().value("x-device-id").toString();
        QCOMPARE(first.size(), 36); // a lower-case UUID, the same for the whole run
        QCOMPARE(log[1].toObject().value("headers").toObject().value("x-device-id").toString(), first);
    }

    void replyRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("code");
        // A 200 or 204 counts as success whatever its body holds, and a body that is not a JSON
        // object gives an empty object. For an error the code comes from the envelope; without one
        // it is built from the status, so 502 with HTML becomes http_502.
        QTest::newRow("200 []") << 200 << "[]" << true << "";
        QTest::newRow("200 empty") << 200 << "" << true << "";
        QTest::newRow("200 text") << 200 << "\"x\"" << true << "";
        QTest::newRow("204") << 204 << "" << true << "";
        QTest::newRow("502 html") << 502 << "<html/>" << false << "http_502";
        QTest::newRow("409 envelope") << 409 << R"({"error":{"code":"table_busy"}})" << false << "table_busy";
        QTest::newRow("401 other code") << 401 << R"({"error":{"code":"invalid_credentials"}})" << false << "invalid_credentials";
    }
    void replyRules()
    {
        QFETCH(int, status);
        QFETCH(QString, raw);
        QFETCH(bool, ok);
        QFETCH(QString, code);
        f.fault({{"path", "/v1/health"}, {"action", "body"}, {"status", status}, {"raw", raw}});
        const auto r = get(f.api.get(), QStringLiteral("/health"));
        QCOMPARE(r.isOk(), ok);
        if (ok)
            QVERIFY(r.value().isEmpty());
        else
            QCOMPARE(r.error().code(), code);
        // No row may start a refresh, not even the one with 401: invalid_credentials means a wrong
        // password and not a stale token. The codes that do lead to a refresh are tested below.
        QCOMPARE(f.requests("/v1/auth/refresh").size(), 0);
    }

    void concurrentUnauthorizedShareOneRefresh()
    {
        f.signInOwner();
        const QString oldAccess = *f.api->accessToken();
        // The count of three is used up by the first tries, so the replays get through. That makes
        // 3 refusals and 3 replays, 6 requests in all, with a single refresh between them.
        f.fault({{"path", "/v1/me"}, {"action", "error"}, {"status", 401}, {"code", "invalid_session"}, {"count", 3}});
        std::vector<QCoro::Task<ApiResult<QJsonObject>>> calls;
        for (int i = 0; i < 3; ++i)
            calls.push_back(runApiCall([api = f.api.get()] { return api->getJson(QStringLiteral("/me")); }));
        for (auto &c : calls) {
            const auto r = settle(std::move(c));
            QVERIFY2(r.isOk(), qPrintable(r.isOk() ? QString() : r.error().toString()));
            QCOMPARE(r.value().value("id").toString(), QStringLiteral("us_1"));
        }
        QCOMPARE(f.requests("/v1/auth/refresh").size(), 1);
        const QJsonArray me = f.requests("/v1/me");
        QCOMPARE(me.size(), 6);
        int replays = 0;
        // The comparison adds 1 for each request answered with 200.
        for (const auto &e : me)
            replays += e.toObject().value("status").toInt() == 200;
        QCOMPARE(replays, 3);
        QVERIFY(*f.api->accessToken() != oldAccess);
    }

    void expiredAccessIsRefreshedAndReplayed()
    {
        f.signInOwner();
        // Here the sandbox itself refuses the old token, so the replay succeeds only if it really
        // carries the refreshed one. An armed fault would not show that.
        QCOMPARE(f.http->sendJson("POST", "/_sandbox/auth/expire-access", {}).status, 200);
        const auto r = get(f.api.get(), QStringLiteral("/me"));
        QVERIFY(r.isOk());
        QCOMPARE(f.requests("/v1/auth/refresh").size(), 1);
    }

    void lateUnauthorizedAfterARefreshNeedsNoSecond()
    {
        f.signInOwner();
        QCOMPARE(f.http->sendJson("POST", "/_sandbox/auth/expire-access", {}).status, 200);
        // Sent with the old token, refused only after another request has refreshed it.
        f.fault({{"path", "/v1/me"}, {"action", "delay"}, {"delay_ms", 600}});
        // Starts at once with the old token and is held for 600 ms. The call to /branches needs to
        // get its 401, its refresh and its replay done within that time.
        auto slow = runApiCall([api = f.api.get()] { return api->getJson(QStringLiteral("/me")); });
        QVERIFY(get(f.api.get(), QStringLiteral("/branches")).isOk());
        QCOMPARE(f.requests("/v1/auth/refresh").size(), 1);
        const auto r = settle(std::move(slow));
        QVERIFY2(r.isOk(), qPrintable(r.isOk() ? QString() : r.error().toString()));
        // Still one. The refused request was sent with an older token than the client now holds,
        // so it is replayed with the current one instead of refreshing again.
        QCOMPARE(f.requests("/v1/auth/refresh").size(), 1);
    }

    void secondUnauthorizedReachesTheCaller()
    {
        f.signInOwner();
        // Two refusals cover the first try and the replay. After that the client gives up and
        // passes the 401 on, instead of refreshing in a loop.
        f.fault({{"path", "/v1/me"}, {"action", "error"}, {"status", 401}, {"code", "unauthorized"}, {"count", 2}});
        bool expired = false;
        f.api->setOnSessionExpired([&] { expired = true; });
        const auto r = get(f.api.get(), QStringLiteral("/me"));
        QVERIFY(r.isErr());
        QVERIFY(r.error().isServerError());
        QCOMPARE(r.error().statusCode(), 401);
        QCOMPARE(f.requests("/v1/auth/refresh").size(), 1);
        // The refresh itself worked, so the session is alive. A route that keeps refusing must not
        // sign the user out.
        QVERIFY(!expired);
    }

    void refreshRefusedForgetsTheToken()
    {
        f.signInOwner();
        // The sandbox does not know this token, so the refresh that follows the 401 is refused.
        // Only such a refusal ends the session: both tokens are dropped, the hook runs once, and
        // the caller gets the session-expired error instead of the plain 401.
        f.store->put(QString::fromLatin1(SecureStore::kRefreshToken), QStringLiteral("not-a-real-token"));
        f.fault({{"path", "/v1/me"}, {"action", "error"}, {"status", 401}, {"code", "invalid_session"}});
        int expired = 0;
        f.api->setOnSessionExpired([&] { ++expired; });
        const auto r = get(f.api.get(), QStringLiteral("/me"));
        QVERIFY(r.error().isSessionExpired());
        QCOMPARE(expired, 1);
        QVERIFY(!f.store->peek(QString::fromLatin1(SecureStore::kRefreshToken)));
        QVERIFY(!f.api->accessToken());
        // Nothing stored: the next refresh makes no request.
        QVERIFY(!settle(f.api->refreshAccessToken()));
        QCOMPARE(f.requests("/v1/auth/refresh").size(), 1);
    }

    void refreshNetworkFailureKeepsTheToken_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        // The manager resends once on a dropped kept-alive connection, so both tries are dropped.
        QTest::newRow("dropped") << QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "drop"}, {"count", 2}};
        QTest::newRow("500") << QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}};
        // A success without a session inside counts as a failed refresh too, since it brings no
        // token to use.
        QTest::newRow("200 without session") << QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "body"}, {"status", 200}, {"raw", "{}"}};
    }
    void refreshNetworkFailureKeepsTheToken()
    {
        QFETCH(QJsonObject, fault);
        f.signInOwner();
        const QString key = QString::fromLatin1(SecureStore::kRefreshToken);
        const QString before = *f.store->peek(key);
        f.fault(fault);
        // The refresh reports failure, but none of these replies says that the token is invalid.
        // Dropping it would sign the user out over a passing fault.
        QVERIFY(!settle(f.api->refreshAccessToken()));
        QCOMPARE(f.store->peek(key), std::optional<QString>(before));
    }

    // Fault: a refresh reply without "refresh_token" erased the stored one.
    void refreshWithoutRefreshTokenKeepsTheStoredOne()
    {
        f.signInOwner();
        const QString key = QString::fromLatin1(SecureStore::kRefreshToken);
        const QString before = *f.store->peek(key);
        // Only the access token is in the reply. It is taken over, while the stored refresh token
        // stays as it was.
        f.fault({{"path", "/v1/auth/refresh"}, {"action", "body"}, {"status", 200}, {"raw", R"({"session":{"access_token":"new-access"}})"}});
        QVERIFY(settle(f.api->refreshAccessToken()));
        QCOMPARE(f.api->accessToken(), std::optional<QString>(QStringLiteral("new-access")));
        QCOMPARE(f.store->peek(key), std::optional<QString>(before));
    }

    void storeFailureDuringDeleteStillReleasesWaiters()
    {
        f.signInOwner();
        f.store->put(QString::fromLatin1(SecureStore::kRefreshToken), QStringLiteral("bogus"));
        // Only deleting fails. The refused refresh makes the client delete the stored token, so
        // the error comes up in the middle of its cleaning up.
        f.store->setFailing(false, false, true);
        auto first = f.api->refreshAccessToken();
        // Joins the refresh already running, so its end depends on the first one releasing it.
        auto second = f.api->refreshAccessToken();
        bool threw = false;
        try {
            settle(std::move(first));
        } catch (const SecureStoreError &) {
            threw = true;
        }
        QVERIFY(threw);
        // The exception goes to the first caller only. The one that waited gets false, and the
        // flag is cleared, so a later refresh can start instead of waiting for one that is over.
        QVERIFY(!settle(std::move(second)));
        QVERIFY(!f.api->refreshInFlight());
    }

    void maintenanceCallsTheHookOnce()
    {
        f.signInOwner();
        int calls = 0;
        QString path;
        f.api->setOnMaintenance([&](const QString &p) {
            ++calls;
            path = p;
        });
        QCOMPARE(f.http->sendJson("POST", "/_sandbox/maintenance", {{"active", true}, {"message", "back soon"}}).status, 200);
        const auto r = get(f.api.get(), QStringLiteral("/me"));
        QCOMPARE(calls, 1);
        // The hook gets the path as the caller gave it, without the /v1 of the base URL.
        QCOMPARE(path, QStringLiteral("/me"));
        QCOMPARE(r.error().statusCode(), 503);
        QCOMPARE(r.error().code(), QStringLiteral("maintenance"));
        // The same status with another code. The count stays at 1, so the hook depends on the
        // maintenance code and not on 503 alone.
        f.fault({{"path", "/v1/health"}, {"action", "error"}, {"status", 503}, {"code", "overloaded"}});
        QVERIFY(get(f.api.get(), QStringLiteral("/health")).isErr());
        QCOMPARE(calls, 1);
        // A sign-in (no bearer, no refresh) meets maintenance too.
        auto call = [api = f.api.get()] {
            return api->postJson(QStringLiteral("/auth/login"),
                                 QJsonObject{{"tenant", "demo"}, {"email", "owner@demo.pelvo.test"}, {"password", "x"}}, false);
        };
        auto task = runApiCall(std::move(call));
        QVERIFY(settle(std::move(task)).isErr());
        QCOMPARE(calls, 2);
        QCOMPARE(path, QStringLiteral("/auth/login"));
    }

    void receiveTimeoutIsANetworkError()
    {
        ApiClient::Timeouts t;
        // 150 ms against a reply held for 1500 ms. Ending before 1400 ms therefore means that the
        // limit cut the request, and not the server's answer.
        t.receive = std::chrono::milliseconds(150);
        f.api->setTimeouts(t);
        f.fault({{"path", "/v1/health"}, {"action", "delay"}, {"delay_ms", 1500}});
        QElapsedTimer clock;
        clock.start();
        const auto r = get(f.api.get(), QStringLiteral("/health"));
        QVERIFY(r.error().isNetworkError());
        QVERIFY2(clock.elapsed() < 1400, "the request waited for the server instead of timing out");
    }

    // Fault: after a sign-out the holders' reloads still went out, without an Authorization header.
    void onlyOpenRoutesGoOutWithoutASession_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("sent");
        QTest::newRow("a record") << QByteArray("GET") << "/me" << false << false;
        QTest::newRow("a list") << QByteArray("GET") << "/branches/br_1/tables" << false << false;
        QTest::newRow("a write") << QByteArray("POST") << "/categories" << false << false;
        QTest::newRow("the socket's ticket") << QByteArray("POST") << "/realtime/ticket" << false << false;
        QTest::newRow("configuration") << QByteArray("GET") << "/app/config" << false << true;
        QTest::newRow("remote texts") << QByteArray("GET") << "/app/translations/en" << false << true;
        QTest::newRow("sign-in") << QByteArray("POST") << "/auth/login" << true << true;
    }
    void onlyOpenRoutesGoOutWithoutASession()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, plain);
        QFETCH(bool, sent);
        // Drops the token that init has set, so every row starts without a session.
        f.api->endSession();
        bool expired = false;
        f.api->setOnSessionExpired([&] { expired = true; });
        ApiClient::Request request;
        request.method = method;
        request.path = path;
        request.channel = plain ? ApiClient::Channel::Plain : ApiClient::Channel::Main;
        if (method != "GET")
            request.body = QJsonObject{{"tenant", "demo"}};
        auto call = [api = f.api.get(), request] { return api->sendJson(request); };
        auto task = runApiCall(std::move(call));
        const auto r = settle(std::move(task));
        // For the routes that do go out only the arrival counts. The sign-in row sends a tenant
        // and no email, so its answer is of no interest here.
        QCOMPARE(f.requests("/v1" + path).size(), sent ? 1 : 0);
        if (!sent) {
            QVERIFY(r.isErr());
            QVERIFY(r.error().isSessionExpired());
            // Refused at home: no refresh is tried and nobody is signed out for it.
            QCOMPARE(f.requests("/v1/auth/refresh").size(), 0);
            QVERIFY(!expired);
        }
    }

    // Fault: a reload that was on the way at sign-out still answered into the next session. A write
    // on its way is left to answer: what it did stands, and its caller must learn of it.
    void endingTheSessionCancelsItsReadsInFlight_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("a read") << QByteArray("GET") << "/me" << true;
        QTest::newRow("a write") << QByteArray("POST") << "/realtime/ticket" << false;
    }
    void endingTheSessionCancelsItsReadsInFlight()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, cancelled);
        f.signInOwner();
        // The read is held for 4000 ms so that finishing within 3000 ms proves it was cancelled.
        // The write has to be answered, so its 600 ms only need to last until the session has
        // ended.
        f.fault({{"path", "/v1" + path}, {"action", "delay"}, {"delay_ms", cancelled ? 4000 : 600}});
        QElapsedTimer clock;
        clock.start();
        ApiClient::Request request;
        request.method = method;
        request.path = path;
        auto call = [api = f.api.get(), request] { return api->sendJson(request); };
        auto slow = runApiCall(std::move(call));
        // The session may end only once the sandbox has the request. Ended earlier, the call would
        // be refused before it was sent and nothing would be in flight to cancel.
        QTRY_COMPARE(f.requests("/v1" + path).size(), 1);
        f.api->endSession();
        const auto r = settle(std::move(slow));
        QVERIFY(!f.api->accessToken());
        if (cancelled) {
            QVERIFY(r.isErr());
            // The error is a cancelled request and not an expired session, so a caller can tell
            // the two apart.
            QCOMPARE(r.error(), ApiError::networkError(QStringLiteral("cancel")));
            QVERIFY2(clock.elapsed() < 3000, "the read waited for its reply after the session ended");
        } else {
            QVERIFY2(r.isOk(), qPrintable(r.isOk() ? QString() : r.error().toString()));
            // The ticket in the reply shows that the write's own answer reached its caller,
            // although the token was already gone.
            QVERIFY(!r.value().value("ticket").toString().isEmpty());
        }
    }

    // Fault: a refresh that answered after the sign-out stored its new tokens and the session lived on.
    void refreshAnsweringAfterTheSessionEndedStoresNothing()
    {
        f.signInOwner();
        const QString key = QString::fromLatin1(SecureStore::kRefreshToken);
        const QString before = *f.store->peek(key);
        f.fault({{"path", "/v1/auth/refresh"}, {"action", "delay"}, {"delay_ms", 500}});
        auto refresh = f.api->refreshAccessToken();
        QTRY_COMPARE(f.requests("/v1/auth/refresh").size(), 1);
        f.api->endSession();
        // The caller gets its false as the session ends, without a token coming out of the
        // refresh.
        QVERIFY(!settle(std::move(refresh)));
        // The log entry exists from the request's arrival, and its status is filled in with the
        // answer. Waiting for 200 makes sure the sandbox has issued new tokens before the next
        // lines check that none were taken.
        QTRY_COMPARE(f.requests("/v1/auth/refresh").first().toObject().value("status").toInt(), 200);
        QVERIFY(!f.api->accessToken());
        // Ending the session forgets the access token but leaves the stored refresh token alone,
        // so the old value is still expected here.
        QCOMPARE(f.store->peek(key), std::optional<QString>(before));
        QVERIFY(get(f.api.get(), QStringLiteral("/me")).error().isSessionExpired());
        QCOMPARE(f.requests("/v1/me").size(), 0);
    }

    // Fault: a request still waiting for its reply when the client was deleted never ended, so
    // its caller stayed suspended for good.
    void deletedClientEndsItsRequests()
    {
        f.fault({{"path", "/v1/health"}, {"action", "delay"}, {"delay_ms", 1500}});
        std::optional<ApiResult<QJsonObject>> result;
        ApiClient *api = f.api.get();
        // The captures live in the lambda object and not in the coroutine, so runner must stay in
        // scope until the coroutine has ended.
        auto runner = [&result, api]() -> QCoro::Task<void> {
            auto call = [api] { return api->getJson(QStringLiteral("/health")); };
            auto task = runApiCall(std::move(call));
            result.emplace(co_await std::move(task));
        };
        auto running = runner();
        QTRY_VERIFY(!f.settled()); // on its way, held by the delay
        QVERIFY(!result);
        f.api.reset();
        // The wait is shorter than the 1500 ms delay, so a result within it comes from the
        // deletion and not from the server's reply.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 1000);
        QVERIFY(result->isErr());
        QVERIFY(result->error().isNetworkError());
    }

    // Fault: deleting the client during a refresh resumed the requests waiting for it, and they
    // went on to read the device id of a client that was half destroyed.
    void deletedClientDuringARefreshEndsItsWaiters()
    {
        f.signInOwner();
        // One refusal is enough: the first call meets it and starts the refresh, which the next
        // fault then holds open.
        f.fault({{"path", "/v1/me"}, {"action", "error"}, {"status", 401}, {"code", "invalid_session"}, {"count", 1}});
        f.fault({{"path", "/v1/auth/refresh"}, {"action", "delay"}, {"delay_ms", 1500}});
        std::optional<ApiResult<QJsonObject>> first, second;
        ApiClient *api = f.api.get();
        auto runner = [api](std::optional<ApiResult<QJsonObject>> *out) -> QCoro::Task<void> {
            auto call = [api] { return api->getJson(QStringLiteral("/me")); };
            auto task = runApiCall(std::move(call));
            out->emplace(co_await std::move(task));
        };
        auto a = runner(&first);
        // The second call may start only while the refresh is running, since its waiting for that
        // refresh is the case under test.
        QTRY_VERIFY(api->refreshInFlight());
        auto b = runner(&second); // waits for the running refresh
        QVERIFY(!second);
        f.api.reset();
        QTRY_VERIFY_WITH_TIMEOUT(first.has_value() && second.has_value(), 2000);
        // Both the call that started the refresh and the one that joined it must end with a
        // network error, so no caller is left suspended.
        QVERIFY(first->isErr() && first->error().isNetworkError());
        QVERIFY(second->isErr() && second->error().isNetworkError());
    }

    // Fault: a POST without a body on a new connection was cut at the connect limit while the
    // server was still working on it.
    void phaseLimitsPerRequestShape_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("keptAlive");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("failure"); // "" when the reply arrives
        QTest::newRow("bodiless POST, new connection") << "post" << false << 600 << "";
        QTest::newRow("bodiless POST, kept-alive connection") << "post" << true << 600 << "";
        QTest::newRow("POST with a body, new connection") << "postBody" << false << 600 << "";
        QTest::newRow("GET, new connection") << "get" << false << 600 << "";
        QTest::newRow("bodiless POST past the receive limit") << "post" << false << 2500 << "receiveTimeout";
        QTest::newRow("GET past the receive limit") << "get" << false << 2500 << "receiveTimeout";
    }
    void phaseLimitsPerRequestShape()
    {
        QFETCH(QString, shape);
        QFETCH(bool, keptAlive);
        QFETCH(int, delayMs);
        QFETCH(QString, failure);
        f.signInOwner();
        ApiClient::Timeouts t;
        // The delays are chosen around these two limits. 600 ms is past the connect limit of 200
        // but within the receive limit of 1200, so the reply must arrive; it would be lost if the
        // connect limit still ran while the server works. 2500 ms is past both and must end as
        // receiveTimeout.
        t.connect = std::chrono::milliseconds(200);
        t.receive = std::chrono::milliseconds(1200);
        f.api->setTimeouts(t);
        // This request opens a connection that the next one can use again, so no new connect phase
        // takes place.
        if (keptAlive)
            QVERIFY(get(f.api.get(), QStringLiteral("/health")).isOk());
        const QString path = shape == "get" ? QStringLiteral("/me") : QStringLiteral("/realtime/ticket");
        f.fault({{"path", "/v1" + path}, {"action", "delay"}, {"delay_ms", delayMs}});
        QElapsedTimer clock;
        clock.start();
        auto call = [api = f.api.get(), shape, path] {
            if (shape == "get")
                return api->getJson(path);
            if (shape == "postBody")
                return api->postJson(path, QJsonObject{{"probe", true}});
            return api->postJson(path);
        };
        auto task = runApiCall(std::move(call));
        const auto r = settle(std::move(task));
        if (failure.isEmpty()) {
            QVERIFY2(r.isOk(), qPrintable(r.isOk() ? QString() : r.error().toString()));
            if (shape == "post") // a length of 0, said outright
                QCOMPARE(f.requests("/v1" + path).last().toObject().value("headers").toObject().value("content-length").toString(), "0");
        } else {
            QVERIFY(r.isErr());
            QCOMPARE(r.error().toString(), ApiError::networkError(failure).toString());
            // The reply would come at 2500 ms, so an end before 2300 ms can only be the limit at
            // work.
            QVERIFY2(clock.elapsed() < 2300, "the request outlived its receive limit");
        }
    }

    // Fault: a 401 that the refresh and replay mended was logged as a failed request.
    void onlyFailuresAreLogged_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("failures");
        QTest::newRow("401 mended by the refresh") << "expire" << QStringList{};
        // The refusal that the refresh was meant to mend is not logged. Only the last 401, the one
        // the caller gets, makes a line.
        QTest::newRow("401 again after the replay") << "twice" << QStringList{"GET /v1/me failed: 401"};
        QTest::newRow("refresh refused") << "refused"
                                         << QStringList{"POST /v1/auth/refresh failed: 401", "GET /v1/me failed: 401"};
    }
    void onlyFailuresAreLogged()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, failures);
        f.signInOwner();
        if (setup == "expire") {
            QCOMPARE(f.http->sendJson("POST", "/_sandbox/auth/expire-access", {}).status, 200);
        } else if (setup == "twice") {
            f.fault({{"path", "/v1/me"}, {"action", "error"}, {"status", 401}, {"code", "invalid_session"}, {"count", 2}});
        } else {
            f.fault({{"path", "/v1/me"}, {"action", "error"}, {"status", 401}, {"code", "invalid_session"}});
            f.fault({{"path", "/v1/auth/refresh"}, {"action", "error"}, {"status", 401}, {"code", "invalid_refresh_token"}});
        }
        // Cleared after the sign-in and the faults, so only messages from the call below are
        // counted.
        g_log.clear();
        auto previous = qInstallMessageHandler(capture);
        const auto r = get(f.api.get(), QStringLiteral("/me"));
        // Put back before the comparisons, because a failed one returns from the test at once and
        // would leave capture installed for the tests after it.
        qInstallMessageHandler(previous);
        QCOMPARE(r.isOk(), failures.isEmpty());
        // Other messages are filtered out, but the order of the failures counts: a refused refresh
        // is logged before the request that needed it.
        QCOMPARE(g_log.filter(QStringLiteral(" failed:")), failures);
    }

    // Fault: a 600 MB reply was read whole, and a reply dripping a byte at a time kept its
    // request alive for ever. Exports keep only their progress timer.
    void replySizeAndDeadline_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("bodyBytes");
        QTest::addColumn<int>("dripBytes");
        QTest::addColumn<bool>("exported");
        QTest::addColumn<QString>("failure"); // "" when the reply is taken
        const qint64 cap = ApiClient::kMaxJsonReplyBytes;
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        // The header announces 629145600 bytes, which is 600 times 1024 times 1024, but only one
        // byte is sent. The refusal can therefore come only from the announced length.
        QTest::newRow("600 MB announced") << ok + "Content-Length: 629145600" << qint64(1) << 0 << false << "replyTooLarge";
        // Without a length the client has to count what arrives, and must stop once the count
        // passes the cap.
        QTest::newRow("no length, past the cap") << ok + "Connection: close" << cap + 65536 << 0 << false << "replyTooLarge";
        // The cap itself is still allowed; only a larger reply is refused.
        QTest::newRow("exactly the cap") << ok + "Content-Length: " + QByteArray::number(cap) << cap << 0 << false << "";
        QTest::newRow("dripping past the deadline") << ok + "Content-Length: 40" << qint64(0) << 40 << false << "receiveTimeout";
        // Exports are bound neither by the cap nor by the deadline, so this row and the next one
        // succeed where a JSON reply of the same shape fails.
        QTest::newRow("export past the cap") << ok + "Content-Length: " + QByteArray::number(cap + 10) << cap + 10 << 0 << true << "";
        QTest::newRow("export dripping past the JSON deadline") << ok + "Content-Length: 40" << qint64(0) << 40 << true << "";
    }
    void replySizeAndDeadline()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, bodyBytes);
        QFETCH(int, dripBytes);
        QFETCH(bool, exported);
        QFETCH(QString, failure);
        RawReplyServer server;
        server.head = head;
        server.bodyBytes = bodyBytes;
        server.dripBytes = dripBytes;
        server.dripMs = 30; // 40 bytes take 1.2 s; the receive limit is never reached between two
        // The test needs a client of its own because f.api is tied to the sandbox. It is declared
        // after the server, so it is gone before the server is.
        ApiClient api(server.baseUrl(), f.store.get(), QString());
        api.setAccessToken(QStringLiteral("stand-in"));
        // Short limits for the dripping replies; room for a machine under load for the others.
        const std::chrono::milliseconds limit(dripBytes > 0 ? 500 : 5000);
        ApiClient::Timeouts t;
        t.receive = limit;
        t.exportReceive = limit;
        // For the dripping rows this gives 600 ms. The body needs 1.2 s, so the JSON reply is cut
        // off half way by the deadline, although a byte every 30 ms keeps it far inside the 500 ms
        // receive limit. The export has no such deadline and runs to its end.
        t.replyDeadline = limit + std::chrono::milliseconds(100);
        api.setTimeouts(t);
        QElapsedTimer clock;
        clock.start();
        QString got;
        if (exported) {
            auto call = [&api] { return api.getBytes(QStringLiteral("/reports/export")); };
            auto task = runApiCall(std::move(call));
            const auto r = settle(std::move(task));
            got = r.isOk() ? QString() : r.error().toString();
            // An export must arrive whole, whether its bytes came at once or one by one.
            if (r.isOk())
                QCOMPARE(r.value().body.size(), bodyBytes + dripBytes);
        } else {
            const auto r = get(&api, QStringLiteral("/me"));
            got = r.isOk() ? QString() : r.error().toString();
        }
        QCOMPARE(got, failure.isEmpty() ? QString() : ApiError::networkError(failure).toString());
        // Picks out the row that only announces its size. The other oversized reply really has to
        // transfer more than the cap, so it gets no time limit here.
        if (failure == "replyTooLarge" && bodyBytes < 1024)
            QVERIFY2(clock.elapsed() < 400, "an announced length past the cap was not refused at once");
        if (failure == "receiveTimeout")
            QVERIFY2(clock.elapsed() < 1100, "the reply outlived its deadline");
    }

    // Fault: Qt's network layer sent a write a second time by itself when the connection closed
    // before the reply (a category saved twice, a removal answered "not found"). Every write now
    // reaches the service once and its caller as a network failure; a read may be repeated.
    void writesGoOutOnce_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<bool>("kept");
        // Undefined marks a row without a body. It is passed on to the request as it is, the same
        // as a body that was never set.
        const QJsonValue none(QJsonValue::Undefined);
        for (bool kept : {false, true}) {
            const char *suffix = kept ? ", kept-alive connection" : ", new connection";
            QTest::newRow(qPrintable(QString("POST with a body") + suffix))
                << QByteArray("POST") << "/categories" << QJsonValue(QJsonObject{{"name", "Soups"}}) << kept;
            QTest::newRow(qPrintable(QString("POST without a body") + suffix)) << QByteArray("POST") << "/realtime/ticket" << none << kept;
            QTest::newRow(qPrintable(QString("PATCH") + suffix))
                << QByteArray("PATCH") << "/categories/ca_1" << QJsonValue(QJsonObject{{"name", "Starters"}}) << kept;
            QTest::newRow(qPrintable(QString("DELETE without a body") + suffix)) << QByteArray("DELETE") << "/products/pr_1" << none << kept;
            QTest::newRow(qPrintable(QString("DELETE with a body") + suffix))
                << QByteArray("DELETE") << "/products/pr_2" << QJsonValue(QJsonObject{{"reason", "x"}}) << kept;
        }
    }
    void writesGoOutOnce()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonValue, body);
        QFETCH(bool, kept);
        f.signInOwner();
        // Opens a connection to be used again by the write. A kept connection that closes before
        // the reply is a case where Qt's network layer may send a request again by itself.
        if (kept)
            QVERIFY(get(f.api.get(), QStringLiteral("/health")).isOk());
        // The method is part of the fault, so only the write under test loses its connection.
        f.fault({{"method", QString::fromLatin1(method)}, {"path", "/v1" + path}, {"action", "drop"}});
        ApiClient::Request request;
        request.method = method;
        request.path = path;
        request.body = body;
        auto call = [api = f.api.get(), request] { return api->sendJson(request); };
        auto task = runApiCall(std::move(call));
        const auto r = settle(std::move(task));
        QVERIFY(r.isErr());
        // The caller must learn that the outcome is unknown. A success here would mean that the
        // write had gone out a second time.
        QVERIFY2(r.error().isNetworkError(), qPrintable(r.error().toString()));
        int sent = 0;
        // Counts the log entries with the tested method; a write that was sent again would show up
        // as a second one.
        for (const auto &item : f.requests("/v1" + path))
            sent += item.toObject().value("method").toString() == QString::fromLatin1(method);
        QCOMPARE(sent, 1);
    }

    void secretsNeverReachTheLog()
    {
        g_log.clear();
        auto previous = qInstallMessageHandler(capture);
        f.signInOwner();
        // The token from the sign-in, which is the one the client sends in its first refresh
        // below.
        const QString refresh = *f.store->peek(QString::fromLatin1(SecureStore::kRefreshToken));
        // Two paths are logged: a 401 mended by a refresh, and then a refresh that is refused.
        // Both handle the tokens, so both could let one slip into a message.
        f.http->sendJson("POST", "/_sandbox/auth/expire-access", {});
        QVERIFY(get(f.api.get(), QStringLiteral("/me")).isOk());
        f.fault({{"path", "/v1/me"}, {"action", "error"}, {"status", 401}, {"code", "invalid_session"}});
        f.fault({{"path", "/v1/auth/refresh"}, {"action", "error"}, {"status", 401}, {"code", "invalid_refresh_token"}});
        QVERIFY(get(f.api.get(), QStringLiteral("/me")).isErr());
        qInstallMessageHandler(previous);
        const QString all = g_log.join(QLatin1Char('\n'));
        // An empty log would pass the two checks below without proving anything.
        QVERIFY(!all.isEmpty());
        QVERIFY(!all.contains(refresh));
        QVERIFY(!all.contains(QStringLiteral("Bearer")));
    }
};

// These tests need an event loop for the network but no window, so they run without a GUI
// application.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
