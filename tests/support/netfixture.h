#pragma once

#include "api/apiclient.h"
#include "sandboxtest.h"
#include "settle.h"
#include "store/securestore.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QTest>

#include <memory>

// True once none of the client's requests is on its way. A request leaves a reply object under the
// client from the moment it is sent until its answer was handled, so after this the sandbox's
// log holds everything the client sent, and its callers have seen every answer: what a test that
// proves "nothing was sent" waits for before it reads the log.
inline bool requestsSettled(const QObject *client)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return client->findChildren<QNetworkReply *>().isEmpty();
}

// For tests of the program's own network code: an in-process sandbox with its control client (as
// SandboxTest has them), a memory store and the program's API client pointed at the sandbox.
// Header-only, as its users link the core library and the support library does not.
struct NetFixture {
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<SandboxControl> http;
    std::unique_ptr<pelvo::MemorySecureStore> store;
    std::unique_ptr<pelvo::ApiClient> api;

    void start()
    {
        server = std::make_unique<sandbox::SandboxServer>();
        QVERIFY(server->start(0));
        http = std::make_unique<SandboxControl>(server->baseUrl().adjusted(QUrl::RemovePath));
        store = std::make_unique<pelvo::MemorySecureStore>();
        api = std::make_unique<pelvo::ApiClient>(server->baseUrl(), store.get(), QString());
        api->setLanguage(QStringLiteral("de"));
    }
    void stop()
    {
        api.reset();
        store.reset();
        http.reset();
        server.reset();
    }

    QJsonObject login(const QString &email, const QString &password = SandboxTest::kDemoPassword)
    {
        return http->login(email, password).json;
    }
    // Signs the owner in and hands the pair to the client and the store.
    void signInOwner()
    {
        const QJsonObject session = login(QStringLiteral("owner@demo.pelvo.test")).value("session").toObject();
        QVERIFY(!session.isEmpty());
        api->setAccessToken(session.value("access_token").toString());
        store->put(QString::fromLatin1(pelvo::SecureStore::kRefreshToken), session.value("refresh_token").toString());
    }
    QJsonArray requests(const QString &path) { return http->requests(path); }
    void fault(const QJsonObject &body) { QVERIFY(http->fault(body)); }
    bool settled() const { return requestsSettled(api.get()); }
};
