#include "e2ehost.h"
#include "navigation/navigator.h"
#include "orderviewmodel.h"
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
using namespace Qt::StringLiterals;

namespace {
const QString kDevice = QStringLiteral("e2e-order-device");
} // namespace

// Taking an order through the real order page against the in-process sandbox.
class TestE2EOrder : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    std::unique_ptr<AppStartup> launchAs(const DemoUser &user, const QString &locale = QStringLiteral("en_GB.UTF-8"))
    {
        auto app = m_host.launchSignedIn(user, kDevice, locale);
        if (!app)
            return nullptr;
        // Signed in: the shell is the page and the order route may open.
        if (!QTest::qWaitFor([&] {
                QQuickItem *page = e2e::currentPage(*app);
                return page && page->objectName() == u"homeShellPage" && app->container()->navigator()->canOpen(QStringLiteral("OrderRoute"));
            }, 20000))
            return nullptr;
        return app;
    }
    // The page a tapped table opens.
    static bool openOrder(AppStartup &app, const QString &tableId, const QString &tableName)
    {
        if (!app.container()->navigator()->push(QStringLiteral("OrderRoute"),
                                         {{"tableId", tableId}, {"tableName", tableName}, {"branchId", "br_1"}}))
            return false;
        return QTest::qWaitFor([&] { return cards(app).size() > 0; }, 10000);
    }
    static QQuickItem *screen(AppStartup &app) { return e2e::shown(app.window()->contentItem(), QStringLiteral("orderScreen")); }
    static QQuickItem *shown(AppStartup &app, const QString &name)
    {
        QQuickItem *s = screen(app);
        return s ? e2e::shown(s, name) : nullptr;
    }
    static QQuickItem *anywhere(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    // Found again at every tap: a card may have been laid out anew since.
    static bool tap(AppStartup &app, const QString &name)
    {
        // A card of the layout before may still be on its way out; the click waits for one that stays.
        return QTest::qWaitFor([&] {
            QQuickItem *item = shown(app, name);
            return item && e2e::click(item, 1000);
        }, 6000);
    }
    static QList<QQuickItem *> cards(AppStartup &app)
    {
        return e2e::allNamed(screen(app), QStringLiteral("productCard-"));
    }
    static QObject *viewModel(AppStartup &app)
    {
        QQuickItem *s = screen(app);
        return s ? s->findChild<QObject *>(QStringLiteral("orderViewModel")) : nullptr;
    }
    QJsonArray orderRequests()
    {
        QJsonArray out;
        for (const auto &v : m_host.http().send("GET", QStringLiteral("/_sandbox/requests?path=/v1/tables/tb_1/orders")).json.value("items").toArray())
            if (v.toObject().value("method").toString() == u"POST")
                out.append(v);
        return out;
    }
    QJsonObject tableSession(const QString &tableId)
    {
        for (const QJsonObject &s : m_host.server().state().collection("sessions").all())
            if (s.value("table_id").toString() == tableId && s.value("status").toString() == u"open")
                return s;
        return {};
    }
    static void type(AppStartup &app, QQuickItem *field, const QString &text)
    {
        QQuickItem *input = field->property("input").value<QQuickItem *>();
        QVERIFY(input);
        input->forceActiveFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void saveShot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }

    // Each row of the menu on screen shows the cards of its own cells, and no product twice; the
    // fault found, or empty.
    static QString rowsShowTheirCells(QQuickItem *menu)
    {
        QStringList seen;
        auto *content = menu->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *row : content->childItems()) {
            if (!row->isVisible() || row->property("kind").isNull())
                continue;
            QStringList want;
            if (row->property("kind").toString() == u"cards")
                for (const QVariant &cell : row->property("cells").toList())
                    want << cell.toMap().value("id").toString();
            QStringList got;
            for (QQuickItem *card : e2e::allNamed(row, QStringLiteral("productCard-")))
                if (card->isVisible())
                    got << card->objectName().mid(int(qstrlen("productCard-")));
            if (got != want)
                return u"row shows %1, holds %2"_s.arg(got.join(u','), want.join(u','));
            seen << got;
        }
        if (QSet<QString>(seen.begin(), seen.end()).size() != seen.size())
            return u"a product shows twice: "_s + seen.join(u',');
        return {};
    }

private slots:
    void init()
    {
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
    }

    // Search, add with a note, send: the bill's subtitle shows and the sandbox holds the items.
    void searchAddNoteAndSend()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QCOMPARE(shown(*app, "orderSubtitle")->property("text").toString(), QString("Table is free"));
        QVERIFY(shown(*app, "orderColumn"));

        // The Turkish dotless ı finds the upper-case I.
        type(*app, shown(*app, "orderSearch"), QStringLiteral("ızgara"));
        QTRY_COMPARE(viewModel(*app)->property("content").value<OrderViewModel::Content>(), OrderViewModel::Content::Search);
        QVERIFY(tap(*app, "productCardSurface-pr_5"));
        QTRY_COMPARE(viewModel(*app)->property("itemCount").toInt(), 1);
        QVERIFY(tap(*app, "productCardSurface-pr_5"));
        QTRY_COMPARE(viewModel(*app)->property("itemCount").toInt(), 2);
        QTRY_VERIFY(shown(*app, "productQuantityBadge"));

        // The note goes through the order column's line.
        QQuickItem *note = nullptr;
        QTRY_VERIFY((note = shown(*app, "cartLineNote-pr_5")));
        type(*app, note, QStringLiteral("  no onions "));
        QTRY_COMPARE(viewModel(*app)->property("itemCount").toInt(), 2);

        QQuickItem *send = shown(*app, "orderSendButton");
        QVERIFY(e2e::click(send));
        QTRY_COMPARE_WITH_TIMEOUT(viewModel(*app)->property("itemCount").toInt(), 0, 5000);
        QTRY_VERIFY(viewModel(*app)->property("billOpen").toBool());
        QTRY_VERIFY(shown(*app, "orderSubtitle")->property("text").toString().startsWith("Open bill"));
        QVERIFY(shown(*app, "orderViewBill"));

        const QJsonArray items = tableSession("tb_1").value("items").toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0).toObject().value("quantity").toInt(), 2);
        QCOMPARE(items.at(0).toObject().value("note").toString(), QString("no onions"));
        QCOMPARE(orderRequests().size(), 1);
    }

    // A product that became unavailable: the send is refused, the menu reloads, the cart stays.
    void unavailableProductReloadsTheMenu()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QVERIFY(tap(*app, "productCardSurface-pr_2"));
        QTRY_COMPARE(viewModel(*app)->property("itemCount").toInt(), 1);
        // Switched off without an event reaching the app in time: the refusal is what tells it.
        m_host.server().state().collection("branch_prices").put(
            QJsonObject{{"id", "bp_test"}, {"branch_id", "br_1"}, {"product_id", "pr_2"}, {"is_available", false}});
        QVERIFY(e2e::click(shown(*app, "orderSendButton")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(*app, "productSoldOut"), 5000);
        QCOMPARE(viewModel(*app)->property("itemCount").toInt(), 1);
        QVERIFY(tableSession("tb_1").isEmpty());
        // A sold-out card takes no tap.
        QCOMPARE(shown(*app, "productCardSurface-pr_2")->property("interactive").toBool(), false);
        QMetaObject::invokeMethod(viewModel(*app), "addProduct", Q_ARG(QString, "pr_2"));
        QCOMPARE(viewModel(*app)->property("itemCount").toInt(), 1);
    }

    // Ctrl+Enter twice in a row while the first send runs: one order.
    void sendingTwiceQuicklyPlacesOneOrder()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QVERIFY(tap(*app, "productCardSurface-pr_3"));
        QTRY_COMPARE(viewModel(*app)->property("itemCount").toInt(), 1);
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                                        {{"path", "/v1/tables/*/orders"}, {"action", "delay"}, {"delay_ms", 400}}).status, 201);
        screen(*app)->forceActiveFocus();
        QTest::keyClick(app->window(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(app->window(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(viewModel(*app)->property("sending").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(viewModel(*app)->property("itemCount").toInt(), 0, 5000);
        QCOMPARE(orderRequests().size(), 1);
        QCOMPARE(tableSession("tb_1").value("items").toArray().size(), 1);
    }

    // The page opens with the search field focused; Ctrl+Enter sends from wherever the keyboard
    // is, a focused product card included (its own Enter adds one, its Ctrl+Enter does not).
    void ctrlEnterSendsFromAFocusedCard()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QQuickItem *search = shown(*app, "orderSearch")->property("input").value<QQuickItem *>();
        QTRY_VERIFY(search->hasActiveFocus());
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = shown(*app, "productCardSurface-pr_3")));
        card->forceActiveFocus();
        QTRY_VERIFY(card->hasActiveFocus());
        QTest::keyClick(app->window(), Qt::Key_Return);
        QTRY_COMPARE(viewModel(*app)->property("itemCount").toInt(), 1);
        QTest::keyClick(app->window(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(viewModel(*app)->property("itemCount").toInt(), 0, 5000);
        QCOMPARE(orderRequests().size(), 1);
        const QJsonArray items = tableSession("tb_1").value("items").toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0).toObject().value("quantity").toInt(), 1);
    }

    // Rows are reused as the menu scrolls, headings and short rows for full ones and back: every row
    // in view shows its own products, once each, and no card a row keeps hidden shows.
    void scrolledRowsShowTheirOwnProducts()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(420, 560);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QQuickItem *menu = nullptr;
        QTRY_VERIFY((menu = shown(*app, "orderMenu")));
        QTRY_VERIFY(menu->property("contentHeight").toReal() > 2 * menu->height());
        auto check = [&] { return rowsShowTheirCells(menu); };
        const qreal end = menu->property("contentHeight").toReal() - menu->height();
        // Down to the end and back to the top, twice, 90 px at a time.
        QList<qreal> stops;
        for (qreal y = 0; y < end; y += 90)
            stops << y;
        stops << end;
        for (qsizetype i = stops.size() - 1; i >= 0; --i)
            stops << stops.at(i);
        stops += QList<qreal>(stops);
        for (const qreal y : std::as_const(stops)) {
            menu->setProperty("contentY", y);
            QTest::qWait(20);
            const QString fault = check();
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // Starting a search fills the rows of cards again with the results, and clearing it fills them
    // with the sections: only the headings (and rows a shorter list no longer needs) are removed, so
    // the list keeps the rows on screen and their cards instead of making each anew on a keystroke.
    void searchRefillsTheRowsOfCards()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QQuickItem *menu = nullptr;
        QTRY_VERIFY((menu = shown(*app, "orderMenu")));
        auto *rows = viewModel(*app)->property("rows").value<QAbstractItemModel *>();
        QVERIFY(rows);
        const int kindRole = rows->roleNames().key("kind");
        auto count = [&](const QString &kind) {
            int n = 0;
            for (int i = 0; i < rows->rowCount(); ++i)
                n += rows->index(i, 0).data(kindRole).toString() == kind;
            return n;
        };
        QTRY_VERIFY(count(QStringLiteral("header")) > 0);
        for (const QString &search : {QStringLiteral("a"), QString()}) {
            const int headings = count(QStringLiteral("header"));
            const int cardRowsBefore = count(QStringLiteral("cards"));
            int removed = 0;
            auto watch = connect(rows, &QAbstractItemModel::rowsRemoved, this,
                                 [&](const QModelIndex &, int first, int last) { removed += last - first + 1; });
            viewModel(*app)->setProperty("searchText", search);
            disconnect(watch);
            QCOMPARE(viewModel(*app)->property("content").value<OrderViewModel::Content>(),
                     search.isEmpty() ? OrderViewModel::Content::Sections : OrderViewModel::Content::Search);
            QVERIFY(cardRowsBefore > 0 && count(QStringLiteral("cards")) > 0);
            QCOMPARE(removed, headings + std::max(0, cardRowsBefore - count(QStringLiteral("cards"))));
            QTRY_VERIFY2(rowsShowTheirCells(menu).isEmpty(), qPrintable(rowsShowTheirCells(menu)));
        }
    }

    // A long press opens the line sheet of that product, adding one first.
    void longPressOpensTheLineSheet()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = shown(*app, "productCardSurface-pr_4")));
        QVERIFY(e2e::waitSettled(card));
        const QPoint centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
        QTest::mousePress(app->window(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(anywhere(*app, "orderLineSheet"), 3000);
        QTest::mouseRelease(app->window(), Qt::LeftButton, {}, centre);
        QCOMPARE(viewModel(*app)->property("itemCount").toInt(), 1);
        QQuickItem *sheet = anywhere(*app, "orderLineSheet");
        QVERIFY(e2e::shown(sheet, "cartLineNote-pr_4"));
        QVERIFY(e2e::shown(sheet, "cartLineStepper-pr_4"));
    }

    // The compact layout: the cart bar opens the review sheet, whose send places the order.
    void compactCartBarAndReviewSheet()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(420, 800);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QTRY_VERIFY(viewModel(*app)->property("compact").toBool());
        QVERIFY(!shown(*app, "orderColumn"));
        QVERIFY(!shown(*app, "orderCartBar"));
        QVERIFY(tap(*app, "productCardSurface-pr_2"));
        QTRY_VERIFY(shown(*app, "orderCartBar"));
        QCOMPARE(shown(*app, "orderCartCount")->property("text").toString(), QString("1"));
        QVERIFY(tap(*app, "orderCartSend"));
        QQuickItem *send = nullptr;
        QTRY_VERIFY((send = anywhere(*app, "orderReviewSend")));
        QVERIFY(anywhere(*app, "cartLine-pr_2"));
        QVERIFY(e2e::click(send));
        QTRY_COMPARE_WITH_TIMEOUT(viewModel(*app)->property("itemCount").toInt(), 0, 5000);
        QTRY_VERIFY(!anywhere(*app, "orderReviewSend"));
        QCOMPARE(tableSession("tb_1").value("items").toArray().size(), 1);
        QTRY_VERIFY(!shown(*app, "orderCartBar"));
    }

    // Escape with a filled cart asks; leaving empties the cart.
    void leavingWithAFilledCartAsks()
    {
        auto app = launchAs(demo::waiter());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QObject *cart = viewModel(*app);
        QVERIFY(tap(*app, "productCardSurface-pr_2"));
        QTRY_COMPARE(cart->property("itemCount").toInt(), 1);
        QVERIFY(tap(*app, "productCardSurface-pr_2"));
        QTRY_COMPARE(cart->property("itemCount").toInt(), 2);
        screen(*app)->forceActiveFocus();
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QQuickItem *confirm = nullptr;
        QTRY_VERIFY((confirm = anywhere(*app, "confirmButton")));
        QVERIFY(e2e::click(confirm));
        QTRY_COMPARE(cart->property("itemCount").toInt(), 0);
        QTRY_VERIFY(!screen(*app));
        // Opened again: the cart was emptied.
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QCOMPARE(viewModel(*app)->property("itemCount").toInt(), 0);
    }

    // Pictures for a look by eye (PELVO_SCREENSHOT_DIR).
    void shots_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << "en_GB.UTF-8";
        QTest::newRow("ar") << "ar_SA.UTF-8";
    }
    void shots()
    {
        QFETCH(QString, locale);
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("no PELVO_SCREENSHOT_DIR");
        m_host.http().sendJson("POST", "/_sandbox/bills", {{"table_id", "tb_1"}, {"items", QJsonArray{QJsonObject{{"product_id", "pr_1"}, {"quantity", 1}}}}});
        auto app = launchAs(demo::waiter(), locale);
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(openOrder(*app, "tb_1", "Masa 1"));
        QObject *vm = viewModel(*app);
        QMetaObject::invokeMethod(vm, "addProduct", Q_ARG(QString, "pr_2"));
        QMetaObject::invokeMethod(vm, "addProduct", Q_ARG(QString, "pr_2"));
        QMetaObject::invokeMethod(vm, "addProduct", Q_ARG(QString, "pr_5"));
        e2e::Shots shots(*app, QStringLiteral("order"));
        QVERIFY2(shots.takeAll({1280, 820, 420}, {QString::fromLatin1(QTest::currentDataTag())}), qPrintable(shots.error()));
    }
};

QTEST_MAIN(TestE2EOrder)
#include "tst_e2e_order.moc"
