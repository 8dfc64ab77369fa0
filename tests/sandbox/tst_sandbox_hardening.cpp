// The sandbox under hostile or careless input: encoded paths, bad control bodies, late replies,
// long runs and many clients at once. Each regression test names the fault it pins.
#include "requestlog.h"
#include "sandboxcontrol.h"
#include "sandboxserver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>

using sandbox::FaultTable;
using sandbox::RequestLog;
using sandbox::SandboxServer;

class TestSandboxHardening : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxServer> m_server;
    std::unique_ptr<SandboxControl> m_http;

    static QString code(const HttpAnswer &a) { return a.json.value("error").toObject().value("code").toString(); }
    bool alive()
    {
        const HttpAnswer a = m_http->send("GET", QStringLiteral("/v1/health"), {}, {}, 5000);
        return a.status == 200 && a.json.value("status").toString() == QLatin1String("ok");
    }
    QString ownerToken()
    {
        return m_http
            ->sendJson("POST", "/v1/auth/login", {{"tenant", "demo"}, {"email", "owner@demo.pelvo.test"}, {"password", "Pelvo-Demo-2026"}})
            .json.value("session").toObject().value("access_token").toString();
    }
    static QByteArray request(const QByteArray &method, const QByteArray &target, const QByteArray &extraHeaders = {},
                              const QByteArray &body = {})
    {
        return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders
               + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

private slots:
    // Refused upgrades among the garbage each print a line; they are expected here.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("qt.httpserver.warning=false")); }
    void init()
    {
        m_server = std::make_unique<SandboxServer>();
        QVERIFY(m_server->start(0));
        m_http = std::make_unique<SandboxControl>(m_server->baseUrl().adjusted(QUrl::RemovePath));
    }
    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    void normalisedPaths_data()
    {
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<QString>("normal"); // null: refused
        QTest::newRow("plain") << "/v1/me" << "/v1/me";
        QTest::newRow("leading double slash") << "//v1/me" << "/v1/me";
        QTest::newRow("inner and trailing slashes") << "/v1///tables//tb_1/" << "/v1/tables/tb_1";
        QTest::newRow("control prefix") << "//_sandbox/reset" << "/_sandbox/reset";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("three dots are a name") << "/v1/..." << "/v1/...";
        QTest::newRow("dot segment") << "/v1/./me" << QString();
        QTest::newRow("dot-dot to the controls") << "/v1/../_sandbox/reset" << QString();
        QTest::newRow("NUL") << QStringLiteral("/v1/me%1").arg(QChar(0)) << QString();
        QTest::newRow("line feed") << "/v1/me\nX" << QString();
    }
    void normalisedPaths()
    {
        QFETCH(QString, decoded);
        QFETCH(QString, normal);
        const auto out = sandbox::normalisePath(decoded);
        QCOMPARE(out.has_value(), !normal.isNull());
        if (out)
            QCOMPARE(*out, normal);
    }

    // Fault: "/%2Fv1/me" decoded to "//v1/me"; the token gate did not match it, the router did, and
    // the handler used a caller that was not there: the sandbox crashed.
    void encodedSlashMeetsTheSameGates_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("maintenance");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("me without token") << QByteArray("GET") << QByteArray("/%2Fv1/me") << false << false << 401 << "unauthorized";
        QTest::newRow("ticket without token") << QByteArray("POST") << QByteArray("/%2Fv1/realtime/ticket") << false << false << 401 << "unauthorized";
        QTest::newRow("company without token") << QByteArray("DELETE") << QByteArray("/%2F%2Fv1/me/company") << false << false << 401 << "unauthorized";
        QTest::newRow("branches without token") << QByteArray("GET") << QByteArray("/v1/%2Fbranches/") << false << false << 401 << "unauthorized";
        QTest::newRow("me with token") << QByteArray("GET") << QByteArray("/%2Fv1/me") << true << false << 200 << QString();
        QTest::newRow("maintenance still holds") << QByteArray("GET") << QByteArray("/%2Fv1/me") << true << true << 503 << "maintenance";
        QTest::newRow("encoded dot-dot") << QByteArray("GET") << QByteArray("/v1/%2E%2E/_sandbox/faults") << false << false << 400 << "invalid_path";
        QTest::newRow("encoded dot") << QByteArray("GET") << QByteArray("/v1/%2e/me") << true << false << 400 << "invalid_path";
    }
    void encodedSlashMeetsTheSameGates()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(bool, token);
        QFETCH(bool, maintenance);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QByteArray auth = token ? "Authorization: Bearer " + ownerToken().toUtf8() + "\r\n" : QByteArray();
        if (maintenance)
            QCOMPARE(m_http->sendJson("POST", "/_sandbox/maintenance", {{"active", true}}).status, 200);
        const HttpAnswer a = m_http->sendRaw(request(method, target, auth));
        QCOMPARE(a.status, status);
        QCOMPARE(TestSandboxHardening::code(a), code);
        if (status == 200)
            QCOMPARE(a.json.value("id").toString(), QStringLiteral("us_1"));
        QVERIFY(alive());
    }

    // Fault: "/%2F_sandbox/..." passed the loopback-only gate, so any peer could drive the controls.
    void controlsStayLoopbackOnly_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("plain") << request("GET", "/_sandbox/faults");
        QTest::newRow("encoded slash") << request("GET", "/%2F_sandbox/faults");
        QTest::newRow("encoded slash, write") << request("POST", "/%2F_sandbox/faults", {}, "{\"path\":\"/v1/**\",\"action\":\"drop\"}");
        QTest::newRow("wrong method") << request("PATCH", "/%2F_sandbox/reset");
        QTest::newRow("bad body") << request("POST", "/_sandbox/faults", {}, "{oops");
    }
    void controlsStayLoopbackOnly()
    {
        QFETCH(QByteArray, raw);
        QHostAddress outside;
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal())
                outside = a;
        if (outside.isNull())
            QSKIP("this machine has no address outside loopback");
        SandboxServer server;
        const quint16 port = server.start(0, outside);
        QVERIFY(port);
        const HttpAnswer a = SandboxControl::sendRaw(outside, port, raw);
        QCOMPARE(a.status, 404);
        QCOMPARE(code(a), QStringLiteral("not_found"));
        QVERIFY(server.faults().list().isEmpty());
        QCOMPARE(SandboxControl::sendRaw(outside, port, request("GET", "/v1/health")).status, 200);
    }

    // Fault: a pattern of many "**" backtracked for minutes on the sandbox's one thread.
    void manyDoubleStarsMatchQuickly()
    {
        QString stars = QStringLiteral("/");
        QString alternating;
        for (int i = 0; i < 200; ++i) {
            stars += QStringLiteral("**/*/");
            alternating += QStringLiteral("/**/a");
        }
        QStringList path(40, QStringLiteral("a"));
        const QString miss = QLatin1Char('/') + path.join(QLatin1Char('/')) + QStringLiteral("/b");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!FaultTable::matches(stars + QStringLiteral("nomatch"), miss));
        QVERIFY(!FaultTable::matches(alternating + QStringLiteral("/c"), miss));
        QVERIFY(FaultTable::matches(QStringLiteral("/**/**/**/**/**/**/**/**/**/**/**/**/**/**/**/**/b"), miss));
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));

        // The same through the server: a live fault with such a pattern leaves requests quick.
        QString live = QStringLiteral("/");
        for (int i = 0; i < 150; ++i)
            live += QStringLiteral("**/*/");
        QCOMPARE(m_http->sendJson("POST", "/_sandbox/faults", {{"path", live + "nomatch"}, {"action", "drop"}}).status, 201);
        clock.restart();
        for (int i = 0; i < 20; ++i)
            QCOMPARE(m_http->send("GET", QStringLiteral("/v1/health/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a")).status, 404);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    // Fault: a status of 99999 and a header value with CR/LF were sent as given (a split reply).
    void controlsRefuseBadInput_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QString faults = QStringLiteral("/_sandbox/faults");
        auto fault = [](QJsonObject extra) {
            extra.insert("path", "/v1/health");
            if (!extra.contains("action"))
                extra.insert("action", "error");
            return extra;
        };
        QTest::newRow("status 99999") << QByteArray("POST") << faults << fault({{"status", 99999}}) << 400 << "invalid_status";
        QTest::newRow("status 99") << QByteArray("POST") << faults << fault({{"status", 99}}) << 400 << "invalid_status";
        QTest::newRow("status as text") << QByteArray("POST") << faults << fault({{"status", "500"}}) << 400 << "invalid_status";
        QTest::newRow("fractional status") << QByteArray("POST") << faults << fault({{"action", "body"}, {"status", 200.5}}) << 400 << "invalid_status";
        QTest::newRow("refused upgrade status") << QByteArray("POST") << faults << fault({{"action", "refuse_ws"}, {"status", 1000}}) << 400 << "invalid_status";
        QTest::newRow("header value CR LF") << QByteArray("POST") << faults
                                           << fault({{"headers", QJsonObject{{"X-A", "a\r\nSet-Cookie: b"}}}}) << 400 << "invalid_header";
        QTest::newRow("header value NUL") << QByteArray("POST") << faults
                                         << fault({{"headers", QJsonObject{{"X-A", QStringLiteral("a%1b").arg(QChar(0))}}}}) << 400 << "invalid_header";
        QTest::newRow("repeated value LF") << QByteArray("POST") << faults
                                          << fault({{"headers", QJsonObject{{"X-A", QJsonArray{"ok", "a\nb"}}}}}) << 400 << "invalid_header";
        QTest::newRow("header name not a token") << QByteArray("POST") << faults
                                                << fault({{"headers", QJsonObject{{"X A:", "v"}}}}) << 400 << "invalid_header";
        QTest::newRow("empty header name") << QByteArray("POST") << faults << fault({{"headers", QJsonObject{{"", "v"}}}}) << 400 << "invalid_header";
        QTest::newRow("second length") << QByteArray("POST") << faults << fault({{"headers", QJsonObject{{"content-length", "3"}}}}) << 400 << "invalid_header";
        QTest::newRow("object header value") << QByteArray("POST") << faults << fault({{"headers", QJsonObject{{"X-A", QJsonObject{}}}}}) << 400 << "invalid_header";
        QTest::newRow("content type CR LF") << QByteArray("POST") << faults
                                           << fault({{"action", "body"}, {"raw", "x"}, {"content_type", "text/plain\r\nX: y"}}) << 400 << "invalid_header";
        QTest::newRow("negative delay") << QByteArray("POST") << faults << fault({{"action", "delay"}, {"delay_ms", -1}}) << 400 << "invalid_delay";
        QTest::newRow("delay of days") << QByteArray("POST") << faults << fault({{"action", "delay"}, {"delay_ms", 1e9}}) << 400 << "invalid_delay";
        QTest::newRow("pattern too long") << QByteArray("POST") << faults
                                         << QJsonObject{{"path", "/" + QString(2000, 'a')}, {"action", "drop"}} << 400 << "invalid_pattern";
        QTest::newRow("count zero") << QByteArray("POST") << faults << fault({{"count", 0}}) << 422 << "invalid_body";
        QTest::newRow("count past int") << QByteArray("POST") << faults << fault({{"count", 1e12}}) << 422 << "invalid_body";
        QTest::newRow("good fault") << QByteArray("POST") << faults
                                   << fault({{"status", 599}, {"headers", QJsonObject{{"Content-Disposition", QJsonArray{"a", "b"}}}}}) << 201 << QString();
        QTest::newRow("close code 99999") << QByteArray("POST") << QStringLiteral("/_sandbox/realtime/close") << QJsonObject{{"code", 99999}} << 400 << "invalid_close_code";
        QTest::newRow("reserved close code") << QByteArray("POST") << QStringLiteral("/_sandbox/realtime/close") << QJsonObject{{"code", 1005}} << 400 << "invalid_close_code";
        QTest::newRow("clock past range") << QByteArray("POST") << QStringLiteral("/_sandbox/clock") << QJsonObject{{"offset_seconds", 1e300}} << 400 << "invalid_clock";
        QTest::newRow("clock as text") << QByteArray("POST") << QStringLiteral("/_sandbox/clock") << QJsonObject{{"offset_seconds", "60"}} << 400 << "invalid_clock";
        QTest::newRow("negative ttl") << QByteArray("PUT") << QStringLiteral("/_sandbox/auth/ttl") << QJsonObject{{"access_seconds", -5}} << 400 << "invalid_ttl";
        QTest::newRow("ttl as text") << QByteArray("PUT") << QStringLiteral("/_sandbox/auth/ttl") << QJsonObject{{"refresh_seconds", "1"}} << 400 << "invalid_ttl";
    }
    void controlsRefuseBadInput()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer a = m_http->send(method, path, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QCOMPARE(a.status, status);
        QCOMPARE(TestSandboxHardening::code(a), code);
        const qsizetype stored = m_http->send("GET", "/_sandbox/faults").json.value("items").toArray().size();
        QCOMPARE(stored, status == 201 ? 1 : 0);
        if (status == 201) {
            // What was admitted goes out as given, one header line per value.
            const HttpAnswer hit = m_http->sendRaw(request("GET", "/v1/health"));
            QCOMPARE(hit.status, 599);
            int dispositions = 0;
            for (const auto &[k, v] : hit.headers)
                dispositions += k.compare("Content-Disposition", Qt::CaseInsensitive) == 0;
            QCOMPARE(dispositions, 2);
        }
        QCOMPARE(m_http->send("GET", "/_sandbox/requests?path=/v1/**").status, 200);
        QVERIFY(alive());
    }

    void requestFilterRefusesBadPattern()
    {
        const HttpAnswer a = m_http->send("GET", "/_sandbox/requests?path=" + QString(2000, 'a'));
        QCOMPARE(a.status, 400);
        QCOMPARE(code(a), QStringLiteral("invalid_pattern"));
    }

    void requestLogKeepsTheLatest()
    {
        RequestLog log(3);
        QCOMPARE(log.capacity(), 3);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(log.append({{"path", QStringLiteral("/r%1").arg(i)}}), i);
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.entries().front().value("seq").toInteger(), 3);
        log.update(1, 500); // gone: nothing happens
        log.update(4, 201, QStringLiteral("ft_1"));
        QCOMPARE(log.entries()[1].value("status").toInt(), 201);
        QCOMPARE(log.entries()[1].value("fault").toString(), QStringLiteral("ft_1"));
        log.clear();
        log.update(5, 200);
        QCOMPARE(log.size(), 0);
        // Numbers go on after a clear, so "since" never sees an old number again.
        QCOMPARE(log.append({}), 6);
        log.update(6, 204);
        QCOMPARE(log.entries().front().value("status").toInt(), 204);
    }

    // Fault: the request log kept every request until a reset (833 MB after 670,000 requests).
    void serverKeepsTheLastTenThousandRequests()
    {
        const int total = int(RequestLog::kCapacity) + 50;
        QNetworkAccessManager nam;
        QUrl url = m_server->baseUrl();
        url.setPath(QStringLiteral("/v1/health"));
        int done = 0;
        for (int i = 0; i < total; ++i) {
            QNetworkReply *reply = nam.get(QNetworkRequest(url));
            connect(reply, &QNetworkReply::finished, reply, [&done, reply] {
                ++done;
                reply->deleteLater();
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(done, total, 120000);
        const QJsonArray log = m_server->requestLog();
        QCOMPARE(log.size(), qsizetype(RequestLog::kCapacity));
        const qint64 first = log.first().toObject().value("seq").toInteger();
        const qint64 last = log.last().toObject().value("seq").toInteger();
        QCOMPARE(last - first + 1, RequestLog::kCapacity);
        QCOMPARE(last, qint64(total));
        QCOMPARE(log.last().toObject().value("status").toInt(), 200);
        const HttpAnswer since = m_http->send("GET", QStringLiteral("/_sandbox/requests?since=%1").arg(last - 3));
        QCOMPARE(since.json.value("items").toArray().size(), 3);
    }

    // Fault: a delayed request answered after a reset wrote into the cleared log and crashed the
    // sandbox (3 of 3 runs).
    void delayedReplyAfterTheLogWasCleared_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("reset") << QStringLiteral("/_sandbox/reset") << QByteArray("POST");
        QTest::newRow("log cleared") << QStringLiteral("/_sandbox/requests") << QByteArray("DELETE");
    }
    void delayedReplyAfterTheLogWasCleared()
    {
        QFETCH(QString, control);
        QFETCH(QByteArray, method);
        QCOMPARE(m_http->sendJson("POST", "/_sandbox/faults", {{"path", "/v1/health"}, {"action", "delay"}, {"delay_ms", 400}, {"count", 3}}).status, 201);
        QNetworkAccessManager nam;
        QUrl url = m_server->baseUrl();
        url.setPath(QStringLiteral("/v1/health"));
        QList<QNetworkReply *> replies;
        for (int i = 0; i < 3; ++i)
            replies.append(nam.get(QNetworkRequest(url)));
        QTRY_COMPARE(m_server->requestLog().size(), 3); // all three are waiting
        QCOMPARE(m_http->send(method, control).status, 200);
        for (QNetworkReply *reply : replies) {
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            reply->deleteLater();
        }
        QVERIFY(m_server->requestLog().isEmpty());
        QVERIFY(alive());
        QCOMPARE(m_server->requestLog().last().toObject().value("status").toInt(), 200);
    }

    void cachedUserFollowsChanges()
    {
        const QString token = ownerToken();
        const QList<QPair<QByteArray, QByteArray>> bearer{{"Authorization", "Bearer " + token.toUtf8()}};
        const HttpAnswer before = m_http->send("GET", "/v1/me", {}, bearer);
        QCOMPARE(before.json.value("name").toString().isEmpty(), false);
        QCOMPARE(m_http->send("GET", "/v1/me", {}, bearer).json, before.json);
        // A change to the record, the tenant or the delegation shows at once.
        QJsonObject user = m_server->auth().userById("us_1").value();
        user.insert("name", "Renamed Owner");
        m_server->auth().saveUser(user);
        QCOMPARE(m_http->send("GET", "/v1/me", {}, bearer).json.value("name").toString(), QStringLiteral("Renamed Owner"));
        QJsonObject tenant = m_server->state().tenant();
        tenant.insert("name", "Renamed Tenant");
        m_server->state().setTenant(tenant);
        QCOMPARE(m_http->send("GET", "/v1/me", {}, bearer).json.value("tenant").toObject().value("name").toString(),
                 QStringLiteral("Renamed Tenant"));
    }

    // Fault: the sandbox must stay up under many clients at once, some of them sending garbage.
    void twoHundredClientsWithGarbage()
    {
        constexpr int kClients = 200;
        QRandomGenerator random(20261231);
        const QByteArray token = ownerToken().toUtf8();
        const QList<QByteArray> wellFormed{
            request("GET", "/v1/health"),
            request("GET", "/%2Fv1/me"),
            request("GET", "/v1/me", "Authorization: Bearer " + token + "\r\n"),
            request("POST", "/v1/auth/login", {}, "{not json"),
            request("POST", "/v1/auth/login", {}, "{\"tenant\":\"demo\",\"email\":\"x@y.z\",\"password\":\"p\"}"),
            request("GET", "/v1/%2E%2E/_sandbox/faults"),
            request("POST", "/_sandbox/faults", {}, "{\"path\":\"/v1/none\",\"action\":\"error\",\"status\":99999}"),
            request("GET", "/_sandbox/requests?path=/v1/**"),
            request("GET", "/v1/realtime/ws", "Upgrade: websocket\r\nConnection: Upgrade\r\n"),
        };
        auto garbage = [&](int i) -> QByteArray {
            switch (i % 7) {
            case 0: {
                QByteArray bytes(int(random.bounded(1, 4096)), Qt::Uninitialized);
                for (char &c : bytes)
                    c = char(random.bounded(256));
                return bytes;
            }
            case 1: return "GET /v1/health HTTP/1.1\r\nContent-Length: 100000\r\n\r\nabc"; // body never completes
            case 2: return "GET /v1/health HTTP/1.1\r\nX-Long: " + QByteArray(70000, 'a'); // header never ends
            case 3: return "\r\n\r\n\r\n\0\0\0 HTTP/9.9\r\n\r\n";
            case 4: return "POST /v1/auth/login HTTP/1.1\r\nContent-Length: -5\r\n\r\n{}";
            case 5: return request("GET", "/v1/health") + request("GET", "/%2Fv1/me"); // pipelined
            default: return "GET /v1/realtime/ws?ticket=x HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                            "Sec-WebSocket-Key: !!\r\nSec-WebSocket-Version: 99\r\n\r\n";
            }
        };

        struct Client {
            std::unique_ptr<QTcpSocket> socket;
            QByteArray in;
            bool expectsReply = false;
            bool closeEarly = false;
        };
        std::vector<Client> clients(kClients);
        for (int i = 0; i < kClients; ++i) {
            Client &c = clients[size_t(i)];
            c.socket = std::make_unique<QTcpSocket>();
            const bool good = i % 2 == 0;
            const QByteArray bytes = good ? wellFormed[(i / 2) % wellFormed.size()] : garbage(i / 2);
            c.expectsReply = good && !bytes.contains("Upgrade:");
            c.closeEarly = !good && i % 6 == 1;
            QTcpSocket *s = c.socket.get();
            connect(s, &QTcpSocket::connected, s, [s, bytes, early = c.closeEarly] {
                s->write(bytes);
                if (early)
                    s->abort(); // gone before the server reads
            });
            connect(s, &QTcpSocket::readyRead, s, [s, &c] { c.in += s->readAll(); });
            s->connectToHost(QHostAddress::LocalHost, m_server->port());
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.begin(), clients.end(), [](const Client &c) {
                                     return !c.expectsReply || c.in.startsWith("HTTP/1.1 ");
                                 }),
                                 30000);
        for (Client &c : clients)
            c.socket->abort();
        clients.clear();

        QVERIFY(alive());
        QCOMPARE(m_http->sendRaw(request("GET", "/%2Fv1/me")).status, 401);
        QVERIFY(m_http->send("GET", "/_sandbox/faults").json.value("items").toArray().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSandboxHardening)
#include "tst_sandbox_hardening.moc"
