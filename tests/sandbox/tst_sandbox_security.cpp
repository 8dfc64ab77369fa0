/*
 * Walks through two-factor setup and account deletion against a sandbox server running in the
 * test's own process. signIn() returns an access token, call() sends it with each request, and
 * code() reduces a reply to its error code for comparison. Valid one-time codes are computed by
 * codeOf() with the server's own AuthBook, from the secret that setup returned. The steps inside a
 * test build on each other, because each reply depends on the state the calls before it left.
 */
#include "authbook.h"
#include "sandboxcontrol.h"
#include "sandboxserver.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

using sandbox::AuthBook;
using sandbox::SandboxServer;

// The sandbox's own two-factor and account deletion rules, which the client's pages rely on.
class TestSandboxSecurity : public QObject
{
    Q_OBJECT
    std::unique_ptr<SandboxServer> m_server;
    // Declared after the server, so it is also destroyed before it should cleanup() not have run.
    std::unique_ptr<SandboxControl> m_http;
    const QString kPassword = QStringLiteral("Pelvo-Demo-2026");

    QString signIn(const QString &email)
    {
        // A refused login has no "session", and the chain of lookups then gives an empty string;
        // callers use that as the sign of failure.
        const HttpAnswer a = m_http->sendJson("POST", "/v1/auth/login",
                                              {{"tenant", "demo"}, {"email", email}, {"password", kPassword}});
        return a.json.value("session").toObject().value("access_token").toString();
    }
    HttpAnswer call(const QByteArray &method, const QString &path, const QString &token, const QJsonObject &body = {})
    {
        // An empty object is sent as no body at all, so this helper cannot send "{}".
        return m_http->send(method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(),
                            {{"Authorization", "Bearer " + token.toUtf8()}});
    }
    // Empty when the reply carries no error.
    static QString code(const HttpAnswer &a) { return a.json.value("error").toObject().value("code").toString(); }
    static QString codeOf(const QString &secret)
    {
        // The decoded secret is dereferenced unchecked, so pass only a valid one; the test
        // verifies it first. The result depends on the current time, so compute it right before
        // use and do not store it.
        return AuthBook::totpCode(*AuthBook::base32Decode(secret), QDateTime::currentSecsSinceEpoch());
    }

private slots:
    void init()
    {
        m_server = std::make_unique<SandboxServer>();
        QVERIFY(m_server->start(0));
        QUrl root = m_server->baseUrl();
        // The base URL's path is cleared because the tests pass full paths, some under /v1 and
        // some outside it.
        root.setPath(QString());
        m_http = std::make_unique<SandboxControl>(root);
    }
    void cleanup()
    {
        // The client goes first, so it never outlives the server it talks to.
        m_http.reset();
        m_server.reset();
    }

    void setUpEnableAndDisable()
    {
        const QString token = signIn("owner@demo.pelvo.test");
        QVERIFY(!token.isEmpty());
        // Enabling before setup is refused whatever the code is, so this has to run while no
        // secret exists.
        QCOMPARE(code(call("POST", "/v1/me/totp/enable", token, {{"code", "123456"}})), QStringLiteral("totp_not_set_up"));
        QCOMPARE(code(call("POST", "/v1/me/totp/setup", token, {{"current_password", "wrong"}})), QStringLiteral("invalid_credentials"));

        // Setup only hands out the secret. Two-factor becomes active once enable has received a
        // matching code.
        const HttpAnswer setup = call("POST", "/v1/me/totp/setup", token, {{"current_password", kPassword}});
        QCOMPARE(setup.status, 200);
        const QString secret = setup.json.value("secret").toString();
        QVERIFY(AuthBook::base32Decode(secret));
        const QUrl url(setup.json.value("otpauth_url").toString());
        QCOMPARE(url.scheme(), QStringLiteral("otpauth"));
        // The link and the plain field must carry the same secret, or scanning and typing would
        // lead to different codes.
        QCOMPARE(QUrlQuery(url).queryItemValue("secret"), secret);
        QCOMPARE(QUrlQuery(url).queryItemValue("issuer"), QStringLiteral("Pelvo"));

        QCOMPARE(code(call("POST", "/v1/me/totp/enable", token, {{"code", "000000"}})), QStringLiteral("invalid_code"));
        // The spaces around the code are accepted, as they may come along when it is pasted.
        QCOMPARE(call("POST", "/v1/me/totp/enable", token, {{"code", " " + codeOf(secret) + " "}}).status, 200);
        QCOMPARE(call("GET", "/v1/me", token).json.value("totp_enabled").toBool(), true);
        // Even the right password does not replace the secret while two-factor is on; it has to be
        // disabled first.
        QCOMPARE(code(call("POST", "/v1/me/totp/setup", token, {{"current_password", kPassword}})), QStringLiteral("totp_already_enabled"));

        // Switching off needs the password and a current code.
        QCOMPARE(code(call("POST", "/v1/me/totp/disable", token, {{"current_password", kPassword}, {"code", "000000"}})),
                 QStringLiteral("invalid_code"));
        // The code is valid here and the password wrong, the reverse of the check before, so each
        // is shown to be required by itself.
        QCOMPARE(code(call("POST", "/v1/me/totp/disable", token, {{"current_password", "wrong"}, {"code", codeOf(secret)}})),
                 QStringLiteral("invalid_credentials"));
        QCOMPARE(call("POST", "/v1/me/totp/disable", token, {{"current_password", kPassword}, {"code", codeOf(secret)}}).status, 200);
        QCOMPARE(call("GET", "/v1/me", token).json.value("totp_enabled").toBool(), false);
        // Back to the first state: the same password and a code from the old secret are answered
        // as if setup had never run.
        QCOMPARE(code(call("POST", "/v1/me/totp/disable", token, {{"current_password", kPassword}, {"code", codeOf(secret)}})),
                 QStringLiteral("totp_not_set_up"));
    }

    void waiterMayNotUseTwoFactor()
    {
        const QString token = signIn("waiter@demo.pelvo.test");
        QVERIFY(!token.isEmpty());
        // The password is right, so the refusal rests on the account's role.
        QCOMPARE(code(call("POST", "/v1/me/totp/setup", token, {{"current_password", kPassword}})), QStringLiteral("totp_not_allowed"));
    }

    void accountDeletion()
    {
        const QString owner = signIn("owner@demo.pelvo.test");
        // An owner is turned away even with the right password, and the error names what has to be
        // done instead.
        QCOMPARE(code(call("DELETE", "/v1/me", owner, {{"current_password", kPassword}})), QStringLiteral("owner_must_delete_company"));

        const QString waiter = signIn("waiter@demo.pelvo.test");
        // A wrong password leaves the account in place; the deletion below still works with the
        // same token.
        QCOMPARE(code(call("DELETE", "/v1/me", waiter, {{"current_password", "wrong"}})), QStringLiteral("invalid_credentials"));
        // A code sent while two-factor is off is ignored.
        QCOMPARE(call("DELETE", "/v1/me", waiter, {{"current_password", kPassword}, {"code", "000000"}}).status, 204);
        // Its sessions are gone and it cannot sign in again.
        QCOMPARE(call("GET", "/v1/me", waiter).status, 401);
        // signIn() gives an empty string when no token was issued, which shows the refused login.
        QVERIFY(signIn("waiter@demo.pelvo.test").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSandboxSecurity)
#include "tst_sandbox_security.moc"
