/*
 * Runs a sandbox server inside the test process and gives a test two ways to reach it: the
 * ApiClient under test, and a separate control client for logins, faults and the request log. A
 * test class calls start and stop around its tests. login only returns the reply, while
 * signInOwner also hands the session to api and store.
 */
#pragma once

#include "api/apiclient.h"
#include "sandboxcontrol.h"
#include "sandboxserver.h"
#include "settle.h"
#include "store/securestore.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <exception>
#include <optional>
#include <QTest>
#include <memory>

// An in-process sandbox, a memory store and an API client pointed at it.
struct NetFixture {
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<SandboxControl> http;
    std::unique_ptr<pelvo::MemorySecureStore> store;
    std::unique_ptr<pelvo::ApiClient> api;

    void start()
    {
        server = std::make_unique<sandbox::SandboxServer>();
        // A failed check returns from start only and leaves http, store and api null. stop copes
        // with that, as resetting an empty pointer does nothing.
        QVERIFY(server->start(0));
        QUrl root = server->baseUrl();
        // The base URL carries the API's path, but the control client is given whole paths such as
        // /v1/auth/login and /_sandbox/faults.
        root.setPath(QString());
        http = std::make_unique<SandboxControl>(root);
        store = std::make_unique<pelvo::MemorySecureStore>();
        api = std::make_unique<pelvo::ApiClient>(server->baseUrl(), store.get(), QString());
        api->setLanguage(QStringLiteral("de"));
    }
    void stop()
    {
        // api holds a plain pointer to store, so it goes first; the server that both clients talk
        // to goes last.
        api.reset();
        store.reset();
        http.reset();
        server.reset();
    }

    QJsonObject login(const QString &email, const QString &password = QStringLiteral("Pelvo-Demo-2026"))
    {
        return http->sendJson("POST", QStringLiteral("/v1/auth/login"),
                              {{"tenant", "demo"}, {"email", email}, {"password", password}})
            .json;
    }
    // Signs the owner in and hands the pair to the client and the store.
    void signInOwner()
    {
        const QJsonObject session = login(QStringLiteral("owner@demo.pelvo.test")).value("session").toObject();
        QVERIFY(!session.isEmpty());
        api->setAccessToken(session.value("access_token").toString());
        store->put(QString::fromLatin1(pelvo::SecureStore::kRefreshToken), session.value("refresh_token").toString());
    }
    QJsonArray requests(const QString &path)
    {
        return http->send("GET", QStringLiteral("/_sandbox/requests?path=") + path).json.value("items").toArray();
    }
    void fault(const QJsonObject &body) { QCOMPARE(http->sendJson("POST", QStringLiteral("/_sandbox/faults"), body).status, 201); }
};
