/*
 * Drives the running app through items found by object name, then compares what its models show
 * with the session the sandbox has stored. A test signs in over HTTP, starts the app on that
 * session's refresh token, brings up a bill page and taps through it; the order test makes its
 * bill on the order page, the others have the sandbox open one first. Page, service and socket
 * answer at their own pace, so most checks after an action retry until a timeout. The sandbox and
 * the toast controller outlive a single test, so both are reset before the next one. Money is in
 * hundredths: 86000 stands for 860.00.
 */
#include "api/apiclient.h"
#include "billpaymentviewmodel.h"
#include "billviewmodel.h"
#include "e2ehost.h"
#include "feedback/toastcontroller.h"
#include "navigation/navigator.h"
#include "providers/tablesholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/tables/tablesrepository.h"
#include "settle.h"
#include "startup/appstartup.h"
#include "store/securestore.h"
#include "theme/theme.h"

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace pelvo;

// The bill page of the real program against the in-process sandbox: paying, closing, reopening
// and changing a bill, with a second client watching the floor and faults dropping replies.
class TestE2EBill : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // A failed login needs no branch here: the missing "session" value converts to an empty
    // object, which launchAs() tests for, and a token read from it is an empty string.
    QJsonObject sessionOf(const DemoUser &user)
    {
        return m_host.http()
            .sendJson("POST", "/v1/auth/login", {{"tenant", demo::tenant()}, {"email", user.email}, {"password", user.password}})
            .json.value("session")
            .toObject();
    }
    // Returns null when the login, the launch or the wait below fails, so callers verify the
    // pointer before they use it.
    std::unique_ptr<AppStartup> launchAs(const DemoUser &user)
    {
        const QJsonObject session = sessionOf(user);
        if (session.isEmpty())
            return nullptr;
        E2EHost::Launch options;
        // With the refresh token and tenant already in the secure store, the app signs itself in
        // at start and the test needs no pass through the login form.
        options.secrets = {{QString::fromLatin1(SecureStore::kRefreshToken), session.value("refresh_token").toString()},
                           {QString::fromLatin1(SecureStore::kTenantSlug), demo::tenant()}};
        auto app = m_host.launch(options);
        if (!app)
            return nullptr;
        // Three conditions, because the home page alone is not enough: the navigator must accept
        // BillRoute, or the first push fails, and the socket must be connected, since tests change
        // bills from outside and expect the page to follow.
        const bool up = QTest::qWaitFor([&] {
            QQuickItem *page = e2e::currentPage(*app);
            return page && page->objectName() == u"homeShellPage" && app->container()->navigator()->canOpen(QStringLiteral("BillRoute"))
                   && app->container()->realtimeService()->status() == RealtimeStatus::connected;
        }, 20000);
        // The explicit move is needed: a local is moved implicitly when returned by its bare name,
        // but not as an operand of a conditional.
        return up ? std::move(app) : nullptr;
    }
    // A bill on the table as a waiter's order would open it; its session id.
    QString openBill(const QString &tableId, const QJsonArray &items)
    {
        // Gives an empty string when the sandbox refuses, as the missing values convert to empty
        // ones.
        return m_host.http().sendJson("POST", "/_sandbox/bills", {{"table_id", tableId}, {"items", items}})
            .json.value("session").toObject().value("id").toString();
    }
    // Reads the in-process state directly, without a request, and hands back a copy. A retrying
    // check has to call it again inside the macro; an object kept from before an action stays as
    // it was.
    QJsonObject stored(const QString &sessionId) { return m_host.server().state().collection("sessions").value(sessionId); }
    static QJsonObject line(const QString &product, int quantity) { return {{"product_id", product}, {"quantity", quantity}}; }

    static QQuickItem *screen(AppStartup &app) { return e2e::shown(app.window()->contentItem(), QStringLiteral("billScreen")); }
    // Looks inside the bill page only. Null means either that the item is not shown or that the
    // page itself is not, so a check that something is absent says little unless the page is known
    // to be up.
    static QQuickItem *find(AppStartup &app, const QString &name)
    {
        QQuickItem *s = screen(app);
        return s ? e2e::shown(s, name) : nullptr;
    }
    // Searches the whole window, which also reaches the order page and the sheets opened over the
    // bill.
    static QQuickItem *anywhere(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    static bool tap(AppStartup &app, const QString &name)
    {
        // The item is looked up anew on every round, since it may appear late or be replaced while
        // the page rebuilds. The first click that succeeds ends the loop, so one call gives one
        // successful click.
        return QTest::qWaitFor([&] {
            QQuickItem *item = anywhere(app, name);
            return item && e2e::click(item, 1000);
        }, 8000);
    }
    // Fetched from the page on each call rather than kept: the tests leave the bill page and come
    // back, and the model is found as a child of whichever page is shown now. Null while there is
    // none.
    static BillViewModel *model(AppStartup &app)
    {
        QQuickItem *s = screen(app);
        return s ? s->findChild<BillViewModel *>(QStringLiteral("billViewModel")) : nullptr;
    }
    static BillPaymentViewModel *payment(AppStartup &app) { return model(app) ? model(app)->payment() : nullptr; }
    // Returns true only once the model has reached the wanted content, so a test can read totals
    // straight afterwards. A refused push fails at once, without the ten-second wait.
    static bool openBillPage(AppStartup &app, const QString &tableId, const QString &name,
                             BillViewModel::Content content = BillViewModel::Content::Open)
    {
        if (!app.container()->navigator()->push(QStringLiteral("BillRoute"), {{"tableId", tableId}, {"tableName", name}}))
            return false;
        return QTest::qWaitFor([&] { return model(app) && model(app)->content() == content; }, 10000);
    }
    static bool type(AppStartup &app, const QString &fieldName, const QString &text)
    {
        QQuickItem *field = nullptr;
        // The field must also have stopped moving before keys are sent, as its sheet may still be
        // sliding in.
        if (!QTest::qWaitFor([&] { return (field = anywhere(app, fieldName)) && e2e::waitSettled(field, 500); }, 8000))
            return false;
        // The named item is a wrapper; the element that takes the keys is in its "input" property.
        QQuickItem *input = field->property("input").value<QQuickItem *>();
        if (!input)
            return false;
        // Key events go to the window, which passes them to the focused item, so focus has to be
        // set first.
        input->forceActiveFocus();
        // Each character travels as the event's text with no key code, so letters and signs
        // without a Qt key of their own can be typed too.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Typing adds to what the field holds, hence the check of the end only: "0" typed after
        // "1" leaves "10" and passes. A character the field refuses makes this false.
        return input->property("text").toString().endsWith(text);
    }
    static QString toastText() { return ToastController::instance()->message(); }
    // QVERIFY2 returns from this helper only. A failed picture marks the test as failed, but the
    // calling test runs on.
    static void shots(AppStartup &app, const QString &name)
    {
        e2e::Shots set(app, name);
        QVERIFY2(set.takeSet(), qPrintable(set.error()));
    }

private slots:
    void initTestCase() { QVERIFY(m_host.startSandbox()); }
    void init()
    {
        QVERIFY(m_host.resetSandbox());
        m_host.freshSettings();
        // The controller is one instance for the whole process. A toast left by the previous test
        // could still be up when waiveTheServiceCharge() checks that none is shown.
        ToastController::instance()->dismiss();
    }

    // Order, bill, a split of cash and card, close: the second client's floor shows the table free.
    void orderThenSplitPaymentFreesTheTableElsewhere()
    {
        // The second client: its own session, socket and table list.
        MemorySecureStore store;
        // The order of these locals matters: they are destroyed in reverse, so the floor goes
        // before the repository its loader captures by reference, and both go before the client
        // and its store.
        ApiClient api(m_host.server().baseUrl(), &store, QString());
        api.setAccessToken(sessionOf(demo::owner()).value("access_token").toString());
        RealtimeService realtime(&api);
        realtime.startRealtime();
        TablesRepository tables(&api);
        TablesHolder floor(QStringLiteral("br_1"), [&tables](const QString &branch) { return tables.listTables(branch); }, &realtime);
        // False for a table without a bill and also for one not in the list, so the list has to be
        // loaded before a false answer means "free".
        auto sessionOn = [&floor](const QString &tableId) {
            for (const TableInfo &t : floor.tables())
                if (t.id() == tableId)
                    return t.bill().has_value();
            return false;
        };
        // The floor must be loaded and its socket connected before the app acts; from here on it
        // is to learn of the bill without being asked to reload.
        QTRY_VERIFY_WITH_TIMEOUT(floor.isReady() && realtime.status() == RealtimeStatus::connected, 10000);
        QVERIFY(!sessionOn("tb_1"));

        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        // The order page: two Menemen and a köfte, sent.
        QVERIFY(app->container()->navigator()->push(QStringLiteral("OrderRoute"), {{"tableId", "tb_1"}, {"tableName", "S1"}, {"branchId", "br_1"}}));
        QVERIFY(tap(*app, "productCardSurface-pr_2"));
        QVERIFY(tap(*app, "productCardSurface-pr_2"));
        QVERIFY(tap(*app, "productCardSurface-pr_5"));
        QVERIFY(tap(*app, "orderSendButton"));
        QVERIFY(tap(*app, "orderViewBill"));
        QTRY_VERIFY_WITH_TIMEOUT(model(*app) && model(*app)->content() == BillViewModel::Content::Open, 10000);
        // Two of pr_2 at 22000 and one pr_5 at 42000: 44000 + 42000 = 86000.
        QCOMPARE(payment(*app)->property("total").toDouble(), 86000.0);
        QTRY_VERIFY_WITH_TIMEOUT(sessionOn("tb_1"), 10000);
        // This bill was made through the order page, so no helper returned its id. It is found by
        // table and open status, as a table may also have closed sessions.
        const QString sessionId = m_host.server().state().collection("sessions").all().isEmpty() ? QString() : [&] {
            for (const QJsonObject &s : m_host.server().state().collection("sessions").all())
                if (s.value("table_id").toString() == u"tb_1" && s.value("status").toString() == u"open")
                    return s.value("id").toString();
            return QString();
        }();
        QVERIFY(!sessionId.isEmpty());
        QVERIFY(find(*app, "billItemName-" + stored(sessionId).value("items").toArray().at(0).toObject().value("id").toString()));
        // Adding to the order goes back to the order page rather than stacking another.
        QVERIFY(tap(*app, "billAddOrder"));
        QTRY_COMPARE(e2e::currentPage(*app)->objectName(), QString("orderScreen"));
        // With a second order page stacked on the bill, the route below the top would not be the
        // home shell.
        QCOMPARE(app->container()->navigator()->routeBelowTop(), QString("HomeShellRoute"));
        QVERIFY(tap(*app, "orderViewBill"));
        QTRY_VERIFY_WITH_TIMEOUT(model(*app) && model(*app)->content() == BillViewModel::Content::Open, 10000);

        QVERIFY(tap(*app, "billMethod-split"));
        QTRY_VERIFY(find(*app, "billSplitAmount"));
        QVERIFY(tap(*app, "split-method-cash"));
        // A comma is the decimal sign here and one decimal is enough: "500,5" is 500.50, stored
        // below as 50050.
        QVERIFY(type(*app, "billSplitAmount", "500,5"));
        QVERIFY(tap(*app, "billAddPayment"));
        QTRY_VERIFY(find(*app, "splitLine-0"));
        QVERIFY(tap(*app, "split-method-card"));
        // An empty amount takes what remains.
        QVERIFY(tap(*app, "billAddPayment"));
        QTRY_VERIFY(find(*app, "splitLine-1"));
        // The cash part leaves 86000 - 50050 = 35950 for the card, so the two parts cover the
        // total exactly.
        QTRY_COMPARE(payment(*app)->property("splitComplete").toBool(), true);
        shots(*app, "bill-split");
        // Taking the pictures may leave the window at another size; the next steps expect the wide
        // layout again.
        app->window()->resize(1280, 820);

        QVERIFY(tap(*app, "billCloseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(stored(sessionId).value("status").toString(), QString("closed"), 8000);
        QTRY_COMPARE_WITH_TIMEOUT(e2e::currentPage(*app)->objectName(), QString("homeShellPage"), 8000);
        QCOMPARE(toastText(), app->container()->translator()->t("bill.closed"));
        const QJsonArray payments = stored(sessionId).value("payments").toArray();
        QCOMPARE(payments.size(), 2);
        QCOMPARE(payments.at(0).toObject().value("method").toString(), QString("cash"));
        QCOMPARE(payments.at(0).toObject().value("amount").toInteger(), 50050);
        QCOMPARE(payments.at(1).toObject().value("method").toString(), QString("card"));
        QCOMPARE(payments.at(1).toObject().value("amount").toInteger(), 35950);
        QTRY_VERIFY_WITH_TIMEOUT(!sessionOn("tb_1"), 10000);
    }

    // Closed at another terminal: the page shows the closed bill and reopens it with a reason.
    void reopenFromTheBillScreen()
    {
        const QString sessionId = openBill("tb_2", {line("pr_3", 1)});
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openBillPage(*app, "tb_2", "S2"));
        // Closed through the sandbox while the page is open, so the page has to learn of it from
        // outside and not from an action of its own.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/bills/" + sessionId + "/close", {}).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(model(*app)->content(), BillViewModel::Content::Closed, 8000);
        QCOMPARE(model(*app)->statusPill(), BillViewModel::StatusPill::Closed);
        shots(*app, "bill-closed");
        app->window()->resize(1280, 820);
        QVERIFY(tap(*app, "billReopenOpen"));
        QQuickItem *submit = nullptr;
        QTRY_VERIFY((submit = find(*app, "billReopenSubmit")));
        // Without a reason the bill cannot be reopened.
        QVERIFY(!submit->isEnabled());
        // The spaces around the reason are deliberate: the field keeps them, and the request
        // checked at the end must carry the trimmed text.
        QVERIFY(type(*app, "billReopenReason", "  wrong table "));
        QTRY_VERIFY(submit->isEnabled());
        QVERIFY(tap(*app, "billReopenSubmit"));
        QTRY_COMPARE_WITH_TIMEOUT(model(*app)->content(), BillViewModel::Content::Open, 8000);
        QCOMPARE(toastText(), app->container()->translator()->t("bill.reopened"));
        QCOMPARE(stored(sessionId).value("status").toString(), QString("open"));
        const QJsonArray payments = stored(sessionId).value("payments").toArray();
        // Reopening keeps the payment made by the close and adds a second one of the opposite
        // amount that points back to it, so the two sum to zero.
        QCOMPARE(payments.size(), 2);
        QCOMPARE(payments.at(1).toObject().value("amount").toInteger(), -payments.at(0).toObject().value("amount").toInteger());
        QCOMPARE(payments.at(1).toObject().value("reversal_of"), payments.at(0).toObject().value("id"));
        // Read from the sandbox's request log, which shows what the app really sent rather than
        // what the service made of it.
        QCOMPARE(m_host.http().send("GET", "/_sandbox/requests?path=/v1/sessions/" + sessionId + "/reopen")
                     .json.value("items").toArray().at(0).toObject().value("body").toObject().value("reason").toString(),
                 QString("wrong table"));
    }

    // A percent discount on the bill and a comp on one item, each with a chosen reason.
    void discountAndCompWithReasons()
    {
        const QString sessionId = openBill("tb_3", {line("pr_2", 1), line("pr_5", 1)}); // 22000 + 42000
        // The id of the 42000 line, the one comped later.
        const QString compId = stored(sessionId).value("items").toArray().at(1).toObject().value("id").toString();
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openBillPage(*app, "tb_3", "S3"));

        QVERIFY(tap(*app, "billDiscountBill"));
        QQuickItem *submit = nullptr;
        QTRY_VERIFY((submit = anywhere(*app, "adjustSubmit")));
        // One above the highest percentage. A reason is chosen next, so the value is what keeps
        // the button disabled.
        QVERIFY(type(*app, "adjustValue", "101"));
        QVERIFY(tap(*app, "adjustReason-0"));
        QTRY_VERIFY(!submit->isEnabled());
        QQuickItem *value = anywhere(*app, "adjustValue")->property("input").value<QQuickItem *>();
        // The keys go to whatever has focus, so this relies on the value field still having it
        // after the tap on the reason. Two deletions turn "101" into "1", and the "0" typed next
        // makes it 10.
        QTest::keyClick(app->window(), Qt::Key_Backspace);
        QTest::keyClick(app->window(), Qt::Key_Backspace);
        QTRY_COMPARE(value->property("text").toString(), QString("1"));
        QVERIFY(type(*app, "adjustValue", "0"));
        QTRY_VERIFY(submit->isEnabled());
        QVERIFY(tap(*app, "adjustSubmit"));
        // 64000 less 10 percent, 6400, is 57600.
        QTRY_COMPARE_WITH_TIMEOUT(payment(*app)->property("total").toDouble(), 57600.0, 8000);
        QCOMPARE(toastText(), app->container()->translator()->t("bill.discount_done"));

        QVERIFY(tap(*app, "adjust-" + compId));
        QVERIFY(tap(*app, "adjustChooseComp"));
        // Waiting for the reasons first makes the next check meaningful: the comp form is up, and
        // it has no value field.
        QTRY_VERIFY(anywhere(*app, "adjustReason-1"));
        QVERIFY(!anywhere(*app, "adjustValue"));
        QVERIFY(tap(*app, "adjustReason-1"));
        QVERIFY(tap(*app, "adjustSubmit"));
        // The comp takes the line; the percent discount follows its smaller base.
        QTRY_COMPARE_WITH_TIMEOUT(payment(*app)->property("total").toDouble(), 19800.0, 8000);
        QCOMPARE(toastText(), app->container()->translator()->t("bill.comp_done"));
        // Adjustments are stored in the order they were made. The discount keeps its percentage,
        // 10, not the amount it came to, and its reason is the text of the chip, not its index.
        // After the comp the base is 22000, and 22000 - 2200 gives the 19800 above.
        const QJsonArray adjustments = stored(sessionId).value("adjustments").toArray();
        QCOMPARE(adjustments.size(), 2);
        QCOMPARE(adjustments.at(0).toObject().value("reason").toString(), QString("Müdavim"));
        QCOMPARE(adjustments.at(0).toObject().value("value").toInteger(), 10);
        QCOMPARE(adjustments.at(1).toObject().value("kind").toString(), QString("comp"));
        QCOMPARE(adjustments.at(1).toObject().value("reason").toString(), QString("Personel"));
        // A comped item offers no second adjustment.
        QTRY_VERIFY(!find(*app, "adjust-" + compId));
        shots(*app, "bill-adjusted");
    }

    // One of a line of three is cancelled with a chip's reason; a ready item is served from its pill.
    void cancelPartAndServeReady()
    {
        const QString sessionId = openBill("tb_4", {line("pr_4", 3), line("pr_6", 1)});
        // Both ids are taken before anything is cancelled, since the cancellation shifts the
        // positions in the list.
        const QJsonArray items = stored(sessionId).value("items").toArray();
        const QString cancelId = items.at(0).toObject().value("id").toString();
        const QString readyId = items.at(1).toObject().value("id").toString();
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openBillPage(*app, "tb_4", "S4"));

        QVERIFY(tap(*app, "billItem-" + cancelId));
        QQuickItem *confirm = nullptr;
        QTRY_VERIFY((confirm = anywhere(*app, "cancelConfirm")));
        QVERIFY(!confirm->isEnabled());
        // For a line of several, the sheet starts on cancelling one and not the whole line.
        QVERIFY(!anywhere(*app, "cancelAll")->property("selected").toBool());
        QVERIFY(tap(*app, "cancelReason-out_of_stock"));
        QTRY_VERIFY(confirm->isEnabled());
        QVERIFY(e2e::saveShot(*app, QStringLiteral("bill-cancel-sheet")));
        QVERIFY(tap(*app, "cancelConfirm"));
        // Cancelling one of three splits the line: two stay at index 0, the cancelled one becomes
        // a new line at index 1, and the other product moves to index 2.
        QTRY_COMPARE_WITH_TIMEOUT(stored(sessionId).value("items").toArray().size(), 3, 8000);
        const QJsonObject part = stored(sessionId).value("items").toArray().at(1).toObject();
        QCOMPARE(part.value("quantity").toInt(), 1);
        QCOMPARE(part.value("status").toString(), QString("cancelled"));
        // What is stored is the reason's translated text, not the chip's key.
        QCOMPARE(part.value("cancel_reason").toString(), app->container()->translator()->t("bill.reasons.out_of_stock"));
        QCOMPARE(stored(sessionId).value("items").toArray().at(0).toObject().value("quantity").toInt(), 2);
        QTRY_COMPARE(toastText(), app->container()->translator()->t("bill.cancelled"));

        // The item is made ready by the kitchen's own account over HTTP, so the app sees it as a
        // change from elsewhere. The tap on the pill below keeps trying until that change has
        // arrived.
        const QString kitchenToken = sessionOf(demo::kitchen()).value("access_token").toString();
        QCOMPARE(m_host.http().send("POST", "/v1/order-items/prep",
                                    QJsonDocument(QJsonObject{{"item_ids", QJsonArray{readyId}}, {"status", "ready"}}).toJson(),
                                    {{"Authorization", "Bearer " + kitchenToken.toUtf8()}, {"Content-Type", "application/json"}})
                     .status, 200);
        QVERIFY(tap(*app, "billItemPill-" + readyId));
        QTRY_COMPARE_WITH_TIMEOUT(stored(sessionId).value("items").toArray().at(2).toObject().value("prep_status").toString(),
                                  QString("served"), 8000);
        QTRY_COMPARE(toastText(), app->container()->translator()->t("kitchen.marked_served"));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, "billItemPill-" + readyId), 8000);
    }

    // The service charge is waived and restored from its row; neither shows a toast.
    void waiveTheServiceCharge()
    {
        // Qt's JSON objects are values: "bills" is a copy, so it has to be put back into the
        // settings, and the settings back into the state. This comes before the bill is opened and
        // the app started, so both see the 10 percent.
        QJsonObject settings = m_host.server().state().settings();
        QJsonObject bills = settings.value("bills").toObject();
        bills.insert("service_charge_pct", 10);
        settings.insert("bills", bills);
        m_host.server().state().settings() = settings;
        const QString sessionId = openBill("tb_5", {line("pr_2", 1)});
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openBillPage(*app, "tb_5", "S5"));
        // 22000 plus 10 percent, 2200, is 24200; waiving the charge brings it back to 22000.
        QCOMPARE(payment(*app)->property("total").toDouble(), 24200.0);
        QVERIFY(tap(*app, "billServiceRemove"));
        QTRY_COMPARE_WITH_TIMEOUT(payment(*app)->property("total").toDouble(), 22000.0, 8000);
        QVERIFY(stored(sessionId).value("service_charge_waived").toBool());
        QVERIFY(!ToastController::instance()->shown());
        QVERIFY(tap(*app, "billServiceRestore"));
        QTRY_COMPARE_WITH_TIMEOUT(payment(*app)->property("total").toDouble(), 24200.0, 8000);
    }

    // Without the right to close, the panel shows the hint and no close button.
    void waiterSeesNoCloseButton()
    {
        openBill("tb_6", {line("pr_2", 1)});
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openBillPage(*app, "tb_6", "S6"));
        // The hint proves that the payment panel is up, so the missing buttons checked next are
        // withheld and not merely late.
        QVERIFY(find(*app, "billWaiterHint"));
        QVERIFY(!find(*app, "billCloseButton"));
        QVERIFY(!find(*app, "billMethods"));
        // At phone width the page switches to its narrow layout, which must not bring the close
        // button back.
        app->window()->resize(420, 760);
        QTRY_VERIFY(!model(*app)->property("expanded").toBool());
        QVERIFY(!find(*app, "billCloseButton"));
    }

    // The close's reply is lost after the service closed the bill: the page reloads, finds the
    // bill closed and answers as the reply would have (it used to show an error toast over the
    // closed bill, inviting a second payment).
    void lostCloseReplyReloadsTheBill()
    {
        const QString sessionId = openBill("tb_7", {line("pr_2", 1)});
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openBillPage(*app, "tb_7", "S7"));
        // The wildcard stands for the session id. With "after_commit" the service carries out the
        // close and only then drops the reply, so the app cannot tell from the request alone
        // whether it worked. The rule is set before the tap that it is meant to hit.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                                        {{"method", "POST"}, {"path", "/v1/sessions/*/close"}, {"action", "drop"}, {"phase", "after_commit"}})
                     .status, 201);
        QVERIFY(tap(*app, "billCloseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(e2e::currentPage(*app)->objectName(), QString("homeShellPage"), 10000);
        QCOMPARE(toastText(), app->container()->translator()->t("bill.closed"));
        QVERIFY(!ToastController::instance()->isError());
        QCOMPARE(stored(sessionId).value("status").toString(), QString("closed"));
        // One payment and, below, one logged request: the app found out by reloading and did not
        // send the close again.
        QCOMPARE(stored(sessionId).value("payments").toArray().size(), 1);
        QCOMPARE(m_host.http().send("GET", "/_sandbox/requests?path=/v1/sessions/" + sessionId + "/close").json.value("items").toArray().size(), 1);
    }

    // A discount's reply is lost after it was applied: the page reloads, shows it once and
    // says it was applied.
    void lostDiscountReplyReloadsTheBill()
    {
        const QString sessionId = openBill("tb_8", {line("pr_5", 1)});
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openBillPage(*app, "tb_8", "S8"));
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                                        {{"method", "POST"}, {"path", "/v1/sessions/*/discounts"}, {"action", "drop"}, {"phase", "after_commit"}})
                     .status, 201);
        QVERIFY(tap(*app, "billDiscountBill"));
        QVERIFY(tap(*app, "adjustKindAmount"));
        // 20 as an amount is 2000 in hundredths, so 42000 becomes 40000. Had the discount been
        // applied twice, the total would be 38000.
        QVERIFY(type(*app, "adjustValue", "20"));
        QVERIFY(tap(*app, "adjustReason-2"));
        QVERIFY(tap(*app, "adjustSubmit"));
        QTRY_COMPARE_WITH_TIMEOUT(payment(*app)->property("total").toDouble(), 40000.0, 10000);
        // Retried apart from the total, as the toast need not appear at the same moment as the
        // reloaded figures.
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), app->container()->translator()->t("bill.discount_done"), 10000);
        QVERIFY(!ToastController::instance()->isError());
        QCOMPARE(payment(*app)->property("adjustmentChips").toList().size(), 1);
        // The reload's data lands before the page lets the cashier act again.
        QTRY_VERIFY(!payment(*app)->property("busy").toBool());
        QCOMPARE(stored(sessionId).value("adjustments").toArray().size(), 1);
    }
};

// The generated main creates the application object before the test object, so the host member is
// built with an application in place. The class is declared in a .cpp file, hence the .moc include
// after it, which supplies the meta-object code.
QTEST_MAIN(TestE2EBill)
#include "tst_e2e_bill.moc"
