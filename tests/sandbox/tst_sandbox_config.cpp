/*
 * Drives the sandbox's configuration, translation and maintenance controls over plain HTTP and
 * checks what an app without a token then reads. Each test changes state through a /_sandbox path,
 * reads it back through /v1 and waits for the config.changed event where one is due. Qt Test runs
 * init and cleanup around each test function, so exact versions and event counts can be expected.
 */
#include "sandboxtest.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using sandbox::SandboxServer;

class TestSandboxConfig : public SandboxTest
{
    Q_OBJECT

private slots:
    void init()
    {
        // If this fails, Qt Test skips the test function, so no test body runs without a server.
        QVERIFY(startSandbox());
    }
    void cleanup()
    {
        stopSandbox();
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
        // The version is compared with its earlier value, so the test does not depend on the
        // number the sandbox starts with.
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
        // Exactly 1 holds because this is the first write to a sandbox that init has just started.
        QCOMPARE(m_http->send("GET", "/v1/app/config").json.value("translations_version").toInt(), 1);
        QCOMPARE(m_http->send("GET", "/v1/app/translations/en").json.value("items").toObject().value("common.retry").toString(),
                 QString("Again"));
        // The language code alone causes the 404, since an items object of the same shape was
        // accepted for en.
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
        // The control paths stay reachable during maintenance; otherwise it could not be switched
        // off again.
        m_http->sendJson("POST", "/_sandbox/maintenance", {{"active", false}});
        // m_http sends no token, so unauthorized shows that the request got past the maintenance
        // check and reached the session check.
        QCOMPARE(m_http->send("GET", "/v1/me").json.value("error").toObject().value("code").toString(), QString("unauthorized"));
        QTRY_COMPARE(eventTypes().count("config.changed"), 2);
    }
};

QTEST_GUILESS_MAIN(TestSandboxConfig)
#include "tst_sandbox_config.moc"
