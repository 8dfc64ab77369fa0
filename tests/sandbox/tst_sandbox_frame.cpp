/*
 * Tests what the sandbox server offers below the business endpoints: error envelopes, the request
 * log, injected faults, path patterns and realtime sockets from ticket to close. Tests reach the
 * server by HTTP through m_http and directly through m_server->state(), for instance to issue a
 * ticket without a login. A socket test first waits for the hello message, and only then emits
 * events or closes sockets. Each test and data row gets its own server, so faults and used tickets
 * do not carry over.
 */
#include "sandboxcontrol.h"
#include "sandboxserver.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using sandbox::SandboxServer;

class TestSandboxFrame : public QObject
{
    Q_OBJECT

private:
    // Declared before m_http because members are destroyed in reverse order; the client then goes
    // first even if cleanup has not run.
    std::unique_ptr<SandboxServer> m_server;
    std::unique_ptr<SandboxControl> m_http;

    QUrl root() const
    {
        QUrl u = m_server->baseUrl();
        // Drops the path of the base URL, so that requests can name both /v1 and /_sandbox paths
        // from the root.
        u.setPath(QString());
        return u;
    }

    QUrl socketUrl(const QString &ticket) const
    {
        QUrl u = m_server->baseUrl();
        u.setScheme(QStringLiteral("ws"));
        u.setPath(SandboxServer::kSocketPath);
        // Tests for null and not for empty: QString() leaves the query out altogether, while an
        // empty but non-null ticket would still send "ticket=".
        if (!ticket.isNull())
            u.setQuery(QStringLiteral("ticket=") + ticket);
        return u;
    }

    // Takes the ticket straight from the server's state. The session id is made from the user id,
    // for example sess_us_1 for us_1. An empty branch list stands for all branches, as
    // socketHelloAndBranchFanOut shows.
    QString ticketFor(const QString &userId, const QStringList &branches)
    {
        return m_server->state().issueTicket({userId, QStringLiteral("sess_") + userId, branches});
    }

private slots:
    void init()
    {
        m_server = std::make_unique<SandboxServer>();
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The client has
        // to be made afterwards, because root() reads the server's address.
        QVERIFY(m_server->start(0));
        m_http = std::make_unique<SandboxControl>(root());
    }
    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    void demoSeedIsRich()
    {
        auto &s = m_server->state();
        QCOMPARE(s.collection(QStringLiteral("branches")).order.size(), 2);
        QVERIFY(s.collection(QStringLiteral("tables")).order.size() >= 40);
        QVERIFY(s.collection(QStringLiteral("categories")).order.size() >= 3);
        QStringList roles;
        bool twoFactor = false;
        // The loop gathers facts over all users, since no order of roles is assumed; a single user
        // with totp_enabled is enough for twoFactor.
        for (const auto &u : s.collection(QStringLiteral("users")).all()) {
            roles << u.value(QStringLiteral("role")).toString();
            twoFactor |= u.value(QStringLiteral("totp_enabled")).toBool();
            QVERIFY2(!u.contains(QStringLiteral("password")), "plain passwords must not stay in memory");
        }
        // The role is also the failure message, so a failed run names the one that is missing.
        for (const char *role : {"owner", "manager", "waiter", "kitchen", "custom"})
            QVERIFY2(roles.contains(QLatin1String(role)), role);
        QVERIFY(twoFactor);
        QVERIFY(!s.collection(QStringLiteral("sessions")).order.isEmpty());
    }

    // An empty code marks the row that succeeds. A known path with the wrong method gives 405,
    // while an unknown path gives 404. The array "[1]" is valid JSON but not an object, and gets
    // the same invalid_json as broken text.
    void envelopes_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");

        QTest::newRow("health") << QByteArray("GET") << QStringLiteral("/v1/health") << QByteArray() << 200 << QString();
        QTest::newRow("unknown path") << QByteArray("GET") << QStringLiteral("/v1/nope") << QByteArray() << 404 << QStringLiteral("not_found");
        QTest::newRow("outside /v1") << QByteArray("GET") << QStringLiteral("/health") << QByteArray() << 404 << QStringLiteral("not_found");
        QTest::newRow("wrong method") << QByteArray("DELETE") << QStringLiteral("/v1/health") << QByteArray() << 405 << QStringLiteral("method_not_allowed");
        QTest::newRow("not json") << QByteArray("POST") << QStringLiteral("/_sandbox/faults") << QByteArray("{oops") << 400 << QStringLiteral("invalid_json");
        QTest::newRow("array body") << QByteArray("POST") << QStringLiteral("/_sandbox/faults") << QByteArray("[1]") << 400 << QStringLiteral("invalid_json");
    }
    void envelopes()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer a = m_http->send(method, path, body);
        QCOMPARE(a.status, status);
        // A successful answer has no error object, so this row ends here, before the envelope
        // checks.
        if (code.isEmpty()) {
            QCOMPARE(a.json.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
            return;
        }
        const QJsonObject error = a.json.value(QStringLiteral("error")).toObject();
        QCOMPARE(error.value(QStringLiteral("code")).toString(), code);
        QVERIFY(error.value(QStringLiteral("message")).isString());
        // Details has to be an object in every one of these errors, so a client can look into it
        // without checking its type first.
        QVERIFY(error.value(QStringLiteral("details")).isObject());
    }

    void listEnvelopeAndRequestLog()
    {
        m_http->send("GET", QStringLiteral("/v1/health"), {}, {{"Authorization", "Bearer secret-token"}, {"X-Platform", "linux"}});
        // The path filter keeps other requests out of the list, which makes the exact count of 1
        // below possible.
        const HttpAnswer log = m_http->send("GET", QStringLiteral("/_sandbox/requests?path=/v1/health"));
        QCOMPARE(log.status, 200);
        const QJsonArray items = log.json.value(QStringLiteral("items")).toArray();
        QCOMPARE(items.size(), 1);
        const QJsonObject entry = items.first().toObject();
        QCOMPARE(entry.value(QStringLiteral("status")).toInt(), 200);
        const QJsonObject headers = entry.value(QStringLiteral("headers")).toObject();
        // Sent as X-Platform and read as x-platform: the log keeps header names in lower case.
        QCOMPARE(headers.value(QStringLiteral("x-platform")).toString(), QStringLiteral("linux"));
        // Searches the whole entry as text, so the token would be found in any field and not just
        // under its header.
        QVERIFY(!QJsonDocument(entry).toJson().contains("secret-token"));
    }

    void secretsAreRedacted()
    {
        // One ordinary field, one secret and one secret inside a nested object: the e-mail has to
        // survive, and the redaction has to go down into child objects.
        const QJsonValue v = sandbox::redactSecrets(QJsonObject{
            {QStringLiteral("email"), QStringLiteral("a@b.c")},
            {QStringLiteral("password"), QStringLiteral("hunter22")},
            {QStringLiteral("nested"), QJsonObject{{QStringLiteral("refresh_token"), QStringLiteral("rt")}}}});
        const QByteArray text = QJsonDocument(v.toObject()).toJson();
        QVERIFY(text.contains("a@b.c"));
        QVERIFY(!text.contains("hunter22"));
        // The quotes make the search match rt only as a complete JSON string.
        QVERIFY(!text.contains("\"rt\""));
    }

    // A fault without a count applies to one request. The body column holds a part that the answer
    // must contain, not the full text. For the dropped connection status and body are only
    // fillers, as there is no answer to compare.
    void faults_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("networkError");

        QTest::newRow("error") << QJsonObject{{"path", "/v1/health"}, {"action", "error"}, {"status", 503}, {"code", "maintenance"}}
                               << 503 << QByteArray("maintenance") << false;
        QTest::newRow("raw body") << QJsonObject{{"path", "/v1/*"}, {"action", "body"}, {"status", 200}, {"raw", "[]"}}
                                  << 200 << QByteArray("[]") << false;
        // Two drops: the network stack retries a GET once on a fresh connection by itself.
        QTest::newRow("drop") << QJsonObject{{"path", "/v1/**"}, {"action", "drop"}, {"count", 2}} << 0 << QByteArray() << true;
        // A delay holds the answer back but leaves its status and body as they were.
        QTest::newRow("delay") << QJsonObject{{"path", "/v1/health"}, {"action", "delay"}, {"delay_ms", 200}}
                               << 200 << QByteArray("ok") << false;
    }
    void faults()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, networkError);
        // A fault that was refused would otherwise only show up later, as an ordinary answer from
        // /v1/health.
        QCOMPARE(m_http->sendJson("POST", QStringLiteral("/_sandbox/faults"), fault).status, 201);

        const HttpAnswer hit = m_http->send("GET", QStringLiteral("/v1/health"));
        QCOMPARE(hit.networkError, networkError);
        if (!networkError) {
            QCOMPARE(hit.status, status);
            QVERIFY(hit.body.contains(body));
        }
        // The fault was for one request only.
        const HttpAnswer next = m_http->send("GET", QStringLiteral("/v1/health"));
        QCOMPARE(next.status, 200);
        // Used-up faults leave the list. In the drop row the GET and its automatic retry use up
        // both.
        QCOMPARE(m_http->send("GET", QStringLiteral("/_sandbox/faults")).json.value(QStringLiteral("items")).toArray().size(), 0);
    }

    void faultCountAndMethod()
    {
        m_http->sendJson("POST", QStringLiteral("/_sandbox/faults"),
                         {{"method", "GET"}, {"path", "/v1/health"}, {"action", "error"}, {"status", 500}, {"count", 2}});
        // The DELETE gets its normal 405 and does not use up the count, so both 500 answers are
        // still to come: 2, 1, then 200 again.
        QCOMPARE(m_http->send("DELETE", QStringLiteral("/v1/health")).status, 405); // another method: untouched
        QCOMPARE(m_http->send("GET", QStringLiteral("/v1/health")).status, 500);
        QCOMPARE(m_http->send("GET", QStringLiteral("/v1/health")).status, 500);
        QCOMPARE(m_http->send("GET", QStringLiteral("/v1/health")).status, 200);
    }

    void patternMatching_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("match");
        QTest::newRow("exact") << "/v1/health" << "/v1/health" << true;
        QTest::newRow("one segment") << "/v1/tables/*/orders" << "/v1/tables/tb_1/orders" << true;
        QTest::newRow("star is one segment") << "/v1/tables/*" << "/v1/tables/tb_1/orders" << false;
        QTest::newRow("double star") << "/v1/**" << "/v1/tables/tb_1/orders" << true;
        QTest::newRow("double star empty") << "/v1/**" << "/v1" << true;
        QTest::newRow("other prefix") << "/v1/**" << "/_sandbox/reset" << false;
        QTest::newRow("double star inside") << "/v1/**/orders" << "/v1/tables/tb_1/orders" << true;
        QTest::newRow("double star inside, none between") << "/v1/**/orders" << "/v1/orders" << true;
        QTest::newRow("double star inside, wrong end") << "/v1/**/orders" << "/v1/tables/tb_1/bill" << false;
        // At first ** can take nothing and a fits, but then b meets x. The match is found only by
        // going back and letting ** take a/x, which leaves a/b for the end of the pattern.
        QTest::newRow("double star retries later") << "/v1/**/a/b" << "/v1/a/x/a/b" << true;
        QTest::newRow("star after double star needs a segment") << "/v1/**/*" << "/v1" << false;
        // One ** takes v1 and the others take nothing. Each further ** multiplies the possible
        // splits for a matcher that tries them all.
        QTest::newRow("run of double stars") << "/**/**/**/health" << "/v1/health" << true;
        QTest::newRow("longer pattern than path") << "/v1/health/*" << "/v1/health" << false;
        // Empty segments are dropped, so the pattern comes down to v1 and health.
        QTest::newRow("doubled slashes ignored") << "//v1//health/" << "/v1/health" << true;
    }
    void patternMatching()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, path);
        QFETCH(bool, match);
        QCOMPARE(sandbox::FaultTable::matches(pattern, path), match);
    }

    void socketHelloAndBranchFanOut()
    {
        QWebSocket all, moda, other;
        // The spies are connected before open(), so that the hello message cannot be missed.
        QSignalSpy allMsgs(&all, &QWebSocket::textMessageReceived);
        QSignalSpy modaMsgs(&moda, &QWebSocket::textMessageReceived);
        QSignalSpy otherMsgs(&other, &QWebSocket::textMessageReceived);
        all.open(socketUrl(ticketFor(QStringLiteral("us_1"), {})));
        moda.open(socketUrl(ticketFor(QStringLiteral("us_3"), {QStringLiteral("br_1")})));
        other.open(socketUrl(ticketFor(QStringLiteral("us_5"), {QStringLiteral("br_2")})));
        // All three hellos have to be in before anything is emitted; an event sent earlier could
        // miss a socket that is still connecting.
        QTRY_COMPARE(allMsgs.size(), 1);
        QTRY_COMPARE(modaMsgs.size(), 1);
        QTRY_COMPARE(otherMsgs.size(), 1);
        const QJsonObject hello = QJsonDocument::fromJson(modaMsgs.first().first().toString().toUtf8()).object();
        QCOMPARE(hello.value(QStringLiteral("type")).toString(), QStringLiteral("hello"));
        QCOMPARE(hello.value(QStringLiteral("user_id")).toString(), QStringLiteral("us_3"));

        QCOMPARE(m_http->send("GET", QStringLiteral("/_sandbox/realtime/sockets")).json.value(QStringLiteral("items")).toArray().size(), 3);

        m_http->sendJson("POST", QStringLiteral("/_sandbox/realtime/emit"),
                         {{"type", "table.updated"}, {"branch_id", "br_1"}, {"data", QJsonObject{{"table_id", "tb_1"}}}});
        m_http->sendJson("POST", QStringLiteral("/_sandbox/realtime/emit"), {{"type", "config.changed"}, {"data", QJsonObject{{"version", 2}}}});
        // Hello, the br_1 event and config.changed make 3. The br_2 socket gets 2, as
        // config.changed has no branch_id and goes to everyone.
        QTRY_COMPARE(allMsgs.size(), 3);
        QTRY_COMPARE(modaMsgs.size(), 3);
        QTRY_COMPARE(otherMsgs.size(), 2); // the br_1 event does not reach br_2 staff
        // Index 0 is the hello, so the first emitted event is at index 1.
        const QJsonObject event = QJsonDocument::fromJson(modaMsgs.at(1).first().toString().toUtf8()).object();
        QCOMPARE(event.value(QStringLiteral("type")).toString(), QStringLiteral("table.updated"));
        QCOMPARE(event.value(QStringLiteral("branch_id")).toString(), QStringLiteral("br_1"));
        QCOMPARE(event.value(QStringLiteral("data")).toObject().value(QStringLiteral("table_id")).toString(), QStringLiteral("tb_1"));
    }

    // Qt Test runs the data function before init, when there is no server to issue a ticket. The
    // reuse row therefore leaves the ticket empty and the test body makes it.
    void socketTickets_data()
    {
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<bool>("reuse");
        QTest::addColumn<int>("closeCode");
        QTest::newRow("unknown ticket") << QStringLiteral("bogus") << false << 4401;
        QTest::newRow("used ticket") << QString() << true << 4401;
    }
    void socketTickets()
    {
        QFETCH(QString, ticket);
        QFETCH(bool, reuse);
        QFETCH(int, closeCode);
        if (reuse) {
            ticket = ticketFor(QStringLiteral("us_1"), {});
            // This socket is destroyed at the end of the block, so the second attempt fails
            // because the ticket was used and not because another connection still holds it.
            QWebSocket first;
            QSignalSpy hello(&first, &QWebSocket::textMessageReceived);
            first.open(socketUrl(ticket));
            // The hello shows that the server has taken the ticket; without the wait the second
            // socket could get there first.
            QTRY_COMPARE(hello.size(), 1);
        }
        QWebSocket ws;
        QSignalSpy closed(&ws, &QWebSocket::disconnected);
        ws.open(socketUrl(ticket));
        QTRY_COMPARE(closed.size(), 1);
        // The client can read 4401 only because the handshake is completed before the close.
        // Without any ticket the upgrade itself is refused, as the next test checks.
        QCOMPARE(int(ws.closeCode()), closeCode);
    }

    void socketWithoutTicketIsRefused()
    {
        QWebSocket ws;
        QSignalSpy closed(&ws, &QWebSocket::disconnected);
        QSignalSpy connected(&ws, &QWebSocket::connected);
        ws.open(socketUrl(QString()));
        // QWebSocket also reports disconnected when the handshake fails, so this is the signal to
        // wait for; connected must not have come at all.
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(connected.size(), 0);
    }

    void controlledCloseAndAbort_data()
    {
        QTest::addColumn<QJsonObject>("control");
        QTest::addColumn<int>("code");
        QTest::newRow("4401") << QJsonObject{{"code", 4401}} << 4401;
        // With a user_id the close is aimed at that user's sockets; without one, as in the first
        // row, it needs no target.
        QTest::newRow("1011 for one user") << QJsonObject{{"code", 1011}, {"user_id", "us_1"}} << 1011;
        // No close frame arrives; the client only sees the connection go.
        QTest::newRow("abort") << QJsonObject{{"abort", true}} << -1;
    }
    void controlledCloseAndAbort()
    {
        QFETCH(QJsonObject, control);
        QFETCH(int, code);
        QWebSocket ws;
        QSignalSpy hello(&ws, &QWebSocket::textMessageReceived);
        QSignalSpy closed(&ws, &QWebSocket::disconnected);
        ws.open(socketUrl(ticketFor(QStringLiteral("us_1"), {})));
        QTRY_COMPARE(hello.size(), 1);
        m_http->sendJson("POST", QStringLiteral("/_sandbox/realtime/close"), control);
        QTRY_COMPARE(closed.size(), 1);
        // A negative code marks the abort row, which has no close code to compare.
        if (code >= 0)
            QCOMPARE(int(ws.closeCode()), code);
    }

    void closingManySocketsAtOnce()
    {
        // A close empties the list under the loop that walks it; every socket must still go.
        std::vector<std::unique_ptr<QWebSocket>> sockets;
        // Declared after sockets, so the spies are destroyed before the sockets they watch. Both
        // vectors hold pointers because these QObject types can be neither copied nor moved.
        std::vector<std::unique_ptr<QSignalSpy>> closed;
        for (int i = 0; i < 3; ++i) {
            sockets.push_back(std::make_unique<QWebSocket>());
            auto hello = std::make_unique<QSignalSpy>(sockets.back().get(), &QWebSocket::textMessageReceived);
            closed.push_back(std::make_unique<QSignalSpy>(sockets.back().get(), &QWebSocket::disconnected));
            sockets.back()->open(socketUrl(ticketFor(QStringLiteral("us_%1").arg(i + 1), {})));
            // The next socket is opened only after this hello, so all three are registered with
            // the server when the close request is sent.
            QTRY_COMPARE(hello->size(), 1);
        }
        const HttpAnswer a = m_http->sendJson("POST", QStringLiteral("/_sandbox/realtime/close"), {{"code", 4401}});
        // The reported number has to cover all three, and the loops below check that each client
        // really saw its close with the right code.
        QCOMPARE(a.json.value(QStringLiteral("closed")).toInt(), 3);
        for (const auto &spy : closed)
            QTRY_COMPARE(spy->size(), 1);
        for (const auto &ws : sockets)
            QCOMPARE(int(ws->closeCode()), 4401);
    }

    void refusedUpgradeFault()
    {
        // The ticket used below is valid, so only the fault can be the reason for the refusal.
        m_http->sendJson("POST", QStringLiteral("/_sandbox/faults"), {{"path", "/v1/realtime/ws"}, {"action", "refuse_ws"}});
        QWebSocket ws;
        QSignalSpy connected(&ws, &QWebSocket::connected);
        QSignalSpy closed(&ws, &QWebSocket::disconnected);
        ws.open(socketUrl(ticketFor(QStringLiteral("us_1"), {})));
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(connected.size(), 0);
    }

    void malformedFramesReachClients()
    {
        QWebSocket ws;
        QSignalSpy text(&ws, &QWebSocket::textMessageReceived);
        QSignalSpy binary(&ws, &QWebSocket::binaryMessageReceived);
        ws.open(socketUrl(ticketFor(QStringLiteral("us_1"), {})));
        QTRY_COMPARE(text.size(), 1);
        // Raw text is sent as it stands, without the type and data envelope. With binary set it
        // goes out as a binary frame, so the text count stays at 2: hello and "not json".
        m_http->sendJson("POST", QStringLiteral("/_sandbox/realtime/emit"), {{"raw", "not json"}});
        m_http->sendJson("POST", QStringLiteral("/_sandbox/realtime/emit"), {{"raw", "{}"}, {"binary", true}});
        QTRY_COMPARE(text.size(), 2);
        QTRY_COMPARE(binary.size(), 1);
        QCOMPARE(text.last().first().toString(), QStringLiteral("not json"));
    }

    void resetRestoresSeedAndClearsFaults()
    {
        // Changes the state directly, past the HTTP layer, so the reset has something to restore.
        // The fault on the next line would turn the final health check into a 500 if it outlived
        // the reset.
        m_server->state().collection(QStringLiteral("branches")).remove(QStringLiteral("br_2"));
        m_http->sendJson("POST", QStringLiteral("/_sandbox/faults"), {{"path", "/v1/health"}, {"action", "error"}, {"status", 500}});
        QCOMPARE(m_http->sendJson("POST", QStringLiteral("/_sandbox/reset"), {}).status, 200);
        QCOMPARE(m_server->state().collection(QStringLiteral("branches")).order.size(), 2);
        QCOMPARE(m_http->send("GET", QStringLiteral("/v1/health")).status, 200);
    }
};

QTEST_GUILESS_MAIN(TestSandboxFrame)
#include "tst_sandbox_frame.moc"
