/*
 * Runs a sandbox server inside the test process and checks its sign-in rules over HTTP, apart from
 * one test that calls AuthBook directly for the one-time code arithmetic. A login answers either
 * with a session, holding an access and a refresh token, or with a short-lived step token that
 * must be sent as the bearer of the next call, for a one-time code or a new password. The
 * /_sandbox/ routes force states a client could not bring about itself, such as an expired token
 * or maintenance. Server and client are rebuilt for each test, so lockouts, spent tokens and
 * changed passwords do not carry over.
 */
#include "authbook.h"
#include "sandboxcontrol.h"
#include "sandboxserver.h"

#include <QJsonArray>
#include <QTest>

using sandbox::AuthBook;
using sandbox::SandboxServer;

class TestSandboxAuth : public QObject
{
    Q_OBJECT
    std::unique_ptr<SandboxServer> m_server;
    // Built from the server's address, so it is created after m_server and released before it.
    std::unique_ptr<SandboxControl> m_http;
    // Shared by the seeded accounts used here. forcedPasswordChange replaces it for one account,
    // on that test's own server.
    const QString kPassword = QStringLiteral("Pelvo-Demo-2026");

    // Sends the three fields exactly as given, so the data rows can test what the server itself
    // trims or folds.
    HttpAnswer login(const QString &email, const QString &password, const QString &tenant = QStringLiteral("demo"))
    {
        return m_http->sendJson("POST", "/v1/auth/login", {{"tenant", tenant}, {"email", email}, {"password", password}});
    }
    // Takes the token on each call, so one test can mix users and step tokens. An empty body
    // object is sent as no bytes at all, not as "{}".
    HttpAnswer withBearer(const QByteArray &method, const QString &path, const QString &token, const QJsonObject &body = {})
    {
        return m_http->send(method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(),
                            {{"Authorization", "Bearer " + token.toUtf8()}});
    }
    // Gives an empty string when the answer has no error object, so an unexpected success fails
    // the comparison with an expected code.
    static QString code(const HttpAnswer &a) { return a.json.value("error").toObject().value("code").toString(); }

private slots:
    void init()
    {
        m_server = std::make_unique<SandboxServer>();
        QVERIFY(m_server->start(0));
        // The address is asked for after start, since the port is not fixed in advance. Its path
        // is cleared because the tests pass full paths, both /v1/... and /_sandbox/....
        QUrl root = m_server->baseUrl();
        root.setPath(QString());
        m_http = std::make_unique<SandboxControl>(root);
    }
    void cleanup()
    {
        // The client goes first, while the server it talks to still exists. Both resets are
        // harmless if init stopped before creating the client.
        m_http.reset();
        m_server.reset();
    }

    void totpMatchesRfc6238()
    {
        // RFC 6238 appendix B, SHA-1 secret "12345678901234567890", last six digits.
        const QByteArray key("12345678901234567890");
        // The second argument is Unix time in seconds, and codes change every 30: 59 falls in step
        // 59 / 30 = 1. Codes are compared as text because a leading zero counts, as in 081804.
        QCOMPARE(AuthBook::totpCode(key, 59), QStringLiteral("287082"));
        QCOMPARE(AuthBook::totpCode(key, 1111111109), QStringLiteral("081804"));
        QCOMPARE(AuthBook::totpCode(key, 2000000000), QStringLiteral("279037"));
        // 32 base32 characters of 5 bits make 160 bits, the 20 bytes of the key. Text with
        // characters outside the alphabet, like the "!" below, must give an empty optional.
        QCOMPARE(AuthBook::base32Decode(QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ")), std::optional<QByteArray>(key));
        QVERIFY(!AuthBook::base32Decode(QStringLiteral("not base32!")));
    }

    void loginOutcomes_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outcome"); // reply status or error code
        QTest::newRow("owner") << "owner@demo.pelvo.test" << "Pelvo-Demo-2026" << "demo" << 200 << "ok";
        // Email and tenant are matched without regard to case or outer spaces. The password rows
        // below show that neither leniency applies to the password.
        QTest::newRow("tenant case and space") << "OWNER@demo.pelvo.test " << "Pelvo-Demo-2026" << " Demo" << 200 << "ok";
        QTest::newRow("manager with totp") << "manager@demo.pelvo.test" << "Pelvo-Demo-2026" << "demo" << 200 << "totp_required";
        QTest::newRow("must change") << "newhire@demo.pelvo.test" << "Pelvo-Demo-2026" << "demo" << 200 << "password_change_required";
        QTest::newRow("wrong password") << "owner@demo.pelvo.test" << "pelvo-demo-2026" << "demo" << 401 << "invalid_credentials";
        QTest::newRow("password is not trimmed") << "owner@demo.pelvo.test" << "Pelvo-Demo-2026 " << "demo" << 401 << "invalid_credentials";
        // A wrong password, an unknown tenant and an unknown email share one status and code, so
        // the answer does not tell which part was wrong.
        QTest::newRow("unknown tenant") << "owner@demo.pelvo.test" << "Pelvo-Demo-2026" << "other" << 401 << "invalid_credentials";
        QTest::newRow("unknown email") << "nobody@demo.pelvo.test" << "Pelvo-Demo-2026" << "demo" << 401 << "invalid_credentials";
        QTest::newRow("empty field") << "" << "Pelvo-Demo-2026" << "demo" << 400 << "missing_fields";
    }
    void loginOutcomes()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, tenant);
        QFETCH(int, status);
        QFETCH(QString, outcome);
        const HttpAnswer a = login(email, password, tenant);
        QCOMPARE(a.status, status);
        // Refusals carry their outcome in the error code and have no status field to compare, so
        // they end here.
        if (status != 200) {
            QCOMPARE(code(a), outcome);
            return;
        }
        QCOMPARE(a.json.value("status").toString(), outcome);
        // Only "ok" comes with a session. The two other 200 outcomes must not hand out one before
        // their extra step is done.
        QCOMPARE(a.json.value("session").isObject(), outcome == QLatin1String("ok"));
        QCOMPARE(a.json.value("user").toObject().value("tenant").toObject().value("slug").toString(), QStringLiteral("demo"));
        if (outcome == QLatin1String("password_change_required"))
            QCOMPARE(a.json.value("reason").toString(), QStringLiteral("first_login"));
    }

    void effectivePermissions_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("permissions");
        QTest::newRow("waiter") << "waiter@demo.pelvo.test" << QStringList{"floor"};
        QTest::newRow("kitchen") << "kitchen@demo.pelvo.test" << QStringList{"kitchen"};
        // The expected list is the effective one, after implied permissions have been added to the
        // custom set.
        QTest::newRow("custom closes over implications") << "cashier@demo.pelvo.test" << QStringList{"floor", "bills.close", "history"};
    }
    void effectivePermissions()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, permissions);
        const QString access = login(email, kPassword).json.value("session").toObject().value("access_token").toString();
        const HttpAnswer me = withBearer("GET", "/v1/me", access);
        QCOMPARE(me.status, 200);
        QStringList got;
        for (const auto &v : me.json.value("permissions").toArray())
            got << v.toString();
        // QStringList compares position by position, so the order of the reply is checked as well
        // as its content.
        QCOMPARE(got, permissions);
        QVERIFY(me.json.value("password_expires_at").isString());
        const QString owner = login("owner@demo.pelvo.test", kPassword).json.value("session").toObject().value("access_token").toString();
        // The owner's count is pinned, so adding or removing a permission means changing this
        // number too.
        QCOMPARE(withBearer("GET", "/v1/me", owner).json.value("permissions").toArray().size(), 16);
    }

    void totpStep()
    {
        const QString token = login("manager@demo.pelvo.test", kPassword).json.value("totp_token").toString();
        QVERIFY(!token.isEmpty());
        // One wrong code does not spend the token: the same token succeeds below.
        const HttpAnswer wrong = withBearer("POST", "/v1/auth/totp", token, {{"code", "000000"}});
        QCOMPARE(code(wrong), QStringLiteral("invalid_code"));
        // The sandbox reports the code valid now, so the test needs no copy of the member's
        // secret. The spaces added to it below must be trimmed by the server.
        const QString current = m_http->send("GET", "/_sandbox/totp/us_2").json.value("code").toString();
        QCOMPARE(current.size(), 6);
        const HttpAnswer ok = withBearer("POST", "/v1/auth/totp", token, {{"code", " " + current + " "}});
        QCOMPARE(ok.status, 200);
        QCOMPARE(ok.json.value("status").toString(), QStringLiteral("ok"));
        // Spent.
        QCOMPARE(code(withBearer("POST", "/v1/auth/totp", token, {{"code", current}})), QStringLiteral("totp_token_invalid"));
        // Five wrong codes void the token.
        const QString second = login("manager@demo.pelvo.test", kPassword).json.value("totp_token").toString();
        // Wrong codes one to four answer invalid_code, the fifth answers 429 and voids the token.
        // After that even the right code gets totp_token_invalid, so the member has to sign in
        // again. The miss on the first token does not count towards this one.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(code(withBearer("POST", "/v1/auth/totp", second, {{"code", "000000"}})), QStringLiteral("invalid_code"));
        QCOMPARE(withBearer("POST", "/v1/auth/totp", second, {{"code", "000000"}}).status, 429);
        QCOMPARE(code(withBearer("POST", "/v1/auth/totp", second, {{"code", current}})), QStringLiteral("totp_token_invalid"));
    }

    // Each refresh replaces the refresh token. Presenting a replaced one is treated as reuse and
    // ends the session for whoever holds the newer pair.
    void rotationAndReuse()
    {
        const QJsonObject pair = login("owner@demo.pelvo.test", kPassword).json.value("session").toObject();
        const QString first = pair.value("refresh_token").toString();
        const HttpAnswer r1 = m_http->sendJson("POST", "/v1/auth/refresh", {{"refresh_token", first}});
        QCOMPARE(r1.status, 200);
        const QString second = r1.json.value("session").toObject().value("refresh_token").toString();
        QVERIFY(!second.isEmpty() && second != first);
        QCOMPARE(r1.json.value("user").toObject().value("id").toString(), QStringLiteral("us_1"));
        // The old token again: the whole session ends, the newer token included.
        QCOMPARE(code(m_http->sendJson("POST", "/v1/auth/refresh", {{"refresh_token", first}})), QStringLiteral("invalid_refresh_token"));
        // This must come after the replay of first: the token was never used, so its refusal shows
        // that the replay ended the session.
        QCOMPARE(m_http->sendJson("POST", "/v1/auth/refresh", {{"refresh_token", second}}).status, 401);
        const QString access = r1.json.value("session").toObject().value("access_token").toString();
        // The access token from the rotated pair dies with the session as well, without waiting
        // for its expiry.
        QCOMPARE(code(withBearer("GET", "/v1/me", access)), QStringLiteral("invalid_session"));
        QCOMPARE(code(m_http->sendJson("POST", "/v1/auth/refresh", {{"refresh_token", "nope"}})), QStringLiteral("invalid_refresh_token"));
    }

    void logoutRevokes()
    {
        const QJsonObject pair = login("owner@demo.pelvo.test", kPassword).json.value("session").toObject();
        QCOMPARE(m_http->sendJson("POST", "/v1/auth/logout", {{"refresh_token", pair.value("refresh_token")}}).status, 200);
        // Logout was given the refresh token alone, yet the access token of the same session stops
        // working.
        QCOMPARE(code(withBearer("GET", "/v1/me", pair.value("access_token").toString())), QStringLiteral("invalid_session"));
        // An unknown token still gets 200, so a client can repeat a logout without handling an
        // error.
        QCOMPARE(m_http->sendJson("POST", "/v1/auth/logout", {{"refresh_token", "unknown"}}).status, 200);
    }

    void accessGate_data()
    {
        QTest::addColumn<QString>("bearer");
        QTest::addColumn<QString>("code");
        QTest::newRow("missing") << "" << "unauthorized";
        QTest::newRow("unknown") << "garbage" << "unauthorized";
    }
    void accessGate()
    {
        QFETCH(QString, bearer);
        QFETCH(QString, code);
        // The empty row sends no Authorization header at all, which differs from sending "Bearer "
        // with nothing after it.
        const HttpAnswer a = bearer.isEmpty() ? m_http->send("POST", "/v1/realtime/ticket") : withBearer("POST", "/v1/realtime/ticket", bearer);
        QCOMPARE(a.status, 401);
        // The fetched variable code hides the static method of the same name, hence the class
        // prefix.
        QCOMPARE(TestSandboxAuth::code(a), code);
        // The health route answers without a token.
        QCOMPARE(m_http->send("GET", "/v1/health").status, 200);
    }

    void expiredAccess()
    {
        const QString access = login("owner@demo.pelvo.test", kPassword).json.value("session").toObject().value("access_token").toString();
        // The token has to work first, so that the refusal below can be put down to the forced
        // expiry. An expired token gets invalid_session, whereas one the server never issued gets
        // unauthorized.
        QCOMPARE(withBearer("POST", "/v1/realtime/ticket", access).status, 200);
        m_http->sendJson("POST", "/_sandbox/auth/expire-access", {{"user_id", "us_1"}});
        QCOMPARE(code(withBearer("POST", "/v1/realtime/ticket", access)), QStringLiteral("invalid_session"));
    }

    void signInRateLimit()
    {
        for (int i = 0; i < 5; ++i)
            QCOMPARE(login("waiter@demo.pelvo.test", "wrong-password").status, 401);
        // After five failures even the right password is refused with 429.
        const HttpAnswer locked = login("waiter@demo.pelvo.test", kPassword);
        QCOMPARE(locked.status, 429);
        QCOMPARE(code(locked), QStringLiteral("rate_limited"));
        const int left = locked.json.value("error").toObject().value("details").toObject().value("retry_after_seconds").toInt();
        // The lock lasts 900 seconds. The range 891 to 900 leaves room for the time the requests
        // themselves take.
        QVERIFY(left > 890 && left <= 900);
        bool header = false;
        // Header names are case-insensitive in HTTP. The value must equal the seconds in the body,
        // and |= keeps a match found before later headers.
        for (const auto &[k, v] : locked.headers)
            header |= k.compare("Retry-After", Qt::CaseInsensitive) == 0 && v.toInt() == left;
        QVERIFY(header);
        // Another member is not affected.
        QCOMPARE(login("kitchen@demo.pelvo.test", kPassword).status, 200);
    }

    // The change token is the bearer here. Three refusals in a row leave it usable, and the first
    // accepted change spends it.
    void forcedPasswordChange()
    {
        const QString change = login("newhire@demo.pelvo.test", kPassword).json.value("change_token").toString();
        QCOMPARE(code(withBearer("POST", "/v1/auth/change-password", change, {{"current_password", kPassword}, {"new_password", "short"}})), QStringLiteral("password_policy"));
        // Long enough to differ from the "short" case, but it contains newhire, the name part of
        // the member's email.
        QCOMPARE(code(withBearer("POST", "/v1/auth/change-password", change, {{"current_password", kPassword}, {"new_password", "my-newhire-pass"}})), QStringLiteral("password_policy"));
        // The new password is acceptable here, as the next call shows, so the wrong current
        // password alone causes the refusal.
        QCOMPARE(code(withBearer("POST", "/v1/auth/change-password", change, {{"current_password", "bad"}, {"new_password", "Another-Pass-99"}})), QStringLiteral("invalid_credentials"));
        const HttpAnswer ok = withBearer("POST", "/v1/auth/change-password", change, {{"current_password", kPassword}, {"new_password", "Another-Pass-99"}});
        QCOMPARE(ok.status, 200);
        QVERIFY(ok.json.value("session").toObject().contains("refresh_token"));
        QCOMPARE(code(withBearer("POST", "/v1/auth/change-password", change, {{"current_password", "Another-Pass-99"}, {"new_password", "Third-Pass-999"}})), QStringLiteral("change_token_invalid"));
        // The status is now ok instead of password_change_required: the forced change is settled
        // for later sign-ins.
        QCOMPARE(login("newhire@demo.pelvo.test", "Another-Pass-99").json.value("status").toString(), QStringLiteral("ok"));
    }

    void maintenanceGate()
    {
        const QString access = login("owner@demo.pelvo.test", kPassword).json.value("session").toObject().value("access_token").toString();
        m_http->sendJson("POST", "/_sandbox/maintenance", {{"active", true}});
        // Maintenance stops signed-in requests and new logins alike, while the /_sandbox/ route
        // stays reachable to switch it off.
        QCOMPARE(code(withBearer("GET", "/v1/me", access)), QStringLiteral("maintenance"));
        QCOMPARE(code(login("owner@demo.pelvo.test", kPassword)), QStringLiteral("maintenance"));
        m_http->sendJson("POST", "/_sandbox/maintenance", {{"active", false}});
        // The token from before works again, so maintenance does not end sessions.
        QCOMPARE(withBearer("GET", "/v1/me", access).status, 200);
    }

    void companyDeletionAndRestore()
    {
        const QString access = login("owner@demo.pelvo.test", kPassword).json.value("session").toObject().value("access_token").toString();
        QCOMPARE(code(withBearer("POST", "/v1/me/company/restore", access)), QStringLiteral("no_deletion_pending"));
        QCOMPARE(code(withBearer("DELETE", "/v1/me/company", access, {{"current_password", kPassword}, {"confirm_slug", "nope"}})), QStringLiteral("slug_mismatch"));
        // " DEMO " is accepted for demo: the confirmation slug is trimmed and its case ignored.
        // The mismatch above started no deletion, or this call would answer deletion_pending.
        const HttpAnswer del = withBearer("DELETE", "/v1/me/company", access, {{"current_password", kPassword}, {"confirm_slug", " DEMO "}});
        QCOMPARE(del.status, 200);
        QVERIFY(del.json.value("deletion_due_at").isString());
        QCOMPARE(withBearer("GET", "/v1/me", access).json.value("tenant").toObject().value("deletion_due_at"), del.json.value("deletion_due_at"));
        QCOMPARE(code(withBearer("DELETE", "/v1/me/company", access, {{"current_password", kPassword}, {"confirm_slug", "demo"}})), QStringLiteral("deletion_pending"));
        QCOMPARE(withBearer("POST", "/v1/me/company/restore", access).status, 200);
        // After a restore the key is gone from the tenant object, not merely null.
        QVERIFY(!withBearer("GET", "/v1/me", access).json.value("tenant").toObject().contains("deletion_due_at"));
        const QString waiter = login("waiter@demo.pelvo.test", kPassword).json.value("session").toObject().value("access_token").toString();
        // Nothing is pending at this point, yet the waiter gets forbidden rather than
        // no_deletion_pending: the permission is checked before the state.
        QCOMPARE(code(withBearer("POST", "/v1/me/company/restore", waiter)), QStringLiteral("forbidden"));
    }

    void secretsStayOutOfTheRequestLog()
    {
        const QJsonObject pair = login("owner@demo.pelvo.test", kPassword).json.value("session").toObject();
        // The login put the password into a request body and this call does the same with the
        // refresh token, so the log has had both to leave out.
        m_http->sendJson("POST", "/v1/auth/refresh", {{"refresh_token", pair.value("refresh_token")}});
        const QByteArray log = m_http->send("GET", "/_sandbox/requests").body;
        QVERIFY(!log.contains(kPassword.toUtf8()));
        QVERIFY(!log.contains(pair.value("refresh_token").toString().toUtf8()));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSandboxAuth)
#include "tst_sandbox_auth.moc"
