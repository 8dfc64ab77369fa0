/*
 * Signs demo users in to a sandbox service, ends their sessions in several ways, and judges the
 * outcome mainly from the requests the service logged. Each test takes sequence numbers from that
 * log as marks, lets the program react, and then checks the entries beyond a mark. The order
 * matters: the realtime socket has to be connected before a test emits or closes anything through
 * it, and pending reloads get time to go out before the log is read, or a late request would be
 * missed.
 */
#include "e2ehost.h"
#include "router/approuter.h"
#include "session/authcontroller.h"
#include "session/companydeletion.h"
#include "settle.h"
#include "startup/appstartup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

using namespace pelvo;

namespace {
// Requests that may go out without a session, so the sign-out test exempts them from both of its
// checks. The configuration path has to match exactly, while the other two match by prefix:
// "/v1/app/translations/tr" passes, "/v1/app/config/x" does not. Everything under /v1/auth/ is
// exempt, the refresh calls included.
bool isOpenRoute(const QString &path)
{
    return path == QLatin1String("/v1/app/config") || path.startsWith(QLatin1String("/v1/app/translations/"))
           || path.startsWith(QLatin1String("/v1/auth/"));
}

// The requests the program sent after `since`, as the sandbox logged them.
QList<QJsonObject> requestsAfter(sandbox::SandboxServer &server, qint64 since)
{
    QList<QJsonObject> out;
    for (const auto &v : server.requestLog()) {
        const QJsonObject e = v.toObject();
        // Strictly greater, so the entry that served as the mark stays out. The /v1/ prefix leaves
        // out the control calls the tests themselves make under /_sandbox/.
        if (e.value("seq").toInteger() > since && e.value("path").toString().startsWith(QLatin1String("/v1/")))
            out.append(e);
    }
    return out;
}

// Reads the newest entry, which relies on the log being in sequence order. An empty log gives 0,
// the same mark the tests pass to requestsAfter() when they want the whole log.
qint64 lastSeq(sandbox::SandboxServer &server)
{
    const QJsonArray log = server.requestLog();
    return log.isEmpty() ? 0 : log.last().toObject().value("seq").toInteger();
}

// Makes the text for failure messages, such as "GET /v1/staff → 403". A status that is missing
// shows as 0.
QString describe(const QJsonObject &e)
{
    return e.value("method").toString() + ' ' + e.value("path").toString() + " → " + QString::number(e.value("status").toInt());
}
} // namespace

// How a session ends, seen from the service: after any kind of sign-out the program sends
// nothing that needs a session, and a user who signs in next meets none of the holders of the one
// before.
class TestE2ESignOut : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    static QQuickItem *find(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    static QString route(AppStartup &app)
    {
        // Without a router the route is an empty string, so a polling comparison keeps trying
        // while the window is being built instead of following a null pointer.
        auto *router = app.window()->findChild<AppRouter *>(QStringLiteral("appRouter"));
        return router ? router->currentRoute() : QString();
    }
    static QString pageName(AppStartup &app)
    {
        QQuickItem *p = e2e::currentPage(app);
        return p ? p->objectName() : QString();
    }
    // Scrolls the page's flickable so the item is inside the window.
    static void bringIntoView(QQuickItem *target) { QVERIFY(e2e::bringIntoView(target)); }
    static void press(AppStartup &app, const QString &name)
    {
        QQuickItem *target = nullptr;
        // The assignment sits inside the polled condition, so every try looks the item up again
        // and the loop ends with target set.
        QTRY_VERIFY2((target = find(app, name)), qPrintable(name));
        bringIntoView(target);
        QVERIFY2(e2e::click(target), qPrintable(name + QStringLiteral(" cannot be pressed")));
    }

    // Goes through the real login form and returns once the home shell is the current route, so
    // callers can use the navigation at once.
    void signIn(AppStartup &app, const DemoUser &user)
    {
        QTRY_COMPARE_WITH_TIMEOUT(pageName(app), QStringLiteral("loginScreen"), 15000);
        // Sends real key events to the window, which is why the field must hold the focus first.
        // toLatin1() limits the text to Latin-1 characters. The last comparison waits until all
        // keys have arrived before the focus moves to the next field.
        auto type = [&](const QString &field, const QString &text) {
            QQuickItem *input = nullptr;
            QTRY_VERIFY((input = find(app, field)));
            input->forceActiveFocus();
            QTRY_VERIFY(input->hasActiveFocus());
            // Emptied first because a second user may sign in on the same window, and text left in
            // the field would be joined with the new text.
            input->setProperty("text", QString());
            for (const QChar c : text)
                QTest::keyClick(app.window(), c.toLatin1());
            QTRY_COMPARE(input->property("text").toString(), text);
        };
        // The tenant field is optional. One look without waiting is enough, as the login screen is
        // already the current page here.
        if (find(app, QStringLiteral("tenantFieldInput")))
            type(QStringLiteral("tenantFieldInput"), demo::tenant());
        type(QStringLiteral("emailFieldInput"), user.email);
        type(QStringLiteral("passwordFieldInput"), user.password);
        press(app, QStringLiteral("loginSubmit"));
        QTRY_COMPARE_WITH_TIMEOUT(route(app), QStringLiteral("HomeShellRoute"), 15000);
    }

    void waitForSocket()
    {
        // Polls the sandbox's list of open sockets until it has an entry. An event emitted or a
        // close sent before that would have no connection to travel on.
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.http().send("GET", "/_sandbox/realtime/sockets").json.value("items").toArray().isEmpty(), 15000);
    }

    // What the program sends comes from holders and their debounced reloads (300 ms), the socket's
    // reconnection and the configuration; this is long enough for any of them to have gone out.
    static void letReloadsRun() { (void)holdsFor(1500, [] { return true; }); }

private slots:
    // Qt Test runs this before every test function and every data row, so each kind of sign-out
    // begins with fresh settings.
    void init()
    {
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
    }

    // The kind has to match one of the comparisons in the test below; a row with no branch there
    // would end no session and fail waiting for the login screen. The owner column is set for the
    // company deletion alone, which the test requests as the signed-in user.
    void nothingNeedingASessionGoesOutAfterSignOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("owner");
        QTest::newRow("the sign-out button") << "button" << false;
        QTest::newRow("close code 4401") << "close4401" << false;
        QTest::newRow("session revoked") << "revoked" << false;
        QTest::newRow("refresh refused") << "refreshRefused" << false;
        QTest::newRow("refresh without a reply") << "refreshLost" << false;
        QTest::newRow("account deleted") << "accountDeleted" << false;
        QTest::newRow("company deleted") << "companyDeleted" << true;
    }
    void nothingNeedingASessionGoesOutAfterSignOut()
    {
        QFETCH(QString, kind);
        QFETCH(bool, owner);
        const DemoUser user = owner ? demo::owner() : demo::waiter();
        auto app = m_host.launchSignedIn(user, QStringLiteral("2f0c7a52-1c4b-4d7e-9a39-6d2b9d1e0a11"));
        QVERIFY(app);
        QTRY_COMPARE_WITH_TIMEOUT(route(*app), QStringLiteral("HomeShellRoute"), 15000);
        waitForSocket();
        letReloadsRun();
        auto &http = m_host.http();
        // A reload of the floor, as another terminal's change would bring it.
        auto nudge = [&] { http.sendJson("POST", "/_sandbox/realtime/emit", {{"type", "table.updated"}, {"branch_id", "br_1"}, {"data", QJsonObject{{"table_id", "tb_1"}}}}); };
        // Taken after the start-up reloads had their time and before the session ends, so the
        // checks cover the sign-out itself as well as what follows it.
        const qint64 before = lastSeq(m_host.server());

        if (kind == QLatin1String("button")) {
            press(*app, QStringLiteral("navItem_ProfileRoute"));
            press(*app, QStringLiteral("profileLogout"));
        } else if (kind == QLatin1String("close4401")) {
            http.sendJson("POST", "/_sandbox/realtime/close", {{"code", 4401}});
        } else if (kind == QLatin1String("revoked")) {
            QCOMPARE(http.sendJson("POST", "/_sandbox/auth/revoke", {{"user_id", user.id}}).status, 200);
        } else if (kind == QLatin1String("refreshRefused") || kind == QLatin1String("refreshLost")) {
            // An expired access token makes the next request depend on a refresh. The fault on the
            // refresh path must be in place before nudge() triggers that request, or the refresh
            // would succeed. Its count of 5 leaves room for repeated attempts to fail as well.
            QCOMPARE(http.sendJson("POST", "/_sandbox/auth/expire-access", {}).status, 200);
            const QJsonObject fault = kind == QLatin1String("refreshRefused")
                                          ? QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "error"}, {"status", 401}, {"code", "invalid_session"}, {"count", 5}}
                                          : QJsonObject{{"path", "/v1/auth/refresh"}, {"action", "drop"}, {"count", 5}};
            QCOMPARE(http.sendJson("POST", "/_sandbox/faults", fault).status, 201);
            nudge();
        } else if (kind == QLatin1String("accountDeleted")) {
            // The result is not examined; the arrival of the login screen below shows that the
            // deletion ended the session.
            auto deletion = app->container()->companyDeletionController()->performAccountDeletion(std::nullopt, user.password);
            Q_UNUSED(deletion)
        } else if (kind == QLatin1String("companyDeleted")) {
            // The test logs in over its own connection and deletes the company beside the running
            // program. These calls land in the same log after the first mark, yet pass the checks:
            // the login is an open route and the DELETE carries an authorization header.
            const HttpAnswer login = http.sendJson("POST", "/v1/auth/login", {{"tenant", demo::tenant()}, {"email", user.email}, {"password", user.password}});
            const QByteArray token = login.json.value("session").toObject().value("access_token").toString().toUtf8();
            const HttpAnswer scheduled = http.send("DELETE", "/v1/me/company",
                                                   QJsonDocument(QJsonObject{{"current_password", user.password}, {"confirm_slug", demo::tenant()}}).toJson(),
                                                   {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}});
            QCOMPARE(scheduled.status, 200);
            // Moves the sandbox's clock 40 * 24 * 3600 = 3,456,000 seconds ahead, forty days. The
            // nudge comes afterwards so that the program's next request meets the later time.
            QCOMPARE(http.sendJson("POST", "/_sandbox/clock", {{"offset_seconds", 40 * 24 * 3600}}).status, 200);
            nudge();
        }

        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("loginScreen"), 20000);
        // The second mark splits the entries. With marks 40 and 47, request 45 merely needs an
        // authorization header, while request 48 fails even if it has one.
        const qint64 signedOut = lastSeq(m_host.server());
        // Whatever the holders and the socket would still do now.
        nudge();
        letReloadsRun();

        for (const QJsonObject &e : requestsAfter(m_host.server(), before)) {
            const QString path = e.value("path").toString();
            if (isOpenRoute(path))
                continue;
            QVERIFY2(e.value("headers").toObject().contains("authorization"), qPrintable("sent without a session: " + describe(e)));
            QVERIFY2(e.value("seq").toInteger() <= signedOut, qPrintable("sent after the sign-out: " + describe(e)));
        }
    }

    // Fault: every waiter's and cook's sign-in asked for the staff list and was refused.
    void signInAsksOnlyForWhatTheUserMayRead_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("waiter") << "waiter";
        QTest::newRow("kitchen") << "kitchen";
    }
    void signInAsksOnlyForWhatTheUserMayRead()
    {
        QFETCH(QString, who);
        const DemoUser user = who == QLatin1String("waiter") ? demo::waiter() : demo::kitchen();
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, user);
        waitForSocket();
        letReloadsRun();
        // Starting from 0 covers the whole log, from launch through sign-in to the reloads. The
        // 403 check also catches refused requests to paths other than the staff list.
        for (const QJsonObject &e : requestsAfter(m_host.server(), 0)) {
            QVERIFY2(!e.value("path").toString().startsWith(QLatin1String("/v1/staff")), qPrintable(describe(e)));
            QVERIFY2(e.value("status").toInt() != 403, qPrintable("refused: " + describe(e)));
        }
    }

    // Fault: after the owner signed out, the waiter signing in on the same window met the owner's
    // report holder, which asked for the owner's figures (403) as the branch list came in.
    void nextUserMeetsNoneOfThePreviousUsersHolders()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, demo::owner());
        press(*app, QStringLiteral("navItem_ReportsRoute"));
        QTRY_VERIFY(find(*app, QStringLiteral("reportsScreen")));
        // Waits for proof that the owner's report was really requested. Without it the owner might
        // sign out before there was a report holder to leave behind, and the test would pass
        // without testing anything.
        auto reportAsked = [&] {
            const QList<QJsonObject> sent = requestsAfter(m_host.server(), 0);
            return std::any_of(sent.cbegin(), sent.cend(),
                               [](const QJsonObject &e) { return e.value("path").toString() == QLatin1String("/v1/reports/summary"); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(reportAsked(), 10000);
        press(*app, QStringLiteral("navItem_ProfileRoute"));
        press(*app, QStringLiteral("profileLogout"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("loginScreen"), 15000);
        // Leaves the owner's permitted report requests out of the later check. The same program
        // instance carries on, so anything surviving the sign-out would show up beyond this mark.
        const qint64 switched = lastSeq(m_host.server());

        signIn(*app, demo::waiter());
        waitForSocket();
        // The waiter's own session at work: a table changes at another terminal.
        m_host.http().sendJson("POST", "/_sandbox/realtime/emit", {{"type", "session.closed"}, {"branch_id", "br_1"}, {"data", QJsonObject{{"table_id", "tb_1"}}}});
        letReloadsRun();
        for (const QJsonObject &e : requestsAfter(m_host.server(), switched)) {
            const QString path = e.value("path").toString();
            QVERIFY2(!path.startsWith(QLatin1String("/v1/reports")) && !path.startsWith(QLatin1String("/v1/staff")), qPrintable(describe(e)));
            QVERIFY2(e.value("status").toInt() != 403, qPrintable("refused: " + describe(e)));
        }
    }
};

// Supplies main() and runs the private slots as tests. The class is declared in a .cpp file, so
// its moc output has to be included after it.
QTEST_MAIN(TestE2ESignOut)
#include "tst_e2e_signout.moc"
