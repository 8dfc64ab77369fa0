#include "api/apiclient.h"
#include "container/holderfamily.h"
#include "e2ehost.h"
#include "glass/glassquality.h"
#include "providers/selectedbranchholder.h"
#include "providers/tablesholder.h"
#include "providers/floorclock.h"
#include "i18n/translator.h"
#include "repositories/tables/tablesrepository.h"
#include "router/approuter.h"
#include "settle.h"
#include "startup/appstartup.h"
#include "store/securestore.h"
#include "theme/theme.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

using namespace pelvo;

namespace {
const QString kDevice = QStringLiteral("e2e-floor-device");
} // namespace

// The floor through the real screens against the in-process sandbox; a second client and the
// sandbox's own controls change the floor behind the app's back.
class TestE2EFloor : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // Signs in over HTTP and starts the app on the stored session, so the test begins on the floor.
    std::unique_ptr<AppStartup> launchAs(const DemoUser &user, const QString &locale = QStringLiteral("en_GB.UTF-8"))
    {
        auto app = m_host.launchSignedIn(user, kDevice, locale);
        if (!app)
            return nullptr;
        const bool onFloor = QTest::qWaitFor([&] { return tiles(*app).size() > 0; }, 20000);
        if (!onFloor)
            qWarning() << "the floor did not show tables";
        return onFloor ? std::move(app) : nullptr;
    }

    static QQuickItem *floor(AppStartup &app) { return e2e::shown(app.window()->contentItem(), QStringLiteral("floorScreen")); }
    static QQuickItem *shown(AppStartup &app, const QString &name)
    {
        QQuickItem *f = floor(app);
        return f ? e2e::shown(f, name) : nullptr;
    }
    static QList<QQuickItem *> tiles(AppStartup &app)
    {
        return e2e::allNamed(floor(app), QStringLiteral("tableTile_"));
    }
    static QQuickItem *tile(AppStartup &app, const QString &tableId)
    {
        for (QQuickItem *t : tiles(app))
            if (t->objectName() == QStringLiteral("tableTile_") + tableId)
                return t;
        return nullptr;
    }
    static int statusOf(AppStartup &app, const QString &tableId)
    {
        QQuickItem *t = tile(app, tableId);
        return t ? t->property("status").toInt() : -1;
    }
    static QQuickItem *tileNamed(AppStartup &app, const QString &name)
    {
        for (QQuickItem *t : tiles(app))
            if (t->property("name").toString() == name)
                return t;
        return nullptr;
    }
    static AppRouter *router(AppStartup &app) { return app.window()->findChild<AppRouter *>(QStringLiteral("appRouter")); }

    int tableRequests(const QString &branch = QStringLiteral("br_1"))
    {
        const QJsonArray items = m_host.http()
                                     .send("GET", QStringLiteral("/_sandbox/requests?path=/v1/branches/") + branch + QStringLiteral("/tables"))
                                     .json.value("items")
                                     .toArray();
        int n = 0;
        for (const auto &v : items)
            if (v.toObject().value("method").toString() == QLatin1String("GET"))
                ++n;
        return n;
    }
    void clearRequests() { QCOMPARE(m_host.http().send("DELETE", QStringLiteral("/_sandbox/requests")).status / 100, 2); }
    QString openBill(const QString &tableId)
    {
        const HttpAnswer a = m_host.http().sendJson("POST", QStringLiteral("/_sandbox/bills"), {{"table_id", tableId}});
        return a.json.value("session").toObject().value("id").toString();
    }

    static void saveShot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }

private slots:
    void init()
    {
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
    }

    // The sandbox opens a bill, and a second client adds a table: the first client's floor shows
    // both within the debounce, without a restart.
    void floorFollowsChangesFromElsewhere()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QCOMPARE(tiles(*app).size(), 27); // br_1's active tables; S12 is inactive
        QVERIFY(shown(*app, QStringLiteral("floor-area-bar")));
        QCOMPARE(statusOf(*app, QStringLiteral("tb_1")), 0);

        QVERIFY(!openBill(QStringLiteral("tb_1")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(*app, QStringLiteral("tb_1")), 1, 5000);

        // The second client: its own session and API client.
        MemorySecureStore store;
        ApiClient api(m_host.server().baseUrl(), &store, QString());
        const HttpAnswer login = m_host.http().sendJson(
            "POST", QStringLiteral("/v1/auth/login"), {{"tenant", demo::tenant()}, {"email", demo::owner().email}, {"password", demo::owner().password}});
        api.setAccessToken(login.json.value("session").toObject().value("access_token").toString());
        TablesRepository tables(&api);
        const auto created = settle(tables.createTable(QStringLiteral("br_1"), QStringLiteral("Terrace"), QStringLiteral("Far 1")));
        QVERIFY2(created.isOk(), qPrintable(created.isErr() ? created.error().toString() : QString()));
        QTRY_VERIFY_WITH_TIMEOUT(tileNamed(*app, QStringLiteral("Far 1")), 5000);
    }

    void attentionPillAppearsPastTheThreshold()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        // The demo floor has one late table already.
        const int before = floor(*app)->findChild<QObject *>(QStringLiteral("floorViewModel"))->property("attentionCount").toInt();
        // A bill opened now, and the floor's clock fifty minutes later.
        QVERIFY(!openBill(QStringLiteral("tb_6")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(*app, QStringLiteral("tb_6")), 1, 5000);
        app->container()->floorClock()->setNowFunction([] { return QDateTime::currentDateTime().addSecs(50 * 60); });
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(*app, QStringLiteral("tb_6")), 2, 5000);
        // Every bill is fifty minutes older now: the demo's younger one turns late too.
        const int late = floor(*app)->findChild<QObject *>(QStringLiteral("floorViewModel"))->property("attentionCount").toInt();
        QVERIFY(late >= before + 1);
        QQuickItem *pill = shown(*app, QStringLiteral("floorAttention"));
        QVERIFY(pill);
        QCOMPARE(pill->property("text").toString(),
                 app->container()->translator()->t(QStringLiteral("floor.attention"), {{"n", late}, {"m", 45}}));
        QVERIFY(tile(*app, QStringLiteral("tb_6"))->property("minutes").toInt() >= 49);
    }

    void addTableDialogCreatesATable()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(e2e::click(shown(*app, QStringLiteral("floorAddTable"))));
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = e2e::shown(app->window()->contentItem(), QStringLiteral("tableNameFieldInput"))));
        QVERIFY(e2e::waitSettled(input));
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        for (const QChar c : QStringLiteral("Window 9"))
            QTest::keyClick(app->window(), c.toLatin1());
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("Window 9"));
        saveShot(*app, QStringLiteral("floor-add-table"));
        QVERIFY(e2e::click(e2e::shown(app->window()->contentItem(), QStringLiteral("addTableSave"))));
        QTRY_VERIFY_WITH_TIMEOUT(tileNamed(*app, QStringLiteral("Window 9")), 5000);
        QTRY_VERIFY(!e2e::shown(app->window()->contentItem(), QStringLiteral("addTableContent")));
    }

    // Without tablesManage no add button; without reports no strip and no figures request.
    void permissionsShapeTheHeader_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<bool>("strip");
        QTest::newRow("owner") << "owner" << true << true;
        QTest::newRow("waiter") << "waiter" << false << false;
    }
    void permissionsShapeTheHeader()
    {
        QFETCH(QString, who);
        QFETCH(bool, canAdd);
        QFETCH(bool, strip);
        auto app = launchAs(who == QLatin1String("owner") ? demo::owner() : demo::waiter());
        QVERIFY(app);
        // The strip's lease is taken with the tables' one, so its request (if any) went first.
        if (strip)
            QTRY_VERIFY_WITH_TIMEOUT(shown(*app, QStringLiteral("floor-stats")), 5000);
        QCOMPARE(shown(*app, QStringLiteral("floorAddTable")) != nullptr, canAdd);
        QCOMPARE(shown(*app, QStringLiteral("floor-stats")) != nullptr, strip);
        const QJsonArray daily = m_host.http().send("GET", QStringLiteral("/_sandbox/requests?path=/v1/reports/daily")).json.value("items").toArray();
        QCOMPARE(!daily.isEmpty(), strip);
    }

    // A chip of the area bar scrolls the page to its area's heading.
    void areaBarJumpsToTheArea()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QQuickItem *page = shown(*app, QStringLiteral("pageFlickable"));
        QVERIFY(page);
        QCOMPARE(page->property("contentY").toReal(), 0.0);
        QVERIFY(e2e::click(shown(*app, QStringLiteral("jumpChip_2"))));
        QTRY_VERIFY_WITH_TIMEOUT(page->property("contentY").toReal() > 200, 5000);
        // The terrace's first table is in view now.
        QQuickItem *t1 = tile(*app, QStringLiteral("tb_23"));
        QTRY_VERIFY(t1->isVisible());
        const QPointF top = t1->mapToItem(page, QPointF(0, 0));
        QVERIFY2(top.y() >= 0 && top.y() < page->height(), qPrintable(QString::number(top.y())));
    }

    // The area bar highlights the area being read as the page scrolls, also once a filter has
    // rebuilt the areas' headings.
    void areaBarFollowsTheScroll()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        // Short enough that every area's heading can reach the top.
        app->window()->resize(1280, 560);
        QQuickItem *page = shown(*app, QStringLiteral("pageFlickable"));
        QVERIFY(page);
        QQuickItem *content = page->property("contentItem").value<QQuickItem *>();
        QQuickItem *bar = shown(*app, QStringLiteral("floor-area-bar"));
        QVERIFY(bar);
        auto chipSelected = [&](int i) {
            QQuickItem *chip = e2e::shown(bar, QStringLiteral("jumpChip_%1").arg(i));
            return chip && chip->property("selected").toBool();
        };
        // Scrolls so the n-th heading sits just under the bar.
        auto scrollToHeading = [&](int n) {
            QList<QQuickItem *> headings = e2e::allNamed(shown(*app, QStringLiteral("floorGrid")), QStringLiteral("areaHeading"));
            std::sort(headings.begin(), headings.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
            if (headings.size() <= n)
                return false;
            const qreal y = headings.at(n)->mapToItem(content, QPointF(0, 0)).y() - bar->height();
            page->setProperty("contentY", std::max<qreal>(0, y));
            return true;
        };
        QTRY_VERIFY(chipSelected(0));
        QVERIFY(e2e::waitSettled(tile(*app, QStringLiteral("tb_1"))));
        QVERIFY(scrollToHeading(1));
        QTRY_VERIFY2(chipSelected(1), qPrintable(QStringLiteral("y %1 of %2").arg(page->property("contentY").toReal()).arg(page->property("contentHeight").toReal() - page->height())));
        page->setProperty("contentY", 0);
        QTRY_VERIFY(chipSelected(0));

        // Free tables only: the headings are laid out again, higher up.
        QVERIFY(e2e::click(e2e::shown(shown(*app, QStringLiteral("floorFilter")), QStringLiteral("segment_2"))));
        QTRY_VERIFY(scrollToHeading(1) && chipSelected(1) && !chipSelected(0));
        page->setProperty("contentY", 0);
        QTRY_VERIFY(chipSelected(0));
    }

    // Following the scroll makes no script objects: on a large floor each collection of the script
    // heap holds the GUI thread for 10 ms and more, which a scroll frame cannot spare.
    void scrollingMakesNoScriptGarbage()
    {
        // The engine announces each collection on this category, when it is on as the engine is made.
        static int collections = 0;
        static QtMessageHandler previous = nullptr;
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.gc.allocatorStats.debug=true"));
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (qstrcmp(context.category, "qt.qml.gc.allocatorStats") != 0)
                previous(type, context, message);
            else if (message.contains(QLatin1String("== GC ==")))
                ++collections;
        });
        auto restore = qScopeGuard([] {
            qInstallMessageHandler(previous);
            QLoggingCategory::setFilterRules(QString());
        });

        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 560);
        QQuickItem *page = shown(*app, QStringLiteral("pageFlickable"));
        QVERIFY(page);
        QVERIFY(shown(*app, QStringLiteral("floor-area-bar")));
        QVERIFY(e2e::waitSettled(tile(*app, QStringLiteral("tb_1"))));
        const qreal end = page->property("contentHeight").toReal() - page->height();
        QVERIFY(end > 200);
        QQmlEngine *engine = qmlEngine(page);
        QVERIFY(engine);
        collections = 0;
        engine->collectGarbage();
        QCOMPARE(collections, 1);  // the announcement is heard

        // Down and up the page a few times, in the steps a wheel takes.
        collections = 0;
        qreal y = 0;
        for (int step = 0, direction = 1; step < 3000; ++step) {
            y += 40 * direction;
            if (y >= end || y <= 0) {
                y = std::clamp<qreal>(y, 0, end);
                direction = -direction;
            }
            page->setProperty("contentY", y);
        }
        QCOMPARE(collections, 0);
    }

    // The pinned bar makes its blur the first time it shows over the content and keeps it while it
    // fades at the top: making it again at every scroll away from the top cost a frame each way.
    void headerBlurIsMadeOnceAndKept()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        // Held at full glass: the governor of a slow test machine could otherwise turn the blur off.
        GlassQualityHolder::of(app->container())->setDisplaySection({{QStringLiteral("glass_quality"), QStringLiteral("full")}});
        app->window()->resize(1280, 560);
        QQuickItem *page = shown(*app, QStringLiteral("pageFlickable"));
        QVERIFY(page);
        QVERIFY(e2e::waitSettled(tile(*app, QStringLiteral("tb_1"))));
        QQuickItem *background = floor(*app)->findChild<QQuickItem *>(QStringLiteral("headerBackground"));
        QVERIFY(background);
        auto blur = [&]() -> QQuickItem * {
            auto *loader = background->findChild<QQuickItem *>(QStringLiteral("barBlur"));
            return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
        };
        QVERIFY2(!blur(), "a bar that never showed has no blur");
        page->setProperty("contentY", 200);
        QTRY_VERIFY(blur() && blur()->isVisible());
        QQuickItem *const made = blur();
        page->setProperty("contentY", 0);
        QTRY_VERIFY(!background->isVisible());
        QCOMPARE(blur(), made);
        page->setProperty("contentY", 200);
        QTRY_VERIFY(background->isVisible() && blur() && blur()->isVisible());
        QCOMPARE(blur(), made);
    }

    // A free table opens its order page, a busy one its bill.
    void tappingATileOpensItsPage()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(!openBill(QStringLiteral("tb_3")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(*app, QStringLiteral("tb_3")), 1, 5000);
        QVERIFY(e2e::click(tile(*app, QStringLiteral("tb_3"))));
        QTRY_COMPARE(router(*app)->currentRoute(), QStringLiteral("BillRoute"));
        QVERIFY(router(*app)->pop());
        QTRY_COMPARE(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"));
        QVERIFY(e2e::click(tile(*app, QStringLiteral("tb_4"))));
        QTRY_COMPARE(router(*app)->currentRoute(), QStringLiteral("OrderRoute"));
    }

    // The sandbox drops the socket: once the client is back, the list loads exactly once.
    void reconnectReloadsTheListOnce()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.http().send("GET", "/_sandbox/realtime/sockets").json.value("items").toArray().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(e2e::networkIdle(*app), 10000); // the first load and what its events bring
        clearRequests();
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/realtime/close", {{"code", 1012}}).status / 100, 2);
        QTRY_COMPARE_WITH_TIMEOUT(tableRequests(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(e2e::networkIdle(*app), 10000); // no second reload on its way or due
        QCOMPARE(tableRequests(), 1);
    }

    // Tab walks every table, tiles out of view included, and the page keeps the focused one in sight.
    void tabWalksEveryTableInSight()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QQuickItem *flick = e2e::shown(shown(*app, QStringLiteral("floorScreen")), QStringLiteral("pageFlickable"));
        QVERIFY(flick);
        auto focusedTile = [&]() -> QQuickItem * {
            QQuickItem *f = app->window()->activeFocusItem();
            return f && f->objectName().startsWith(QLatin1String("tableTile_")) ? f : nullptr;
        };
        QTRY_VERIFY(focusedTile());
        QSet<QString> reached;
        for (int i = 0; i < 80 && reached.size() < 27; ++i) {
            if (QQuickItem *tile = focusedTile()) {
                reached.insert(tile->objectName());
                const QRectF r = tile->mapRectToItem(flick, QRectF(0, 0, tile->width(), tile->height()));
                QVERIFY2(r.top() >= 0 && r.bottom() <= flick->height(), qPrintable(tile->objectName()));
            }
            QTest::keyClick(app->window(), Qt::Key_Tab);
        }
        QCOMPARE(reached.size(), 27);
    }

    // F5 refreshes quietly: one request, the tiles stay.
    void keyboardRefresh()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        clearRequests();
        QTest::keyClick(app->window(), Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(tableRequests(), 1, 5000);
        QTest::keyClick(app->window(), Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(tableRequests(), 2, 5000);
        QCOMPARE(tiles(*app).size(), 27);
    }

    // The picker moves the floor to another branch; the old branch's holder goes.
    void branchPickerSwitchesTheFloor()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        auto &family = app->container()->tablesHolders()->family();
        QCOMPARE(family.users(QStringLiteral("br_1")), 1);
        QVERIFY(e2e::click(e2e::shown(app->window()->contentItem(), QStringLiteral("branchPicker"))));
        QQuickItem *second = nullptr;
        QTRY_VERIFY((second = e2e::shown(app->window()->contentItem(), QStringLiteral("option_1"))));
        QVERIFY(e2e::click(second));
        QTRY_VERIFY_WITH_TIMEOUT(tile(*app, QStringLiteral("tb_29")), 5000);
        QVERIFY(!tile(*app, QStringLiteral("tb_1")));
        QCOMPARE(family.users(QStringLiteral("br_1")), 0);
        QCOMPARE(app->container()->selectedBranch()->branchIdText(), QStringLiteral("br_2"));
    }

    // Two notches of the wheel upward at the top of the page refresh once; one does not.
    void wheelAtTheTopRefreshes()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QQuickItem *t = tile(*app, QStringLiteral("tb_1"));
        QVERIFY(e2e::waitSettled(t));
        clearRequests();
        const QPointF at = t->mapToScene(QPointF(t->width() / 2, t->height() / 2));
        auto notch = [&] {
            QWheelEvent wheel(at, app->window()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(app->window(), &wheel);
        };
        notch();
        QTRY_VERIFY(e2e::networkIdle(*app)); // nothing may come of one notch
        QCOMPARE(tableRequests(), 0);
        notch();
        QTRY_COMPARE_WITH_TIMEOUT(tableRequests(), 1, 5000);
    }

    // The service refuses an empty name: the message shows and the dialog stays with its input.
    void addTableRefusalKeepsTheDialog()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(e2e::click(shown(*app, QStringLiteral("floorAddTable"))));
        QQuickItem *save = nullptr;
        QTRY_VERIFY((save = e2e::shown(app->window()->contentItem(), QStringLiteral("addTableSave"))));
        clearRequests();
        QVERIFY(e2e::click(save));
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.http().send("GET", QStringLiteral("/_sandbox/requests?path=/v1/branches/br_1/tables"))
                                      .json.value("items").toArray().isEmpty(), 5000);
        QTRY_VERIFY(save->isEnabled());
        QVERIFY(e2e::shown(app->window()->contentItem(), QStringLiteral("addTableContent")));
        QCOMPARE(tiles(*app).size(), 27);
    }

    // An area's heading starts where the page reads from, whatever letters its name is in.
    void areaHeadingsStartWhereThePageReads_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("alignment");
        QTest::newRow("tr") << "tr_TR.UTF-8" << int(Qt::AlignLeft);
        QTest::newRow("ar") << "ar_SA.UTF-8" << int(Qt::AlignRight);
    }
    void areaHeadingsStartWhereThePageReads()
    {
        QFETCH(QString, locale);
        QFETCH(int, alignment);
        auto app = launchAs(demo::owner(), locale);
        QVERIFY(app);
        QQuickItem *heading = nullptr;
        QTRY_VERIFY((heading = shown(*app, QStringLiteral("areaHeading"))));
        QCOMPARE(heading->property("text").toString(), QStringLiteral("Salon"));
        QCOMPARE(heading->property("effectiveHorizontalAlignment").toInt(), alignment);
    }

    // The filter, the attention pill and the area chips are narrower than the page: they sit at the
    // edge the page reads from, the right one in Arabic.
    void headerRowsStartWhereThePageReads_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("fromRight");
        QTest::newRow("tr") << "tr_TR.UTF-8" << false;
        QTest::newRow("ar") << "ar_SA.UTF-8" << true;
    }
    void headerRowsStartWhereThePageReads()
    {
        QFETCH(QString, locale);
        QFETCH(bool, fromRight);
        auto app = launchAs(demo::owner(), locale);
        QVERIFY(app);
        QQuickItem *body = nullptr;
        QTRY_VERIFY((body = shown(*app, QStringLiteral("floorBody"))));
        QTRY_VERIFY(shown(*app, QStringLiteral("jumpChip_0")));
        const QRectF page = body->mapRectToScene(body->boundingRect());
        for (const char *name : {"floorFilter", "floorAttention", "jumpChip_0"}) {
            QQuickItem *item = nullptr;
            QTRY_VERIFY2((item = shown(*app, QString::fromLatin1(name))), name);
            const QRectF r = item->mapRectToScene(item->boundingRect());
            QVERIFY2(r.width() < page.width() / 2, name);
            const qreal fromStart = fromRight ? page.right() - r.right() : r.left() - page.left();
            QVERIFY2(fromStart >= 0 && fromStart <= 16, qPrintable(QStringLiteral("%1 is %2 px from the start").arg(QLatin1String(name)).arg(fromStart)));
        }
    }

    // Pictures for a look by eye (PELVO_SCREENSHOT_DIR): three widths, both themes, two languages.
    void shots_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("tr") << "tr_TR.UTF-8";
        QTest::newRow("ar") << "ar_SA.UTF-8";
    }
    void shots()
    {
        QFETCH(QString, locale);
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("no PELVO_SCREENSHOT_DIR");
        openBill(QStringLiteral("tb_5"));
        auto app = launchAs(demo::owner(), locale);
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(shown(*app, QStringLiteral("floor-stats")), 5000);
        e2e::Shots shots(*app, QStringLiteral("floor"));
        QVERIFY2(shots.takeAll({1280, 820, 420}, {QString::fromLatin1(QTest::currentDataTag())}), qPrintable(shots.error()));
    }
};

QTEST_MAIN(TestE2EFloor)
#include "tst_e2e_floor.moc"
