/*
 * Drives the sign-in controller through its states against a sandbox server, and checks after each
 * step the state, the stored entries, the requests the server logged and the realtime channel. A
 * test first prepares the store and the server's faults, then makes the controller, because its
 * creation begins the restore that reads them. Tasks are run to their end with settle(), which
 * hands back their result, and a spy records each change of state. The later tests put the company
 * deletion banner and the app container on top of the same server, and look for secrets in the
 * log.
 */
#include "netfixture.h"

#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "realtime/realtimeservice.h"
#include "session/accountrepository.h"
#include "session/authcontroller.h"
#include "session/companydeletion.h"

#include <QScopeGuard>
#include <QLoggingCategory>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace pelvo;
using Kind = AuthState::Kind;

Q_DECLARE_METATYPE(pelvo::AuthState::Kind)

namespace {
// The password each sign-in here starts from. The tests that change a password pass it as the
// current one.
const QString kPassword = QStringLiteral("Pelvo-Demo-2026");
// Both keys come from SecureStore itself, so peek() and setFailingWrites() address the same
// entries as the code under test.
const QString kRefreshKey = QString::fromLatin1(SecureStore::kRefreshToken);
const QString kSlugKey = QString::fromLatin1(SecureStore::kTenantSlug);

// A Task<> has no result that could be tested, so this wrapper turns its completion into true. The
// task is taken by value and therefore lives in this coroutine's frame until it has finished.
QCoro::Task<bool> finished(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}
// QVERIFY returns from this helper only. A task that doesn't finish marks the test as failed, but
// the calling test runs on to its next line.
void run(QCoro::Task<> task)
{
    QVERIFY(settle(finished(std::move(task))));
}

// Global because qInstallMessageHandler() takes a plain function pointer, which can't carry
// captured state. Whoever installs capture() has to clear the list first.
QStringList g_log;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}
} // namespace

// The members stand in order of dependency: the controller is given bare pointers to the fixture's
// api and store and to the realtime service, so it has to be destroyed before them.
class TestAuthController : public QObject
{
    Q_OBJECT
    NetFixture f;
    std::unique_ptr<RealtimeService> rt;
    std::unique_ptr<AuthController> auth;
    // Each entry holds two states: argument 0 is the one left, argument 1 the one entered.
    std::unique_ptr<QSignalSpy> changes;

    // Made after the store is set up: creation starts the restore.
    void makeController()
    {
        auth = std::make_unique<AuthController>(f.api.get(), f.store.get(), rt.get());
        // Attached before the event loop runs again, so the end of the restore is recorded as
        // well. restoreWithStoredSession() counts on exactly that one entry.
        changes = std::make_unique<QSignalSpy>(auth.get(), &AuthController::stateChanged);
    }
    // Runs the event loop until the state is reached or the time is up. The result has to be
    // checked by the caller, since a timeout only returns false.
    bool waitKind(Kind kind, int ms = 8000)
    {
        return QTest::qWaitFor([&] { return auth->state().kind() == kind; }, ms);
    }
    // A controller that restored nothing, ready for a sign-in.
    void signedOutController()
    {
        makeController();
        QVERIFY(waitKind(Kind::signedOut));
        // Drops the change from restoring to signedOut, so that a test counts its own changes from
        // zero.
        changes->clear();
    }
    // Only for accounts that get in with the password alone. One with a code step or a forced
    // password change also logs in without an error, but stops in another state and fails the last
    // check.
    void signIn(const QString &email)
    {
        const std::optional<ApiError> error = settle(auth->login(email, kPassword, QStringLiteral("demo")));
        QVERIFY2(!error, error ? qPrintable(error->toString()) : "");
        QCOMPARE(auth->state().kind(), Kind::signedIn);
    }
    // Asks the sandbox for the code of this user id, so the tests need no secret or clock of their
    // own. A reply without a code gives an empty string.
    QString totpCode(const QString &userId)
    {
        return f.http->send("GET", QStringLiteral("/_sandbox/totp/") + userId).json.value("code").toString();
    }
    // Needs at least one recorded change, as last() must not be called on an empty list.
    AuthState lastNext() const { return changes->last().at(1).value<AuthState>(); }

private slots:
    // The realtime service takes the fixture's api, which exists only after start(). The
    // controller is left to each test, because the store has to be filled before it.
    void init()
    {
        f.start();
        rt = std::make_unique<RealtimeService>(f.api.get());
    }
    // Takes things down in the reverse order of their making: the spy watches the controller, the
    // controller points to the realtime service, and both use the fixture's api. For a test that
    // made no controller the first two resets do nothing.
    void cleanup()
    {
        changes.reset();
        auth.reset();
        rt.reset();
        f.stop();
    }

    // --- The sign-in form's own rules ---

    void loginForm_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("code");     // empty: signed in
        QTest::addColumn<bool>("requestSent");

        // The e-mail is trimmed and the tenant trimmed and put in lower case, so "  DeMo " reaches
        // the server as "demo".
        QTest::newRow("blanks and capitals around") << "  owner@demo.pelvo.test " << kPassword << "  DeMo " << "" << true;
        // The leading blank is part of the password and is sent along, so the server refuses it.
        // Trimming it would turn this row into a sign-in.
        QTest::newRow("password as typed") << "owner@demo.pelvo.test" << " " + kPassword << "demo" << "invalid_credentials" << true;
        // Three blanks count as a password and go to the server, while the empty string in the
        // last row is refused before any request.
        QTest::newRow("blank password is no empty one") << "owner@demo.pelvo.test" << "   " << "demo" << "invalid_credentials" << true;
        // A tenant of blanks only is empty once trimmed, so it counts as missing.
        QTest::newRow("no tenant") << "owner@demo.pelvo.test" << kPassword << "   " << "missing_fields" << false;
        QTest::newRow("no e-mail") << " " << kPassword << "demo" << "missing_fields" << false;
        QTest::newRow("no password") << "owner@demo.pelvo.test" << "" << "demo" << "missing_fields" << false;
    }
    void loginForm()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, tenant);
        QFETCH(QString, code);
        QFETCH(bool, requestSent);
        signedOutController();

        const std::optional<ApiError> error = settle(auth->login(email, password, tenant));
        const QJsonArray sent = f.requests("/v1/auth/login");
        // The server's own log tells whether the form was stopped locally: no entry for missing
        // fields, exactly one otherwise, so a refused password isn't sent twice.
        QCOMPARE(sent.size(), requestSent ? 1 : 0);
        if (code.isEmpty()) {
            QVERIFY(!error);
            const QJsonObject body = sent.first().toObject().value("body").toObject();
            QCOMPARE(body.value("tenant").toString(), QStringLiteral("demo"));
            QCOMPARE(body.value("email").toString(), QStringLiteral("owner@demo.pelvo.test"));
            QCOMPARE(f.store->peek(kSlugKey), std::optional<QString>("demo"));
            QCOMPARE(auth->state().kind(), Kind::signedIn);
            return;
        }
        QVERIFY(error);
        QVERIFY(error->isServerError());
        QCOMPARE(error->code(), code);
        // An error made locally looks like a server's answer, with status 400 and a code, but has
        // no message. Callers can therefore treat both kinds alike by their code.
        if (!requestSent) {
            QCOMPARE(error->statusCode(), 400);
            QVERIFY(error->message().isEmpty());
        }
        QCOMPARE(auth->state().kind(), Kind::signedOut);
        // A failed login publishes nothing, not even a change from signedOut to signedOut.
        QVERIFY(changes->isEmpty());
    }

    // --- Restore at start ---

    void restoreWithStoredSession()
    {
        // Signs in past the controller to get a refresh token the server really knows, and stores
        // it as an earlier run would have left it.
        const QJsonObject session = f.login(QStringLiteral("owner@demo.pelvo.test")).value("session").toObject();
        f.store->put(kRefreshKey, session.value("refresh_token").toString());
        int earlierCallback = 0;
        // Installed before the controller exists, because the restore puts its own callback in
        // this place for a while and has to pass the call on.
        f.api->setOnSessionRefreshed([&](const QJsonObject &) { ++earlierCallback; });
        makeController();
        // Checked before the event loop has run, so the restore can't have finished yet.
        QCOMPARE(auth->state().kind(), Kind::restoring);
        QVERIFY(waitKind(Kind::signedIn));
        QCOMPARE(changes->size(), 1);
        QCOMPARE(changes->first().at(0).value<AuthState>().kind(), Kind::restoring);
        QCOMPARE(auth->currentUser()->id(), QStringLiteral("us_1"));
        QVERIFY(rt->isActive());
        // The socket connects after the state has changed, so the server's count is polled rather
        // than compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(f.server->hub().count(), 1, 5000);
        // The catcher chained to the earlier callback and then gave it back.
        QCOMPARE(earlierCallback, 1);
        // The restore's refresh made the count 1. This second refresh makes it 2 only if the
        // earlier callback is in place again after the restore.
        QVERIFY(settle(f.api->refreshAccessToken()));
        QCOMPARE(earlierCallback, 2);
    }

    // Without a refresh token there is nothing to ask the server, so no refresh is sent. The
    // stored slug is still handed on in the signed-out state.
    void restoreWithoutStoredSession()
    {
        f.store->put(kSlugKey, QStringLiteral("demo"));
        makeController();
        QVERIFY(waitKind(Kind::signedOut));
        QCOMPARE(auth->state(), AuthState::signedOut(QString("demo")));
        QCOMPARE(f.requests("/v1/auth/refresh").size(), 0);
        QVERIFY(!rt->isActive());
    }

    // The stored token is dropped only when the server refuses it. A lost reply, a server error or
    // an unreadable answer says nothing about the token, so it stays for the next start.
    void restoreFailure_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<bool>("tokenKept");
        QTest::newRow("refused") << QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "error"}, {"status", 401}, {"code", "invalid_refresh_token"}} << false;
        QTest::newRow("no reply") << QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "drop"}, {"count", 2}} << true; // the manager resends once
        QTest::newRow("server error") << QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "error"}, {"status", 503}, {"code", "internal_error"}} << true;
        // The reply carries a full token pair but a user with nothing except an id. That user
        // can't be read, so nobody is signed in, yet a token remains stored.
        QTest::newRow("no readable user") << QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "body"}, {"status", 200}, {"raw", "{\"session\":{\"access_token\":\"a\",\"refresh_token\":\"r\"},\"user\":{\"id\":\"us_1\"}}"}} << true;
    }
    void restoreFailure()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, tokenKept);
        const QJsonObject session = f.login(QStringLiteral("owner@demo.pelvo.test")).value("session").toObject();
        f.store->put(kRefreshKey, session.value("refresh_token").toString());
        f.store->put(kSlugKey, QStringLiteral("demo"));
        // Has to be in place before makeController(), since the refresh it spoils is sent by the
        // restore.
        f.fault(fault);
        makeController();
        QVERIFY(waitKind(Kind::signedOut));
        // No failure of the restore gives a reason: the state equals a plain signed-out one that
        // knows the slug.
        QCOMPARE(auth->state(), AuthState::signedOut(QString("demo")));
        // Only the presence of a token is compared, as the server may have replaced the one stored
        // above.
        QCOMPARE(f.store->peek(kRefreshKey).has_value(), tokenKept);
        QVERIFY(!rt->isActive());
    }

    // --- Sign-in steps ---

    void signInGoesStraightIn()
    {
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        // A single change, from signedOut to signedIn, with no state in between for listeners to
        // see.
        QCOMPARE(changes->size(), 1);
        QVERIFY(rt->isActive());
        QVERIFY(f.store->peek(kRefreshKey).has_value());
        QTRY_COMPARE_WITH_TIMEOUT(f.server->hub().count(), 1, 5000);
    }

    // Each account is tried with everything refused, with only the slug refused, with only the
    // token refused and with a working keyring. Together the rows show that one refused write is
    // enough to keep both entries out.
    void refusedKeyringKeepsTheSessionForThisRun_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("refusedWrites"); // "*": a locked keyring that refuses everything
        QTest::addColumn<bool>("remembered");

        const QString owner = QStringLiteral("owner@demo.pelvo.test");
        const QString manager = QStringLiteral("manager@demo.pelvo.test"); // has a code step
        QTest::newRow("keyring locked") << owner << QStringList{"*"} << false;
        QTest::newRow("first write refused (slug)") << owner << QStringList{kSlugKey} << false;
        QTest::newRow("token write refused") << owner << QStringList{kRefreshKey} << false;
        QTest::newRow("keyring works") << owner << QStringList{} << true;
        QTest::newRow("code step, keyring locked") << manager << QStringList{"*"} << false;
        QTest::newRow("code step, slug refused at login") << manager << QStringList{kSlugKey} << false;
        QTest::newRow("code step, token refused") << manager << QStringList{kRefreshKey} << false;
        QTest::newRow("code step, keyring works") << manager << QStringList{} << true;
    }
    // A refused keyring must not fail the sign-in. The api then holds the session in memory, the
    // store keeps neither slug nor token, and sessionNotRemembered is emitted exactly once. The
    // test follows such a session through a refresh, a sign-out and a later sign-in that is stored
    // again.
    void refusedKeyringKeepsTheSessionForThisRun()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, refusedWrites);
        QFETCH(bool, remembered);
        signedOutController();
        // Made before the login, so a notice sent too early, during the code step, would be
        // counted too.
        QSignalSpy told(auth.get(), &AuthController::sessionNotRemembered);
        if (refusedWrites == QStringList{"*"})
            f.store->setFailing(true, true, true);
        else
            f.store->setFailingWrites(refusedWrites);

        std::optional<ApiError> error = settle(auth->login(email, kPassword, QStringLiteral("demo")));
        QVERIFY2(!error, error ? qPrintable(error->toString()) : "");
        // Only the manager's rows come through here. The user is already known in this state, so
        // the code can be fetched by the id it holds.
        if (auth->state().kind() == Kind::totpRequired) {
            QCOMPARE(told.size(), 0); // only a finished sign-in says it
            error = settle(auth->verifyTotp(totpCode(auth->state().user()->id())));
            QVERIFY2(!error, error ? qPrintable(error->toString()) : "");
        }
        QCOMPARE(auth->state().kind(), Kind::signedIn);
        QVERIFY(rt->isActive());
        QCOMPARE(told.size(), remembered ? 0 : 1);
        // The exact opposite of remembered: a session is held in memory only if it couldn't be
        // stored.
        QCOMPARE(f.api->sessionHeldInMemory(), !remembered);
        // Either the whole sign-in is in the keyring or none of it.
        QCOMPARE(f.store->peek(kSlugKey).has_value(), remembered);
        QCOMPARE(f.store->peek(kRefreshKey).has_value(), remembered);

        // The session lives on for this run: a refresh rotates the held token, and says nothing again.
        QVERIFY(settle(f.api->refreshAccessToken()));
        QCOMPARE(auth->state().kind(), Kind::signedIn);
        QCOMPARE(told.size(), remembered ? 0 : 1);
        QCOMPARE(f.store->peek(kRefreshKey).has_value(), remembered);

        // Signing out revokes it on the server, as with a remembered session.
        const std::optional<QString> token = settle(f.api->readRefreshToken());
        // Read through the api, which finds the token in memory or in the store. It has to be
        // taken before the sign-out, and is tried again below to show that the server no longer
        // accepts it.
        QVERIFY(token && !token->isEmpty());
        run(auth->logOut());
        QCOMPARE(auth->state().kind(), Kind::signedOut);
        QCOMPARE(f.requests("/v1/auth/logout").size(), 1);
        QVERIFY(!f.api->sessionHeldInMemory());
        QCOMPARE(f.http->sendJson("POST", "/v1/auth/refresh", {{"refresh_token", *token}}).status, 401);

        // A later sign-in with a working keyring is remembered again, and told nothing.
        f.store->setFailing(false, false, false);
        f.store->setFailingWrites({});
        error = settle(auth->login(QStringLiteral("owner@demo.pelvo.test"), kPassword, QStringLiteral("demo")));
        QVERIFY(!error);
        QCOMPARE(auth->state().kind(), Kind::signedIn);
        QVERIFY(!f.api->sessionHeldInMemory());
        QVERIFY(f.store->peek(kRefreshKey).has_value());
        // The spy has counted since the start, so an unchanged number means the second sign-in
        // added no notice.
        QCOMPARE(told.size(), remembered ? 0 : 1);
    }

    void codeStep()
    {
        signedOutController();
        QVERIFY(!settle(auth->login(QStringLiteral("manager@demo.pelvo.test"), kPassword, QStringLiteral("demo"))));
        QCOMPARE(auth->state().kind(), Kind::totpRequired);
        // While the code is awaited the state knows the user, but currentUser() stays empty until
        // the sign-in is complete. Code that asks for currentUser() therefore can't take this step
        // for a session.
        QCOMPARE(auth->state().user()->id(), QStringLiteral("us_2"));
        QVERIFY(!auth->currentUser());
        QVERIFY(!rt->isActive());

        // A wrong code keeps the step; the right one signs in.
        const QString right = totpCode("us_2");
        // Has to differ from the right code in every case: should that happen to be 000000, 111111
        // is sent instead.
        const QString wrong = right == "000000" ? "111111" : "000000";
        const std::optional<ApiError> refused = settle(auth->verifyTotp(wrong));
        QVERIFY(refused);
        QCOMPARE(refused->code(), QStringLiteral("invalid_code"));
        QCOMPARE(auth->state().kind(), Kind::totpRequired);
        QVERIFY(!settle(auth->verifyTotp(right)));
        QCOMPARE(auth->state().kind(), Kind::signedIn);
        QCOMPARE(auth->currentUser()->id(), QStringLiteral("us_2"));
        QVERIFY(rt->isActive());
        QVERIFY(f.store->peek(kRefreshKey).has_value());
    }

    // An account with a forced change stays outside, without a realtime channel, until a new
    // password is accepted. The same changePassword() call then also completes the sign-in.
    void forcedPasswordChange()
    {
        signedOutController();
        QVERIFY(!settle(auth->login(QStringLiteral("newhire@demo.pelvo.test"), kPassword, QStringLiteral("demo"))));
        QCOMPARE(auth->state().kind(), Kind::mustChangePassword);
        QCOMPARE(auth->state().reason(), PasswordChangeReason::firstLogin);
        QVERIFY(!rt->isActive());

        // The policy answers first, without a request.
        const std::optional<ApiError> weak = settle(auth->changePassword(kPassword, QStringLiteral("short")));
        QVERIFY(weak);
        // A local refusal, shaped like a server's answer with status 422. The request log stays
        // empty and the state is unchanged, so the user can try again.
        QCOMPARE(weak->statusCode(), 422);
        QCOMPARE(weak->code(), QStringLiteral("password_policy"));
        QCOMPARE(f.requests("/v1/auth/change-password").size(), 0);
        QCOMPARE(auth->state().kind(), Kind::mustChangePassword);

        QVERIFY(!settle(auth->changePassword(kPassword, QStringLiteral("Fresh-Secret-2027"))));
        QCOMPARE(auth->state().kind(), Kind::signedIn);
        QCOMPARE(auth->currentUser()->id(), QStringLiteral("us_6"));
        QVERIFY(rt->isActive());
        // The weak attempt sent nothing, so the first entry belongs to the accepted change.
        const QJsonObject sent = f.requests("/v1/auth/change-password").first().toObject();
        QCOMPARE(sent.value("status").toInt(), 200);
        // The new password signs in from now on.
        QVERIFY(f.login(QStringLiteral("newhire@demo.pelvo.test"), QStringLiteral("Fresh-Secret-2027")).contains("user"));
    }

    // Here changePassword() is called from a running session, which has to stay signed in and
    // usable.
    void voluntaryPasswordChangeKeepsTheSession()
    {
        signedOutController();
        signIn(QStringLiteral("waiter@demo.pelvo.test"));
        QVERIFY(!settle(auth->changePassword(kPassword, QStringLiteral("Another-Secret-2027"))));
        QCOMPARE(auth->state().kind(), Kind::signedIn);
        QCOMPARE(lastNext().kind(), Kind::signedIn);
        // The new pair serves the next call.
        QVERIFY(!settle(auth->refreshCurrentUser()));
        QCOMPARE(auth->state().kind(), Kind::signedIn);
    }

    // The path column names the request the operation would send, so the test can show that it
    // wasn't sent.
    void stepsNeedTheirState_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::newRow("code while signed out") << "verifyTotp" << "/v1/auth/totp";
        QTest::newRow("password change while signed out") << "changePassword" << "/v1/auth/change-password";
        QTest::newRow("reload while signed out") << "refreshCurrentUser" << "/v1/me";
    }
    // An operation called in the wrong state answers with a session-expired error at once: no
    // request goes out and no change of state is published.
    void stepsNeedTheirState()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        signedOutController();
        std::optional<ApiError> error;
        if (operation == "verifyTotp")
            error = settle(auth->verifyTotp(QStringLiteral("123456")));
        else if (operation == "changePassword")
            error = settle(auth->changePassword(kPassword, QStringLiteral("Fresh-Secret-2027")));
        else
            error = settle(auth->refreshCurrentUser());
        QVERIFY(error);
        QVERIFY(error->isSessionExpired());
        QCOMPARE(f.requests(path).size(), 0);
        QVERIFY(changes->isEmpty());
    }

    void backToLoginFromASteps_data()
    {
        QTest::addColumn<QString>("email");
        QTest::newRow("code step") << "manager@demo.pelvo.test";
        QTest::newRow("forced change") << "newhire@demo.pelvo.test";
    }
    // Leaving an unfinished sign-in gives a signed-out state without a reason. The slug stays both
    // in that state and in the store, so the form needn't ask for the tenant again.
    void backToLoginFromASteps()
    {
        QFETCH(QString, email);
        signedOutController();
        QVERIFY(!settle(auth->login(email, kPassword, QStringLiteral("demo"))));
        // Makes sure the login stopped at a step. Otherwise the checks below would hold without
        // backToLogin() doing anything.
        QVERIFY(auth->state().kind() != Kind::signedOut);
        run(auth->backToLogin());
        QCOMPARE(auth->state(), AuthState::signedOut(QString("demo")));
        QCOMPARE(f.store->peek(kSlugKey), std::optional<QString>("demo"));
    }

    // --- Sign-out ---

    // The code step answers only after the user went back to the form: that answer must not
    // sign anyone in, nor leave a session behind for the next start.
    void codeAnsweredAfterGoingBackIsDropped()
    {
        signedOutController();
        QVERIFY(!settle(auth->login(QStringLiteral("manager@demo.pelvo.test"), kPassword, QStringLiteral("demo"))));
        QCOMPARE(auth->state().kind(), Kind::totpRequired);
        f.fault({{"path", "/v1/auth/totp"}, {"action", "delay"}, {"delay_ms", 400}});
        // A QCoro task starts running when it is called, so the code is already being checked
        // while the next line goes back. The 400 ms delay keeps its answer away until then.
        auto verify = auth->verifyTotp(totpCode("us_2"));
        run(auth->backToLogin());
        QCOMPARE(auth->state().kind(), Kind::signedOut);
        const std::optional<ApiError> error = settle(std::move(verify));
        // The server may well have accepted the code, but for the caller the step is over, so the
        // result is a session-expired error instead of a success.
        QVERIFY(error && error->isSessionExpired());
        QCOMPARE(auth->state().kind(), Kind::signedOut);
        QVERIFY(!f.store->peek(kRefreshKey).has_value());
        QVERIFY(!f.api->accessToken().has_value());
    }

    void failedRefreshSignsOutAsExpired()
    {
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        // Makes the server refuse the access token in use, so that the reload below has to try a
        // refresh first.
        QCOMPARE(f.http->sendJson("POST", "/_sandbox/auth/expire-access", {{"user_id", "us_1"}}).status, 200);
        // During a session even a 500 from the refresh ends it and removes the token. At start the
        // same kind of error keeps the token, as restoreFailure() shows.
        f.fault({{"path", "/v1/auth/refresh"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}});
        const std::optional<ApiError> error = settle(auth->refreshCurrentUser());
        QVERIFY(error);
        QVERIFY(error->isSessionExpired());
        // Waited for, because the reload may return its error before the sign-out has finished.
        QVERIFY(waitKind(Kind::signedOut));
        QCOMPARE(auth->state(), AuthState::signedOut(QString("demo"), QString("session_expired")));
        QVERIFY(!f.store->peek(kRefreshKey));
        QVERIFY(!f.api->accessToken());
        QVERIFY(!rt->isActive());
        // This sign-out is local: with no usable access token the server isn't asked to end the
        // session.
        QCOMPARE(f.requests("/v1/auth/logout").size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.server->hub().count(), 0, 5000);
    }

    void unauthorizedSocketCloseSignsOutAsRevoked()
    {
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        // The server must have the socket before it is told to close it, or the close would reach
        // nobody.
        QTRY_COMPARE_WITH_TIMEOUT(f.server->hub().count(), 1, 5000);
        QCOMPARE(f.http->sendJson("POST", "/_sandbox/realtime/close", {{"code", 4401}}).status, 200);
        QVERIFY(waitKind(Kind::signedOut));
        // The reason differs from that of a failed refresh, so the sign-in form can tell the two
        // apart.
        QCOMPARE(auth->state(), AuthState::signedOut(QString("demo"), QString("access_revoked")));
        QVERIFY(!f.store->peek(kRefreshKey));
        QVERIFY(!rt->isActive());
    }

    void signOutActsOnlyOnASession()
    {
        signedOutController();
        QVERIFY(!settle(auth->login(QStringLiteral("manager@demo.pelvo.test"), kPassword, QStringLiteral("demo"))));
        const AuthState pending = auth->state();
        // signOut() leaves a pending code step alone, unlike backToLogin() and
        // signOutAfterAccountDeletion(). A late notice of an expired session therefore can't throw
        // the user out of a new sign-in.
        run(auth->signOut(QStringLiteral("session_expired")));
        QCOMPARE(auth->state(), pending);
    }

    // Fault: two failing requests each signed out, and the second notice replaced the first.
    void concurrentSignOutsEndOnce()
    {
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        changes->clear();
        // Both tasks start here, before either is waited for. The first one sets the reason, and
        // the second finds a sign-out under way and adds neither a change nor its own reason.
        QCoro::Task<> first = auth->signOut(QStringLiteral("session_expired"));
        QCoro::Task<> second = auth->signOut(QStringLiteral("access_revoked"));
        run(std::move(first));
        run(std::move(second));
        QCOMPARE(changes->size(), 1);
        QCOMPARE(auth->state(), AuthState::signedOut(QString("demo"), QString("session_expired")));
    }

    void logOut_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("nothing stored") << false;
    }
    void logOut()
    {
        QFETCH(bool, signedIn);
        // Stored before the controller is made, so that the row without a sign-in knows the slug
        // as well and both rows can expect the same final state.
        f.store->put(kSlugKey, QStringLiteral("demo"));
        signedOutController();
        if (signedIn)
            signIn(QStringLiteral("owner@demo.pelvo.test"));
        // Taken before logOut() removes it, to be offered to the server again afterwards.
        const std::optional<QString> token = f.store->peek(kRefreshKey);
        QCOMPARE(token.has_value(), signedIn);
        run(auth->logOut());
        QCOMPARE(auth->state(), AuthState::signedOut(QString("demo")));
        QVERIFY(!f.store->peek(kRefreshKey));
        QVERIFY(!f.api->accessToken());
        QVERIFY(!rt->isActive());
        // Without a session there is nothing to end on the server, so no request is sent.
        QCOMPARE(f.requests("/v1/auth/logout").size(), signedIn ? 1 : 0);
        if (signedIn) {
            // The server ended that session too.
            const HttpAnswer refresh = f.http->sendJson("POST", "/v1/auth/refresh", {{"refresh_token", *token}});
            QCOMPARE(refresh.status, 401);
        }
    }

    void logOutIgnoresAFailedRequest()
    {
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        // The server gives no answer to the logout. The user must still get out and the token must
        // still leave the store, so the request's result can't decide about the local part.
        f.fault({{"path", "/v1/auth/logout"}, {"action", "drop"}});
        run(auth->logOut());
        QCOMPARE(auth->state().kind(), Kind::signedOut);
        QVERIFY(!f.store->peek(kRefreshKey));
    }

    void signOutAfterAccountDeletion_data()
    {
        QTest::addColumn<QString>("email");
        QTest::newRow("signed in") << "waiter@demo.pelvo.test";
        QTest::newRow("code step") << "manager@demo.pelvo.test";
    }
    // Works from a session and from the code step alike. The token goes and the slug stays, and no
    // logout is sent, since a deleted account has no session left to end.
    void signOutAfterAccountDeletion()
    {
        QFETCH(QString, email);
        signedOutController();
        QVERIFY(!settle(auth->login(email, kPassword, QStringLiteral("demo"))));
        run(auth->signOutAfterAccountDeletion());
        QCOMPARE(auth->state(), AuthState::signedOut(QString("demo"), QString("account_deleted")));
        QVERIFY(!f.store->peek(kRefreshKey));
        QCOMPARE(f.store->peek(kSlugKey), std::optional<QString>("demo"));
        QVERIFY(!rt->isActive());
        QCOMPARE(f.requests("/v1/auth/logout").size(), 0);
    }

    // --- The signed-in user ---

    void reloadedUserReplacesTheLocalCopy()
    {
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        // Sets the date in the local user only. The server has no deletion scheduled, so the
        // reload below brings back a user without one.
        auth->setTenantDeletionDate(QDateTime::currentDateTimeUtc().addDays(30));
        QVERIFY(auth->currentUser()->tenant().deletionPending());
        QVERIFY(!settle(auth->refreshCurrentUser()));
        QVERIFY(!auth->currentUser()->tenant().deletionPending());
        QCOMPARE(lastNext().kind(), Kind::signedIn);
    }

    // Fault: a reply of "/me" that came after a sign-out brought the old user back, over a
    // signed-out state or over the next user's session.
    void lateUserReplyIsDropped_data()
    {
        QTest::addColumn<bool>("nextUserSignsIn");
        QTest::newRow("signed out meanwhile") << false;
        QTest::newRow("another user signed in meanwhile") << true;
    }
    void lateUserReplyIsDropped()
    {
        QFETCH(bool, nextUserSignsIn);
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        // Limited to GET on this path. Five seconds is longer than the sign-out and the next
        // sign-in are expected to take, so the reply is still outstanding when they are done.
        f.fault({{"method", "GET"}, {"path", "/v1/me"}, {"action", "delay"}, {"delay_ms", 5000}});
        QCoro::Task<std::optional<ApiError>> pending = auth->refreshCurrentUser();
        // The owner's server session stays valid, so the late reply is the owner's.
        // The channel's close may take up to its 2 s limit against the sandbox.
        run(auth->signOut(QStringLiteral("session_expired")));
        if (nextUserSignsIn)
            signIn(QStringLiteral("waiter@demo.pelvo.test"));
        // The sign-out cancelled the reload on the way: it ends as cancelled, and the owner's
        // reply never reaches the state, whatever session holds it now.
        const AuthState before = auth->state();
        const std::optional<ApiError> outcome = settle(std::move(pending));
        QCOMPARE(outcome, std::optional<ApiError>(ApiError::networkError(QStringLiteral("cancel"))));
        // The cancelled reload isn't sent again, neither for the owner nor on behalf of the next
        // user.
        QCOMPARE(f.requests("/v1/me").size(), 1);
        QCOMPARE(auth->state(), before);
        QCOMPARE(auth->currentUser().has_value(), nextUserSignsIn);
        if (nextUserSignsIn)
            QCOMPARE(auth->currentUser()->id(), QStringLiteral("us_3"));
    }

    void deletionDateOnlyWhileSignedIn()
    {
        signedOutController();
        // With nobody signed in there is no user to carry the date, so the call is ignored and
        // publishes nothing.
        auth->setTenantDeletionDate(QDateTime::currentDateTimeUtc());
        QVERIFY(changes->isEmpty());
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        const QDateTime due = QDateTime(QDate(2027, 3, 2), QTime(10, 0), Qt::UTC);
        auth->setTenantDeletionDate(due);
        QCOMPARE(auth->currentUser()->tenant().deletionDueAt(), std::optional<QDateTime>(due));
        // An empty value clears the date, which is how a withdrawn deletion is shown.
        auth->setTenantDeletionDate(std::nullopt);
        QVERIFY(!auth->currentUser()->tenant().deletionPending());
    }

    // --- Company restore ---

    void companyRestore_data()
    {
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("scheduled") << true;
        QTest::newRow("nothing pending") << false;
    }
    // Runs the banner's button with a deletion the server knows of and with one that exists only
    // locally. Both have to end the same way, because in either case no deletion is pending on the
    // server afterwards.
    void companyRestore()
    {
        QFETCH(bool, scheduled);
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        if (scheduled) {
            const QJsonObject body{{"current_password", kPassword}, {"confirm_slug", "demo"}};
            // Schedules the deletion through the api alone, so the controller's user doesn't learn
            // of it here.
            const auto deleted = settle(runApiCall([api = f.api.get(), body] { return api->deleteJson(QStringLiteral("/me/company"), body); }));
            QVERIFY(deleted.isOk());
        }
        // Done in both rows. In the second one the local date is out of step with the server,
        // which is what leads to the 409.
        auth->setTenantDeletionDate(QDateTime::currentDateTimeUtc().addDays(30));
        AccountRepository repository(f.api.get());
        // Repository, controller and banner each point to the one before, so they are declared in
        // this order and destroyed in reverse.
        CompanyDeletionController controller(&repository, auth.get());
        CompanyDeletionBannerViewModel banner(&controller, auth.get(), nullptr);
        QVERIFY(banner.shown());
        QSignalSpy toasts(&banner, &CompanyDeletionBannerViewModel::toastRequested);
        QSignalSpy busy(&banner, &CompanyDeletionBannerViewModel::busyChanged);

        run(banner.restorePressed());
        // A 409 means there was nothing to restore. It counts as done: the date is cleared and the
        // banner disappears just as after a 200.
        QCOMPARE(f.requests("/v1/me/company/restore").first().toObject().value("status").toInt(), scheduled ? 200 : 409);
        QVERIFY(!auth->currentUser()->tenant().deletionPending());
        QVERIFY(!banner.shown());
        // Once when the request starts and once when it ends, so the button is free again
        // afterwards.
        QCOMPARE(busy.size(), 2);
        QVERIFY(!banner.busy());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(1).toBool(), false);
        // The user was reloaded afterwards.
        QCOMPARE(f.requests("/v1/me").size(), 1);
    }

    // A refusal other than the 409 proves nothing about the deletion, so the date must stay and
    // the user isn't reloaded. Clearing it would hide a deletion that is still due.
    void companyRestoreFailureChangesNothing()
    {
        signedOutController();
        signIn(QStringLiteral("owner@demo.pelvo.test"));
        const QDateTime due = QDateTime::currentDateTimeUtc().addDays(30);
        auth->setTenantDeletionDate(due);
        f.fault({{"path", "/v1/me/company/restore"}, {"action", "error"}, {"status", 403}, {"code", "forbidden"}});
        AccountRepository repository(f.api.get());
        CompanyDeletionController controller(&repository, auth.get());
        const std::optional<ApiError> error = settle(controller.restoreCompany());
        QVERIFY(error);
        QCOMPARE(error->code(), QStringLiteral("forbidden"));
        QCOMPARE(auth->currentUser()->tenant().deletionDueAt(), std::optional<QDateTime>(due));
        QCOMPARE(f.requests("/v1/me").size(), 0);
    }

    void bannerOnlyForTheOwner()
    {
        signedOutController();
        QVERIFY(!settle(auth->login(QStringLiteral("manager@demo.pelvo.test"), kPassword, QStringLiteral("demo"))));
        QVERIFY(!settle(auth->verifyTotp(totpCode("us_2"))));
        // Gives the manager a pending date, so that only the role is left as a reason for the
        // banner to stay hidden.
        auth->setTenantDeletionDate(QDateTime::currentDateTimeUtc().addDays(30));
        AccountRepository repository(f.api.get());
        CompanyDeletionController controller(&repository, auth.get());
        CompanyDeletionBannerViewModel banner(&controller, auth.get(), nullptr);
        QVERIFY(!banner.shown());
    }

    // --- The container and the logs ---

    void containerServesTheSignedInUser()
    {
        QTemporaryDir dir;
        // Settings go to a file in the temporary directory, so the test neither reads nor changes
        // the real ones.
        auto prefs = std::make_unique<QSettings>(dir.filePath("prefs.ini"), QSettings::IniFormat);
        AppContainer container({f.server->baseUrl(), {}}, std::move(prefs), nullptr);
        // Has to come before the first authController() call, since making the controller starts a
        // restore from the store.
        container.setSecureStore(new MemorySecureStore);
        AuthController *controller = container.authController();
        // A second call returns the same controller. Another one would start its own restore and
        // hold its own state.
        QCOMPARE(container.authController(), controller);
        QTRY_COMPARE_WITH_TIMEOUT(controller->state().kind(), Kind::signedOut, 8000);
        QVERIFY(!container.currentUser());
        QVERIFY(!settle(controller->login(QStringLiteral("waiter@demo.pelvo.test"), kPassword, QStringLiteral("demo"))));
        QCOMPARE(container.currentUser()->id(), QStringLiteral("us_3"));
        run(controller->logOut());
        // The container's user follows the controller: empty before the sign-in, us_3 during it
        // and empty again after the sign-out.
        QVERIFY(!container.currentUser());
    }

    // The server hears the system's locale, not the language the app shows, and "C.UTF-8" whole.
    void theServerHearsTheSystemLocale_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de_DE.UTF-8") << QByteArray("de_DE.UTF-8") << "de";
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << "C.UTF-8";
    }
    void theServerHearsTheSystemLocale()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        Translator translator;
        translator.start(nullptr, QString::fromLatin1(lcAll));
        // qgetenv() gives a null array for a variable that isn't set and an empty one for a
        // variable set to nothing. The guard below needs that difference to put back exactly what
        // was there.
        const QByteArray previous = qgetenv("LC_ALL");
        qputenv("LC_ALL", lcAll);
        // A guard, because a failing check returns from the test early and the changed locale
        // would leak into later tests. It is declared before the container and so runs after the
        // container is gone.
        auto restore = qScopeGuard([&] {
            if (previous.isNull())
                qunsetenv("LC_ALL");
            else
                qputenv("LC_ALL", previous);
        });
        AppContainer container({f.server->baseUrl(), {}},
                               std::make_unique<QSettings>(dir.filePath("prefs.ini"), QSettings::IniFormat), &translator);
        container.setSecureStore(new MemorySecureStore);
        RemoteConfigHolder *config = container.remoteConfig();
        auto heard = [&](const QString &expected) {
            // The log keeps growing over the test, so the new entry is found by the count: one
            // more than before, and the last in the list.
            const int before = int(f.requests("/v1/app/config").size());
            QVERIFY(settle(finished(config->refreshRemoteConfig())));
            const QJsonArray log = f.requests("/v1/app/config");
            QCOMPARE(log.size(), before + 1);
            const QJsonObject last = log.last().toObject();
            // The locale travels twice, as a query value and as a header, and the two must agree.
            QCOMPARE(last.value("query").toObject().value("locale").toString(), expected);
            QCOMPARE(last.value("headers").toObject().value("accept-language").toString(), expected);
        };
        heard(expected);
        // Switches the app to French while the system's locale stays as it is. The second request
        // must name the same locale as the first.
        translator.setLanguage(QStringLiteral("fr"));
        heard(expected);
    }

    // Goes through refused and accepted steps with all of the app's log categories on, collects
    // each password, code and token used on the way, and then searches the whole log for them.
    void noSecretReachesTheLog()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("pelvo.*=true"));
        g_log.clear();
        // From here on messages land in g_log and no longer in the test's output, until the
        // previous handler is put back.
        auto previous = qInstallMessageHandler(capture);
        signedOutController();
        const QString wrong = QStringLiteral("Wrong-Pass-ZZ9");
        QVERIFY(settle(auth->login(QStringLiteral("manager@demo.pelvo.test"), wrong, QStringLiteral("demo"))));
        QVERIFY(!settle(auth->login(QStringLiteral("manager@demo.pelvo.test"), kPassword, QStringLiteral("demo"))));
        // Has to be read now, while the state is waiting for the code.
        const QString totpToken = auth->state().totpToken();
        const QString code = totpCode("us_2");
        QVERIFY(settle(auth->verifyTotp(QStringLiteral("999999"))));
        QVERIFY(!settle(auth->verifyTotp(code)));
        // Both tokens are noted before logOut() clears them.
        const QString access = f.api->accessToken().value_or(QString());
        const QString refresh = f.store->peek(kRefreshKey).value_or(QString());
        // Refused because the current password is wrong. It brings two more secrets into play, the
        // wrong password and the proposed new one.
        QVERIFY(settle(auth->changePassword(QStringLiteral("Not-The-Current-77"), QStringLiteral("Brand-New-Secret-1"))));
        run(auth->logOut());
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        QVERIFY(!g_log.isEmpty()); // the state changes are logged
        const QString all = g_log.join('\n');
        for (const QString &secret : {kPassword, wrong, code, QStringLiteral("999999"), totpToken, access, refresh,
                                      QStringLiteral("Not-The-Current-77"), QStringLiteral("Brand-New-Secret-1")}) {
            // An empty string is contained in every text, so a secret that wasn't collected would
            // look like a leak. This check names the real cause first.
            QVERIFY(!secret.isEmpty());
            // The message gives only the length, so a failing run doesn't print the secret itself.
            QVERIFY2(!all.contains(secret), qPrintable(QString("a secret of length %1 was logged").arg(secret.size())));
        }
    }
};

// Runs the tests with an event loop but without a GUI, which is all that the network and the
// timers need.
QTEST_GUILESS_MAIN(TestAuthController)
#include "tst_auth_controller.moc"
