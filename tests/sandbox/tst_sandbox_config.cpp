#include "sandboxcontrol.h"
#include "sandboxserver.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using sandbox::SandboxServer;

class TestSandboxConfig : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxServer> m_server;
    std::unique_ptr<SandboxControl> m_http;
    std::unique_ptr<QWebSocket> m_socket;
    std::unique_ptr<QSignalSpy> m_events;

    QStringList eventTypes() const
    {
        QStringList out;
        for (const auto &args : *m_events)
            out << QJsonDocument::fromJson(args.first().toString().toUtf8()).object().value("type").toString();
        return out;
    }

private slots:
    void init()
    {
        m_server = std::make_unique<SandboxServer>();
        QVERIFY(m_server->start(0));
        QUrl root = m_server->baseUrl();
        root.setPath({});
        m_http = std::make_unique<SandboxControl>(root);
        QUrl ws = m_server->baseUrl();
        ws.setScheme("ws");
        ws.setPath(SandboxServer::kSocketPath);
        ws.setQuery("ticket=" + m_server->state().issueTicket({"us_1", "s1", {}}));
        m_socket = std::make_unique<QWebSocket>();
        m_events = std::make_unique<QSignalSpy>(m_socket.get(), &QWebSocket::textMessageReceived);
        m_socket->open(ws);
        QTRY_COMPARE(m_events->size(), 1); // hello
    }
    void cleanup()
    {
        m_events.reset();
        m_socket.reset();
        m_http.reset();
        m_server.reset();
    }

    void seedDocumentNeedsNoToken()
    {
        const HttpAnswer a = m_http->send("GET", "/v1/app/config?platform=linux&version=0.1.0&locale=tr");
        QCOMPARE(a.status, 200);
        QCOMPARE(a.json.value("branding").toObject().value("currency").toString(), QString("TRY"));
        QCOMPARE(a.json.value("maintenance").toObject().value("active").toBool(), false);
        QCOMPARE(m_http->send("GET", "/v1/app/translations/de").json.value("items").toObject(), QJsonObject{});
    }

    void configChangesAreMergedAndAnnounced()
    {
        const int before = m_http->send("GET", "/v1/app/config").json.value("version").toInt();
        m_http->sendJson("PUT", "/_sandbox/config", {{"update", QJsonObject{{"recommended", true}, {"latest", "9.9"}}}});
        const QJsonObject doc = m_http->send("GET", "/v1/app/config").json;
        QCOMPARE(doc.value("update").toObject().value("latest").toString(), QString("9.9"));
        QCOMPARE(doc.value("update").toObject().value("required").toBool(), false); // the rest stays
        QVERIFY(doc.value("version").toInt() > before);
        QTRY_COMPARE(eventTypes().last(), QString("config.changed"));
    }

    void translationsRaiseTheirVersion()
    {
        m_http->sendJson("PUT", "/_sandbox/translations/en", {{"items", QJsonObject{{"common.retry", "Again"}}}});
        QCOMPARE(m_http->send("GET", "/v1/app/config").json.value("translations_version").toInt(), 1);
        QCOMPARE(m_http->send("GET", "/v1/app/translations/en").json.value("items").toObject().value("common.retry").toString(),
                 QString("Again"));
        QCOMPARE(m_http->sendJson("PUT", "/_sandbox/translations/xx", {{"items", QJsonObject{}}}).status, 404);
        QTRY_VERIFY(eventTypes().contains("config.changed"));
    }

    void maintenanceSparesOnlyTheAppPaths()
    {
        m_http->sendJson("POST", "/_sandbox/maintenance", {{"active", true}, {"message", "Back at 10"}});
        const HttpAnswer blocked = m_http->send("GET", "/v1/me");
        QCOMPARE(blocked.status, 503);
        QCOMPARE(blocked.json.value("error").toObject().value("code").toString(), QString("maintenance"));
        const QJsonObject doc = m_http->send("GET", "/v1/app/config").json;
        QCOMPARE(doc.value("maintenance").toObject().value("message").toString(), QString("Back at 10"));
        QCOMPARE(m_http->send("GET", "/v1/app/translations/tr").status, 200);
        m_http->sendJson("POST", "/_sandbox/maintenance", {{"active", false}});
        QCOMPARE(m_http->send("GET", "/v1/me").json.value("error").toObject().value("code").toString(), QString("unauthorized"));
        QTRY_COMPARE(eventTypes().count("config.changed"), 2);
    }
};

QTEST_GUILESS_MAIN(TestSandboxConfig)
#include "tst_sandbox_config.moc"
