/*
 * Drives the closed-bill history end to end: bills are opened and closed over HTTP on an
 * in-process sandbox server, then read back from the real window by object name. One test checks
 * on which side the subtitle sits per locale. The other compares list, summary and detail with the
 * totals the service returned, then reopens a bill while a second client with its own login
 * watches the tables. Both tests use the one host, whose sandbox is started once and reset before
 * each run. The screens fill asynchronously, so state is polled with a timeout before it is relied
 * on.
 */
#include "api/apiclient.h"
#include "e2ehost.h"
#include "feedback/toastcontroller.h"
#include "navigation/navigator.h"
#include "providers/selectedbranchholder.h"
#include "providers/tablesholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/tables/tablesrepository.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "store/securestore.h"
#include "theme/theme.h"

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

using namespace pelvo;

namespace {
const QString kDevice = QStringLiteral("e2e-history-device");
} // namespace

// The closed-bill history through the real screens against the in-process sandbox.
class TestE2EHistory : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // Gives null when the launch fails or when no branch is selected within 20 s, so callers must
    // check the pointer before using it. The tests push the history page right after this returns,
    // which is why the branch is waited for here.
    std::unique_ptr<AppStartup> launchAs(const DemoUser &user, const QString &locale = QStringLiteral("en_GB.UTF-8"))
    {
        auto app = m_host.launchSignedIn(user, kDevice, locale);
        if (!app)
            return nullptr;
        if (!QTest::qWaitFor([&] { return app->container()->selectedBranch()->hasBranch(); }, 20000))
            return nullptr;
        return app;
    }
    static QQuickItem *anywhere(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    // A missing item reads as an empty string, which toInt() in turn reads as 0.
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }
    static bool tap(AppStartup &app, const QString &name)
    {
        // The item is looked up again in each round of the wait, so no pointer is carried over
        // from a round in which the page may have rebuilt it.
        return QTest::qWaitFor([&] {
            QQuickItem *item = anywhere(app, name);
            return item && e2e::click(item, 1000);
        }, 8000);
    }
    // Types into the inner item that the field exposes as its "input" property and leaves the
    // focus there, so that a following key press lands in the same field. Only the end of the text
    // is compared, so text already in the field does not make it fail.
    static bool type(AppStartup &app, const QString &fieldName, const QString &text)
    {
        QQuickItem *field = nullptr;
        if (!QTest::qWaitFor([&] { return (field = anywhere(app, fieldName)) && e2e::waitSettled(field, 500); }, 8000))
            return false;
        QQuickItem *input = field->property("input").value<QQuickItem *>();
        if (!input)
            return false;
        input->forceActiveFocus();
        // Each character travels as the text of its key event, so no key code has to be worked out
        // for it.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        return input->property("text").toString().endsWith(text);
    }
    // The bill rows shown, top to bottom, by bill id.
    static QStringList rows(AppStartup &app)
    {
        QList<QQuickItem *> items;
        for (QQuickItem *item : e2e::allNamed(app.window()->contentItem(), QStringLiteral("historyBill_")))
            if (item->isVisible())
                items.append(item);
        // The order of items in the tree need not be the order on screen, so the rows are sorted
        // by their top edge. Scene coordinates make rows with different parents comparable.
        std::sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        QStringList out;
        // Cuts the prefix off the object name: "historyBill_42" gives "42".
        for (QQuickItem *item : items)
            out.append(item->objectName().mid(QStringLiteral("historyBill_").size()));
        return out;
    }
    // A bill opened on the table and closed in cash; the closed bill as the service sent it.
    QJsonObject closeBillOn(const QString &tableId, const QString &product, int quantity)
    {
        // The id from the first reply builds the path of the second request. Nothing is checked
        // here: a field missing from a reply reads as an empty string or object, so the caller has
        // to look at the status of what it gets.
        const QString id = m_host.http()
                               .sendJson("POST", "/_sandbox/bills", {{"table_id", tableId},
                                                                     {"items", QJsonArray{QJsonObject{{"product_id", product}, {"quantity", quantity}}}}})
                               .json.value("session").toObject().value("id").toString();
        return m_host.http().sendJson("POST", "/_sandbox/bills/" + id + "/close", {}).json.value("session").toObject();
    }
    static void shots(AppStartup &app, const QString &name)
    {
        // A failed QVERIFY2 returns from this helper only; the test is marked as failed but its
        // function runs on.
        e2e::Shots set(app, name);
        QVERIFY2(set.takeSet(), qPrintable(set.error()));
    }

private slots:
    void initTestCase() { QVERIFY(m_host.startSandbox()); }
    // Runs before every test function and every data row, so bills closed by one run are not there
    // for the next.
    void init()
    {
        QVERIFY(m_host.resetSandbox());
        m_host.freshSettings();
    }

    // Three bills closed one after the other are listed newest first under today, with their
    // figures in the summary; one reopened from its detail is back on the floor of another client.
    // The branch under the title is a name in Latin letters: it still starts where the page reads
    // from, the right edge in Arabic.
    void subtitleStartsWhereThePageReads_data()
    {
        // The alignment travels as an int because it is compared with a property read through
        // toInt(): Qt::AlignLeft is 1, Qt::AlignRight is 2.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("alignment");
        QTest::newRow("tr") << "tr_TR.UTF-8" << int(Qt::AlignLeft);
        QTest::newRow("ar") << "ar_SA.UTF-8" << int(Qt::AlignRight);
    }
    void subtitleStartsWhereThePageReads()
    {
        QFETCH(QString, locale);
        QFETCH(int, alignment);
        auto app = launchAs(demo::owner(), locale);
        QVERIFY(app);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("HistoryRoute")));
        QTRY_COMPARE_WITH_TIMEOUT(e2e::currentPage(*app)->objectName(), QStringLiteral("historyScreen"), 10000);
        QQuickItem *subtitle = nullptr;
        QTRY_VERIFY((subtitle = e2e::shown(e2e::currentPage(*app), QStringLiteral("pageSubtitle"))));
        QCOMPARE(textOf(subtitle), QStringLiteral("Moda"));
        // The effective alignment is the one in use after mirroring; horizontalAlignment would
        // still give the value that was set.
        QCOMPARE(subtitle->property("effectiveHorizontalAlignment").toInt(), alignment);
        // The title block starts where the back control does, on either side.
        QQuickItem *back = e2e::shown(e2e::currentPage(*app), QStringLiteral("historyBack"));
        QQuickItem *block = e2e::shown(e2e::currentPage(*app), QStringLiteral("titleBlock"));
        QVERIFY(back && block);
        // Both rectangles are taken to scene coordinates, as edges given in each item's own system
        // could not be compared.
        const QRectF b = back->mapRectToScene(back->boundingRect());
        const QRectF t = block->mapRectToScene(block->boundingRect());
        if (alignment == int(Qt::AlignRight))
            QCOMPARE(t.right(), b.right());
        else
            QCOMPARE(t.left(), b.left());
    }

    void closedBillsListedAndOneReopened()
    {
        // A second apart on the server's clock, so that the order is the closing order.
        const QJsonObject first = closeBillOn("tb_1", "pr_1", 2);
        m_host.server().state().setClockOffset(1);
        const QJsonObject second = closeBillOn("tb_2", "pr_3", 1);
        m_host.server().state().setClockOffset(2);
        const QJsonObject third = closeBillOn("tb_3", "pr_2", 3);
        for (const QJsonObject &bill : {first, second, third})
            QVERIFY2(bill.value("status").toString() == QStringLiteral("closed"), qPrintable(bill.value("id").toString()));
        // toInteger() gives 0 for a missing total, so the check for a positive sum keeps the later
        // comparison with the revenue from passing on empty replies.
        const qint64 revenue = first.value("total").toInteger() + second.value("total").toInteger() + third.value("total").toInteger();
        QVERIFY(revenue > 0);

        auto app = launchAs(demo::owner());
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("HistoryRoute")));
        QTRY_COMPARE_WITH_TIMEOUT(e2e::currentPage(*app)->objectName(), QStringLiteral("historyScreen"), 10000);
        const QStringList expected{third.value("id").toString(), second.value("id").toString(), first.value("id").toString()};
        // The sandbox's earlier bills follow the three.
        QTRY_COMPARE_WITH_TIMEOUT(rows(*app).mid(0, 3), expected, 10000);
        // With no button to load more, the rows on screen are the whole list. The sums below need
        // that, since they are built from the rows and compared with the summary.
        QQuickItem *loadMore = anywhere(*app, QStringLiteral("historyLoadMore"));
        QVERIFY(!loadMore);
        // The summary covers every bill listed: all closed here, and their totals add up.
        const QStringList listed = rows(*app);
        QCOMPARE(textOf(anywhere(*app, QStringLiteral("historyClosedCount"))).toInt() + textOf(anywhere(*app, QStringLiteral("historyVoidCount"))).toInt(),
                 int(listed.size()));
        // Voided bills stay out of the revenue.
        qint64 shownTotal = 0;
        int voided = 0;
        // Recomputes the summary from the rows: amounts of 500, 300 (voided) and 200 give a
        // shownTotal of 700 and a voided count of 1. The amount property is read instead of the
        // text, so currency and number format play no part.
        for (const QString &id : listed) {
            QQuickItem *slot = anywhere(*app, QStringLiteral("historyBill_") + id)->parentItem();
            QQuickItem *total = e2e::shown(slot, QStringLiteral("historyBillTotal"));
            QVERIFY(total);
            if (e2e::shown(slot, QStringLiteral("historyBillVoid")))
                ++voided;
            else
                shownTotal += total->property("amount").toLongLong();
        }
        // At least, not equal: the sandbox's earlier bills count towards the shown total as well.
        QVERIFY(shownTotal >= revenue);
        QCOMPARE(textOf(anywhere(*app, QStringLiteral("historyVoidCount"))), QString::number(voided));
        QCOMPARE(anywhere(*app, QStringLiteral("historyRevenue"))->property("amount").toLongLong(), shownTotal);
        shots(*app, QStringLiteral("history"));
        app->window()->resize(1280, 820);

        // Another client watches the floor of the branch.
        MemorySecureStore store;
        // These objects are built on pointers and references to the ones before them. Locals are
        // destroyed in reverse order, so keep this order or one of them may outlive what it uses.
        ApiClient api(m_host.server().baseUrl(), &store, QString());
        api.setAccessToken(m_host.http()
                               .sendJson("POST", "/v1/auth/login", {{"tenant", demo::tenant()}, {"email", demo::owner().email},
                                                                    {"password", demo::owner().password}})
                               .json.value("session").toObject().value("access_token").toString());
        RealtimeService realtime(&api);
        realtime.startRealtime();
        TablesRepository tables(&api);
        TablesHolder floor(QStringLiteral("br_1"), [&tables](const QString &branch) { return tables.listTables(branch); }, &realtime);
        // Also false for a table that is not in the list, so the answer means "free" only once the
        // floor has loaded.
        auto occupied = [&floor](const QString &tableId) {
            for (const TableInfo &t : floor.tables())
                if (t.id() == tableId)
                    return t.bill().has_value();
            return false;
        };
        // Waits for the list, so that the check on tb_2 is not made against an empty floor, and
        // for the connection, so that it is up before the bill is reopened.
        QTRY_VERIFY_WITH_TIMEOUT(floor.isReady() && realtime.status() == RealtimeStatus::connected, 10000);
        QVERIFY(!occupied("tb_2"));

        // The middle one of the three is reopened, so its neighbours on both sides must close up
        // in the list afterwards.
        QVERIFY(tap(*app, QStringLiteral("historyBill_") + second.value("id").toString()));
        QTRY_VERIFY_WITH_TIMEOUT(anywhere(*app, QStringLiteral("historyBillDetail")), 8000);
        QCOMPARE(anywhere(*app, QStringLiteral("historyDetailTotal"))->property("amount").toLongLong(), second.value("total").toInteger());
        QVERIFY(anywhere(*app, QStringLiteral("historyPayment_0")));
        shots(*app, QStringLiteral("history-detail"));
        app->window()->resize(1280, 820);
        app->window()->resize(1280, 1000);
        QVERIFY(tap(*app, QStringLiteral("billReopenOpen")));
        // Leaves the focus in the reason field, which the Return key below depends on.
        QVERIFY(type(*app, QStringLiteral("billReopenReason"), QStringLiteral("wrong table")));
        // Enter in the reason field sends it.
        QTest::keyClick(app->window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!anywhere(*app, QStringLiteral("historyBillDetail")), 8000);
        // Nothing here reloads the floor, so the holder has to learn of the change by itself.
        QTRY_VERIFY_WITH_TIMEOUT(occupied("tb_2"), 10000);
        // Compared with the app's own translation of the key, so the wording can change without
        // touching the test.
        QTRY_COMPARE(ToastController::instance()->message(), app->container()->translator()->t(QStringLiteral("bill.reopened")));
        // The reopened bill leaves the list.
        QTRY_COMPARE_WITH_TIMEOUT(rows(*app).mid(0, 2), (QStringList{third.value("id").toString(), first.value("id").toString()}), 10000);
        // Looks through the whole list, as the check above covers only its first two rows.
        QVERIFY(!rows(*app).contains(second.value("id").toString()));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestE2EHistory)
#include "tst_e2e_history.moc"
