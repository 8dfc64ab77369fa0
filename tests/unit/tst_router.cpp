/*
 * Tests the router's first page, its access guards, the arguments its pages require and its stack
 * operations. Most tests build a bare AppRouter and hand it a user through setUserSource, so
 * guards are decided from role and permissions alone, without a session. The first-page test
 * instead sets up a container with settings and a secure store, and only then creates the router,
 * because the session state at that moment decides the page. The remaining tests check permission
 * rules and route argument values directly.
 */
#include "container/appcontainer.h"
#include "records/session.h"
#include "router/approuter.h"
#include "router/routeargs.h"
#include "session/access.h"
#include "session/authcontroller.h"
#include "store/securestore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {
// Builds the user through the same JSON reader the program offers, so role defaults and permission
// parsing are included. The permissions key is always sent, if need be as an empty array. A
// fixture that does not read aborts the run, as no later check would mean anything.
std::optional<AppUser> userOf(const QString &role, const QStringList &permissions)
{
    QJsonObject json{{"id", "us_9"}, {"email", "x@y.z"}, {"name", "X"}, {"role", role},
                     {"tenant", QJsonObject{{"id", "tn_1"}, {"slug", "demo"}, {"name", "Demo"}}},
                     {"password_expires_at", "2030-01-01T00:00:00.000Z"},
                     {"permissions", QJsonArray::fromStringList(permissions)}};
    auto read = AppUser::fromJson(json);
    if (!read.ok())
        qFatal("fixture user does not read");
    return read.value();
}
} // namespace

class TestRouter : public QObject
{
    Q_OBJECT

private slots:
    // The first page is the splash while the session is unknown, and the state's own page when it
    // is known as the router is made: a splash then would only be replaced a frame later.
    void firstPageFollowsAKnownSessionState_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("first");
        QTest::newRow("no session controller yet") << "none" << "SplashRoute";
        QTest::newRow("restoring") << "restoring" << "SplashRoute";
        QTest::newRow("nothing stored: signed out") << "signedOut" << "LoginRoute";
    }
    void firstPageFollowsAKnownSessionState()
    {
        QFETCH(QString, session);
        QFETCH(QString, first);
        QTemporaryDir dir;
        AppContainer container({QUrl(QStringLiteral("http://127.0.0.1:1/v1")), {}},
                               std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat), nullptr);
        // The memory store starts empty, so restoring finds no session and ends signed out. It
        // must be in place before the auth controller is asked for.
        container.setSecureStore(new MemorySecureStore);
        if (session != QLatin1String("none")) {
            AuthController *auth = container.authController();
            // The controller begins in the restoring state and leaves it only once the event loop
            // turns. For the restoring row, nothing may therefore wait between here and the making
            // of the router.
            QCOMPARE(auth->state().kind(), AuthState::Kind::restoring);
            if (session == QLatin1String("signedOut"))
                QTRY_COMPARE(auth->state().kind(), AuthState::Kind::signedOut);
        }
        AppRouter router;
        QSignalSpy replaced(&router, &AppRouter::replaced);
        // A QML engine makes these two calls around setting an object's properties. The test makes
        // them by hand, with the spy already connected so that an early signal would be counted.
        router.classBegin();
        router.componentComplete();
        QCOMPARE(router.stackNames(), QStringList{first});
        // Nothing shows a stack yet, so no replace is announced: the view takes the first stack.
        QCOMPARE(replaced.count(), 0);
    }
    void hasPermissionRules_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("granted");
        // An empty list falls back to the role's defaults: the owner gets payments, a waiter gets
        // the floor but not staff, and custom has no defaults to give.
        QTest::newRow("owner without list") << "owner" << QStringList{} << "settings.payments" << true;
        QTest::newRow("waiter defaults") << "waiter" << QStringList{} << "floor" << true;
        QTest::newRow("waiter lacks staff") << "waiter" << QStringList{} << "staff.manage" << false;
        // A list with entries replaces the defaults instead of adding to them: a waiter holding
        // only history loses the floor.
        QTest::newRow("explicit list replaces defaults") << "waiter" << QStringList{"history"} << "floor" << false;
        QTest::newRow("explicit list grants") << "waiter" << QStringList{"history"} << "history" << true;
        QTest::newRow("custom without list") << "custom" << QStringList{} << "floor" << false;
        QTest::newRow("manager defaults lack payments") << "manager" << QStringList{} << "settings.payments" << false;
    }
    void hasPermissionRules()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, asked);
        QFETCH(bool, granted);
        QCOMPARE(hasPermission(userOf(role, permissions), *permissionFromWireKey(asked)), granted);
        // Checked on every row, so that no permission in the table is granted when nobody is
        // signed in.
        QVERIFY(!hasPermission(std::optional<AppUser>{}, *permissionFromWireKey(asked)));
    }

    void guards_data()
    {
        QTest::addColumn<QString>("role"); // "" : nobody signed in
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("closed");

        // DeleteAccountRoute and DeleteCompanyRoute exclude each other here: the owner may delete
        // the company but not just the own account, and a waiter the reverse.
        QTest::newRow("waiter") << "waiter" << QStringList{}
                                << QStringList{"BillRoute", "OrderRoute", "DeleteAccountRoute"}
                                << QStringList{"StaffRoute", "BranchesRoute", "SecurityRoute", "ReceivablesRoute", "DeleteCompanyRoute"};
        // With no permission at all, a signed-in user can still open the page for deleting the own
        // account.
        QTest::newRow("custom, empty list") << "custom" << QStringList{} << QStringList{"DeleteAccountRoute"}
                                            << QStringList{"BillRoute", "HistoryRoute", "StaffRoute", "ReviewsRoute"};
        QTest::newRow("owner, empty list") << "owner" << QStringList{}
                                           << QStringList{"BillRoute", "StaffRoute", "BusinessSettingsRoute", "BranchesRoute",
                                                          "DeleteCompanyRoute", "SecurityRoute", "ReceivablesRoute"}
                                           << QStringList{"DeleteAccountRoute"};
        QTest::newRow("manager") << "manager" << QStringList{} << QStringList{"SecurityRoute", "StaffRoute", "ReceivablesRoute"}
                                 << QStringList{"BusinessSettingsRoute", "BranchesRoute", "DeleteCompanyRoute"};
        // The single permission history opens both the history and the receivables pages, but not
        // a bill.
        QTest::newRow("only history") << "custom" << QStringList{"history"} << QStringList{"ReceivablesRoute", "HistoryRoute"}
                                      << QStringList{"BillRoute"};
        QTest::newRow("kitchen") << "kitchen" << QStringList{} << QStringList{} << QStringList{"BillRoute", "SecurityRoute"};
        QTest::newRow("nobody") << "" << QStringList{} << QStringList{}
                                << QStringList{"BillRoute", "StaffRoute", "SecurityRoute", "BranchesRoute", "DeleteAccountRoute",
                                               "DeleteCompanyRoute", "ReceivablesRoute"};
    }
    void guards()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, open);
        QFETCH(QStringList, closed);
        AppRouter router;
        const auto user = role.isEmpty() ? std::optional<AppUser>() : userOf(role, permissions);
        // The source is a function, so the router asks for the user when it needs one. The lambda
        // holds its own copy of the user.
        router.setUserSource([user] { return user; });
        for (const auto &r : open)
            QVERIFY2(router.canOpen(r), qPrintable(r));
        for (const auto &r : closed)
            QVERIFY2(!router.canOpen(r), qPrintable(r));
    }

    void refusedPushKeepsTheCurrentPage()
    {
        AppRouter router;
        const auto waiter = userOf("waiter", {});
        router.setUserSource([waiter] { return waiter; });
        QVERIFY(router.replaceStack({"HomeShellRoute"}));
        QSignalSpy pushed(&router, &AppRouter::pushed);
        // The refusal shows in the return value alone: no signal is sent and the stack stays as it
        // was, so a view has nothing to undo.
        QVERIFY(!router.push("StaffRoute"));
        QCOMPARE(pushed.size(), 0);
        QCOMPARE(router.stackNames(), QStringList{"HomeShellRoute"});
    }

    void perTablePagesNeedTheirArguments()
    {
        AppRouter router;
        const auto waiter = userOf("waiter", {});
        router.setUserSource([waiter] { return waiter; });
        router.replaceStack({"HomeShellRoute"});
        // A waiter is allowed to open both pages, as the guards test shows, so these refusals come
        // from the missing arguments. A bill needs its table, and an order needs the branch as
        // well.
        QVERIFY(!router.push("BillRoute"));
        QVERIFY(!router.push("OrderRoute", {{"tableId", "tb_3"}})); // no branch
        QVERIFY(router.push("BillRoute", {{"tableId", "tb 3/x"}, {"tableName", "M3"}}));
        const QVariantMap entry = router.stack().last().toMap();
        // The table id is percent-encoded as one path segment: the blank becomes %20 and the slash
        // %2F. A raw slash would split the id into two segments.
        QCOMPARE(entry.value("path").toString(), QStringLiteral("/tables/tb%203%2Fx/bill"));
        QVERIFY(router.push("OrderRoute", {{"tableId", "tb_3"}, {"tableName", "M3"}, {"branchId", "br_1"}}));
        QCOMPARE(router.stackNames(), (QStringList{"HomeShellRoute", "BillRoute", "OrderRoute"}));
        router.popToFirst();
        QCOMPARE(router.stackNames(), QStringList{"HomeShellRoute"});
    }

    void shellChildrenInOrder()
    {
        AppRouter router;
        // The comparison covers the order as well as the names, so moving a child within the shell
        // fails here.
        QCOMPARE(router.childrenOf("HomeShellRoute"),
                 (QStringList{"FloorRoute", "MenuRoute", "ReportsRoute", "KitchenRoute", "ProfileRoute"}));
        QVERIFY(!router.push("FloorRoute")); // a child is not a page of the stack
    }

    void routeArgsValueSemantics()
    {
        const BillRouteArgs a{std::nullopt, "tb_1", "M1"};
        // The map has no key entry, which reads as a null key and so equals the value built by
        // hand. Equal values must also hash alike to work in a QHash or QSet.
        const BillRouteArgs b = *BillRouteArgs::fromMap({{"tableId", "tb_1"}, {"tableName", "M1"}});
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(a.toString(), QStringLiteral("BillRouteArgs{key: null, tableId: tb_1, tableName: M1}"));
        const OrderRouteArgs o{std::nullopt, "tb_1", "M1", "br_2"};
        QCOMPARE(o.toString(), QStringLiteral("OrderRouteArgs{key: null, tableId: tb_1, tableName: M1, branchId: br_2}"));
        // The branch takes part in equality: the same table opened for another branch is a
        // different page.
        QVERIFY(!(o == OrderRouteArgs{std::nullopt, "tb_1", "M1", "br_1"}));
    }
};

// No window is needed, since the router is tested without a view; the core application still
// supplies the event loop for the session restore.
QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
