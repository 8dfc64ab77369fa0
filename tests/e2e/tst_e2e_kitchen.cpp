#include "container/appcontainer.h"
#include "e2ehost.h"
#include "feedback/toastcontroller.h"
#include "i18n/translator.h"
#include "keepawake/keepawakeservice.h"
#include "kitchenboard.h"
#include "kitchenservices.h"
#include "kitchenticketsholder.h"
#include "realtime/realtimeservice.h"
#include "router/approuter.h"
#include "theme/theme.h"

#include <QDir>
#include <algorithm>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace pelvo;

namespace {

// The desktop's screen saver, counting what it is asked.
struct FakeBus final : ScreenSaverBus {
    struct Log {
        int inhibits = 0;
        int uninhibits = 0;
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();
    void inhibit(const QString &, const QString &, std::function<void(std::optional<quint32>)> done) override
    {
        ++log->inhibits;
        done(quint32(7));
    }
    void uninhibit(quint32, std::function<void()> done) override
    {
        ++log->uninhibits;
        done();
    }
};

} // namespace

// The kitchen display of one terminal against the sandbox, with the sandbox's controls and a
// second terminal's API calls as the rest of the restaurant.
class TestE2EKitchen : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    QJsonObject sessionOf(const QString &email)
    {
        return m_host.http()
            .sendJson("POST", "/v1/auth/login", {{"tenant", "demo"}, {"email", email}, {"password", demo::owner().password}})
            .json.value("session")
            .toObject();
    }
    // The program signed in as `email` through a stored session, on its shell.
    std::unique_ptr<AppStartup> launchAs(const QString &email, const QString &locale = QString())
    {
        const QJsonObject session = sessionOf(email);
        if (session.isEmpty())
            return nullptr;
        E2EHost::Launch options;
        options.secrets.insert(QString::fromLatin1(SecureStore::kRefreshToken), session.value("refresh_token").toString());
        options.secrets.insert(QString::fromLatin1(SecureStore::kTenantSlug), QStringLiteral("demo"));
        if (!locale.isEmpty())
            options.deviceLocale = locale;
        auto app = m_host.launch(options);
        if (!app)
            return nullptr;
        const bool up = QTest::qWaitFor([&] { return find(*app, "homeShellPage") != nullptr; }, 15000);
        return up ? std::move(app) : nullptr;
    }
    static QQuickItem *find(const AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    static KitchenBoard *boardOf(const AppStartup &app)
    {
        QQuickItem *screen = find(app, QStringLiteral("kitchenScreen"));
        return screen ? screen->findChild<KitchenBoard *>(QStringLiteral("kitchenBoard")) : nullptr;
    }
    HttpAnswer asKitchen(const QByteArray &method, const QString &path, const QJsonObject &body)
    {
        const QString token = sessionOf(demo::kitchen().email).value("access_token").toString();
        return m_host.http().send(method, path, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                  {{"Authorization", "Bearer " + token.toUtf8()}});
    }
    QJsonArray prepRequests()
    {
        return m_host.http().send("GET", "/_sandbox/requests?path=/v1/order-items/prep").json.value("items").toArray();
    }
    qsizetype boardLoads()
    {
        return m_host.http().send("GET", "/_sandbox/requests?path=/v1/branches/br_1/kitchen").json.value("items").toArray().size();
    }
    QStringList prepSteps()
    {
        QStringList steps;
        for (const auto &v : prepRequests())
            steps << v.toObject().value("body").toObject().value("status").toString();
        return steps;
    }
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
        ToastController::instance()->dismiss();
    }

    void ordersReachTheBoardAndItemsMoveOn()
    {
        auto app = launchAs(demo::kitchen().email);
        QVERIFY(app);
        auto *bus = new FakeBus;
        const auto keepAwake = bus->log;
        app->container()->addService(new KeepAwakeService(std::unique_ptr<ScreenSaverBus>(bus)));
        QSignalSpy chimes(KitchenServices::of(app->container()), &KitchenServices::chimed);

        // A kitchen-only account starts on the board; the seed's menemen is on it.
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, "kitchenItem_it_72"), 10000);
        KitchenBoard *board = boardOf(*app);
        QVERIFY(board);
        QTRY_VERIFY(board->holder()->subscription() && app->container()->realtimeService()->status() == RealtimeStatus::connected);

        // The waiter's order arrives within the debounce and chimes.
        const HttpAnswer opened = m_host.http().sendJson("POST", "/_sandbox/bills",
            {{"table_id", "tb_1"}, {"waiter_id", "us_3"}, {"items", QJsonArray{QJsonObject{{"product_id", "pr_5"}, {"quantity", 2}}}}});
        QCOMPARE(opened.status, 201);
        const QString itemId = opened.json.value("session").toObject().value("items").toArray().first().toObject().value("id").toString();
        QElapsedTimer waited;
        waited.start();
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, "kitchenItem_" + itemId), 3000);
        QVERIFY2(waited.elapsed() < 2000, qPrintable(QString::number(waited.elapsed())));
        QTRY_COMPARE(chimes.size(), 1);
        // The chime is a sound, made when the first one is due.
        QObject *chime = KitchenServices::of(app->container())->findChild<QObject *>(QStringLiteral("kitchenChime"));
        QVERIFY(chime);
        QCOMPARE(chime->property("source").toUrl(), QUrl(QStringLiteral("qrc:/assets/sounds/kitchen_chime.wav")));
        QCOMPARE(board->ticketCount(), 2);
        shots(*app, QStringLiteral("kitchen-board"));

        // A tap starts the item; the board shows it before the service answers.
        const qsizetype loads = boardLoads();
        QVERIFY(e2e::click(find(*app, "kitchenItem_" + itemId)));
        QTRY_COMPARE(find(*app, "kitchenItem_" + itemId)->property("label").toString(), QStringLiteral("2× Izgara Köfte, Preparing"));
        QTRY_COMPARE(prepRequests().size(), 1);
        QCOMPARE(prepRequests().first().toObject().value("body").toObject(),
                 (QJsonObject{{"item_ids", QJsonArray{itemId}}, {"status", "preparing"}}));

        // A refused step is put back, with its toast.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                     {{"path", "/v1/order-items/prep"}, {"action", "error"}, {"status", 422}, {"code", "invalid_status"}}).status, 201);
        // The step's own event reloads the board once.
        QTRY_COMPARE(boardLoads(), loads + 1);
        QVERIFY(e2e::click(find(*app, "kitchenItem_" + itemId)));
        QTRY_VERIFY(ToastController::instance()->shown() && ToastController::instance()->isError());
        QTRY_COMPARE(find(*app, "kitchenItem_" + itemId)->property("label").toString(), QStringLiteral("2× Izgara Köfte, Preparing"));
        QCOMPARE(chimes.size(), 1); // the reloads after a prep change never chime

        // Keep-awake follows the section shown.
        QVERIFY(e2e::click(find(*app, "navItem_ProfileRoute")));
        QCOMPARE(keepAwake->uninhibits, 0);
        QVERIFY(e2e::click(find(*app, "navItem_KitchenRoute")));
        QTRY_COMPARE(keepAwake->inhibits, 1);
        QVERIFY(e2e::click(find(*app, "navItem_ProfileRoute")));
        QTRY_COMPARE(keepAwake->uninhibits, 1);
    }

    void stationFilterAndTheTicketFooter()
    {
        auto app = launchAs(demo::kitchen().email);
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, "kitchenItem_it_72"), 10000);
        // Köfte for the kitchen, tea for the bar; the köfte is then cancelled.
        const HttpAnswer opened = m_host.http().sendJson("POST", "/_sandbox/bills",
            {{"table_id", "tb_1"}, {"waiter_id", "us_3"},
             {"items", QJsonArray{QJsonObject{{"product_id", "pr_5"}, {"quantity", 1}}, QJsonObject{{"product_id", "pr_15"}, {"quantity", 2}}}}});
        const QJsonArray items = opened.json.value("session").toObject().value("items").toArray();
        const QString food = items[0].toObject().value("id").toString();
        const QString tea = items[1].toObject().value("id").toString();
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/order-items/" + food + "/cancel", {{"reason", "guest left"}}).status, 200);
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, "kitchenItem_" + tea), 3000);
        QTRY_VERIFY(find(*app, "kitchenItem_" + food) && e2e::shown(find(*app, "kitchenItem_" + food), "itemDismiss"));
        QVERIFY(e2e::shown(find(*app, "kitchenItem_" + tea), "itemBarTag"));

        // The bar alone: no bar tags, and the kitchen's tickets are gone.
        QVERIFY(e2e::click(e2e::shown(find(*app, "kitchenStationFilter"), "segment_2")));
        QTRY_VERIFY(!find(*app, "kitchenItem_it_72"));
        QTRY_VERIFY(find(*app, "kitchenItem_" + tea));
        QVERIFY(!e2e::shown(find(*app, "kitchenItem_" + tea), "itemBarTag"));
        const QJsonArray boards = m_host.http().send("GET", "/_sandbox/requests?path=/v1/branches/br_1/kitchen").json.value("items").toArray();
        QCOMPARE(boards.last().toObject().value("query").toObject(), (QJsonObject{{"station", "bar"}}));

        // Back to all stations; the cancelled köfte is dismissed.
        QVERIFY(e2e::click(e2e::shown(find(*app, "kitchenStationFilter"), "segment_0")));
        QTRY_VERIFY(find(*app, "kitchenItem_" + food));
        QVERIFY(e2e::click(e2e::shown(find(*app, "kitchenItem_" + food), "itemDismiss")));
        QTRY_VERIFY(!find(*app, "kitchenItem_" + food));

        // All ready, then served: the ticket leaves the board.
        const QString orderId = opened.json.value("order_id").toString();
        QQuickItem *card = find(*app, "kitchenTicket_" + orderId);
        QVERIFY(card);
        QVERIFY(e2e::click(e2e::shown(card, "ticketAllReady")));
        QTRY_VERIFY(e2e::shown(find(*app, "kitchenTicket_" + orderId), "ticketServed"));
        QVERIFY(e2e::click(e2e::shown(find(*app, "kitchenTicket_" + orderId), "ticketServed")));
        QTRY_VERIFY(!find(*app, "kitchenTicket_" + orderId));
        // The service saw the steps in order.
        QTRY_COMPARE(prepSteps(), (QStringList{"served", "ready", "served"}));
    }

    // A long board makes and draws only the cards near the view; a card far below is made and drawn
    // when scrolled to, or when Tab reaches its ticket.
    // The first column is where the page reads from: the tickets fill the board from the right in
    // Arabic.
    void columnsStartWhereThePageReads_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("fromRight");
        QTest::newRow("tr") << "tr_TR.UTF-8" << false;
        QTest::newRow("ar") << "ar_SA.UTF-8" << true;
    }
    void columnsStartWhereThePageReads()
    {
        QFETCH(QString, locale);
        QFETCH(bool, fromRight);
        auto app = launchAs(demo::kitchen().email, locale);
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, "kitchenItem_it_72"), 10000);
        KitchenBoard *board = boardOf(*app);
        QVERIFY(board);
        QVERIFY(board->ticketCount() >= 1);
        // Fewer tickets than columns: only the columns on the reading side hold cards.
        QQuickItem *grid = find(*app, "kitchenGrid");
        QVERIFY(grid);
        QVERIFY(board->columnsFor(grid->width()) > board->ticketCount());
        const QRectF area = grid->mapRectToScene(grid->boundingRect());
        QTRY_VERIFY(!e2e::allNamed(grid, QStringLiteral("kitchenTicket_")).isEmpty());
        qreal nearest = 1e9;
        for (QQuickItem *card : e2e::allNamed(grid, QStringLiteral("kitchenTicket_"))) {
            const QRectF r = card->mapRectToScene(card->boundingRect());
            nearest = std::min(nearest, fromRight ? area.right() - r.right() : r.left() - area.left());
        }
        QVERIFY2(qAbs(nearest) < 1, qPrintable(QString::number(nearest)));
        // An item under way (the seed's Menemen is being prepared) offers its undo, whose arrow
        // turns back against the way the page reads.
        QQuickItem *undo = find(*app, "kitchenItem_it_72")->findChild<QQuickItem *>(QStringLiteral("itemUndo"));
        QVERIFY(undo);
        QCOMPARE(undo->property("icon").toString(), fromRight ? QStringLiteral("redo") : QStringLiteral("undo"));
    }

    void cardsOutOfSightAreNotMade()
    {
        auto app = launchAs(demo::kitchen().email);
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, "kitchenItem_it_72"), 10000);
        KitchenBoard *board = boardOf(*app);
        const int seeded = board->ticketCount();
        for (int i = 0; i < 48; ++i) {
            const HttpAnswer opened = m_host.http().sendJson("POST", "/_sandbox/bills",
                {{"table_id", QStringLiteral("tb_%1").arg(1 + i % 6)}, {"waiter_id", "us_3"},
                 {"items", QJsonArray{QJsonObject{{"product_id", "pr_5"}, {"quantity", 1}}, QJsonObject{{"product_id", "pr_1"}, {"quantity", 1}}}}});
            QCOMPARE(opened.status / 100, 2); // a table's later orders join its open bill
        }
        QTRY_COMPARE_WITH_TIMEOUT(board->ticketCount(), seeded + 48, 10000);
        QQuickItem *screen = find(*app, "kitchenScreen");
        QQuickItem *flick = e2e::shown(screen, "pageFlickable");
        QVERIFY(flick);
        QList<QQuickItem *> ticketSlots;
        for (QQuickItem *item : find(*app, "kitchenGrid")->childItems())
            if (item->objectName().startsWith(QLatin1String("kitchenSlot_")))
                ticketSlots << item;
        QCOMPARE(ticketSlots.size(), seeded + 48);
        auto cardOf = [](QQuickItem *slot) {
            const QList<QQuickItem *> cards = e2e::allNamed(slot, "kitchenTicket_");
            return cards.isEmpty() ? nullptr : cards.first();
        };
        // The grid's top in the view's content, to tell which ticketSlots lie in sight.
        const qreal origin = find(*app, "kitchenGrid")->mapToItem(flick->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        auto inSight = [&](QQuickItem *slot) {
            const qreal top = flick->property("contentY").toReal() - origin, bottom = top + flick->height();
            return slot->y() + slot->height() > top && slot->y() < bottom;
        };
        auto inSightAreDrawn = [&] {
            return std::all_of(ticketSlots.begin(), ticketSlots.end(),
                               [&](QQuickItem *slot) { return !inSight(slot) || (cardOf(slot) && slot->opacity() == 1.0); });
        };
        // The lowest slot, well below the view.
        QQuickItem *far = nullptr;
        QTRY_VERIFY([&] {
            far = *std::max_element(ticketSlots.begin(), ticketSlots.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
            return far->y() > 1.6 * flick->height();
        }());
        QTRY_VERIFY(inSightAreDrawn());
        QVERIFY(!cardOf(far));
        QCOMPARE(far->opacity(), 0.0);
        const qsizetype madeAtTop = std::count_if(ticketSlots.begin(), ticketSlots.end(), [&](QQuickItem *slot) { return cardOf(slot); });
        QVERIFY2(madeAtTop <= ticketSlots.size() / 2, qPrintable(QString::number(madeAtTop)));

        // Scrolled to the end, the far card is made and drawn; the first ones keep their cards but
        // are not drawn.
        // The page takes the grid's new height at its next layout pass, so the end is sought
        // until the far slot lies in it.
        auto scrollToEnd = [&] {
            flick->setProperty("contentY", std::max<qreal>(0, flick->property("contentHeight").toReal() - flick->height()));
            return inSight(far);
        };
        QTRY_VERIFY(scrollToEnd());
        QTRY_VERIFY(cardOf(far) && far->opacity() == 1.0);
        QTRY_VERIFY(inSightAreDrawn());
        QCOMPARE(ticketSlots.first()->opacity(), 0.0);
        QVERIFY(cardOf(ticketSlots.first()));

        // A ticket the view jumped over has no card yet; Tab onto it makes the card and goes on into it.
        const auto skipped = std::find_if(ticketSlots.begin(), ticketSlots.end(), [&](QQuickItem *slot) { return !cardOf(slot); });
        QVERIFY(skipped != ticketSlots.end());
        QQuickItem *before = (*skipped)->nextItemInFocusChain(false);
        QVERIFY(before);
        before->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(app->window(), Qt::Key_Tab);
        QTRY_VERIFY(cardOf(*skipped));
        QQuickItem *focused = app->window()->activeFocusItem();
        QVERIFY2(focused && cardOf(*skipped)->isAncestorOf(focused), focused ? qPrintable(focused->objectName()) : "none");
        // The page follows the focus: the card is in sight, and drawn.
        QTRY_VERIFY(inSight(*skipped) && (*skipped)->opacity() == 1.0);
        // Shift+Tab onto one from the control after it goes on into its card's last control.
        const auto skippedBack = std::find_if(ticketSlots.begin(), ticketSlots.end(), [&](QQuickItem *slot) { return !cardOf(slot); });
        QVERIFY(skippedBack != ticketSlots.end());
        QQuickItem *after = (*skippedBack)->nextItemInFocusChain(true);
        QVERIFY(after);
        after->forceActiveFocus(Qt::BacktabFocusReason);
        QTest::qWait(0); // a slot taking the focus hands it on to its card a turn later
        QTest::keyClick(app->window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(cardOf(*skippedBack));
        QTRY_VERIFY((focused = app->window()->activeFocusItem()) && cardOf(*skippedBack)->isAncestorOf(focused));
        QVERIFY2(!cardOf(*skippedBack)->isAncestorOf(focused->nextItemInFocusChain(true)), qPrintable(focused->objectName()));
        // Scrolled to the middle, between cards made and slots still waiting for theirs.
        flick->setProperty("contentY", flick->property("contentHeight").toReal() / 2);
        QTRY_VERIFY(inSightAreDrawn());
        shots(*app, QStringLiteral("kitchen-long-board"));
    }

    void aFailedBoardOffersRetry()
    {
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                     {{"method", "GET"}, {"path", "/v1/branches/br_1/kitchen"}, {"action", "error"}, {"status", 500},
                      {"code", "internal_error"}, {"count", 1000}}).status, 201);
        auto app = launchAs(demo::kitchen().email);
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, "kitchenError"), 10000);
        QCOMPARE(boardOf(*app)->errorMessage(), app->container()->translator()->t(QStringLiteral("errors.internal_error")));
        shots(*app, QStringLiteral("kitchen-error"));
        QCOMPARE(m_host.http().send("DELETE", "/_sandbox/faults").status / 100, 2);
        QVERIFY(e2e::click(e2e::shown(find(*app, "kitchenError"), "stateAction")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, "kitchenItem_it_72"), 5000);
        QVERIFY(!find(*app, "kitchenError"));
    }

    void floorStaffGetTheReadyToast()
    {
        auto app = launchAs(demo::waiter().email);
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(app->container()->realtimeService()->status() == RealtimeStatus::connected, 10000);
        QVERIFY(!boardOf(*app)); // a waiter has no kitchen section

        // The kitchen terminal marks the menemen ready.
        QCOMPARE(asKitchen("POST", "/v1/order-items/prep", {{"item_ids", QJsonArray{"it_72"}}, {"status", "ready"}}).status, 200);
        QTRY_VERIFY_WITH_TIMEOUT(ToastController::instance()->shown(), 5000);
        QVERIFY(!ToastController::instance()->isError());
        QCOMPARE(ToastController::instance()->message(), QStringLiteral("Ready: 1× Menemen · S2"));
    }
};

QTEST_MAIN(TestE2EKitchen)
#include "tst_e2e_kitchen.moc"
