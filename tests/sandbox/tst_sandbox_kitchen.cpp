/*
 * Drives the kitchen board and the prep status call over HTTP, each test against a sandbox started
 * for it and stopped after it. Tests open bills on top of the seeded ones, post to
 * /v1/order-items/prep, then read the board again and look at the events that arrived. board()
 * fetches the tickets and shape() flattens them to one string, so a single comparison covers
 * ticket order, item order, station and status. The expected strings therefore depend on the seed
 * as well as on the steps of the test.
 */
#include "sandboxtest.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using sandbox::SandboxServer;

class TestSandboxKitchen : public SandboxTest
{
    Q_OBJECT

    QJsonArray board(const QString &query = {})
    {
        // The query is appended as it stands, so callers bring their own "?". An answer other than
        // 200 is only logged; when it has no "items" the result is an empty array, which shape()
        // turns into an empty string.
        const HttpAnswer a = as("kitchen", "GET", "/v1/branches/br_1/kitchen" + query);
        if (a.status != 200)
            qWarning() << "board" << a.status << a.body;
        return a.json.value("items").toArray();
    }
    // "order:item=status,..." per ticket, items by product name.
    static QString shape(const QJsonArray &tickets)
    {
        // Nothing is sorted here: tickets and items keep the order of the reply, so a comparison
        // also pins that order. Two tickets come out as "S1:Çay/bar=queued;S1:Ayran/bar=queued".
        QStringList out;
        for (const auto &t : tickets) {
            QStringList items;
            for (const auto &v : t.toObject().value("items").toArray()) {
                const QJsonObject i = v.toObject();
                // Two separate fields are read: "prep_status" is the kitchen's progress, "status"
                // the item's own state. A cancelled item keeps its progress and gains an "x", so a
                // queued one reads "queuedx".
                items << i.value("product_name").toString() + "/" + i.value("station").toString() + "="
                             + i.value("prep_status").toString() + (i.value("status").toString() == "cancelled" ? "x" : "");
            }
            out << t.toObject().value("table_name").toString() + ":" + items.join(",");
        }
        return out.join(";");
    }
    static QStringList itemIdsOf(const QJsonObject &bill)
    {
        // Expects the reply of an order, where the items sit under "session". The ids keep the
        // order of the reply, and callers index them by the order of the lines they passed to
        // openBill().
        QStringList out;
        for (const auto &v : bill.value("session").toObject().value("items").toArray())
            out << v.toObject().value("id").toString();
        return out;
    }

private slots:
    void init()
    {
        // Qt Test calls this before each test and each data row, so no row sees the changes of
        // another. If the start fails, the test body is not run.
        QVERIFY(startSandbox());
    }
    void cleanup()
    {
        stopSandbox();
    }

    void boardAccess_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // The code column stays empty for rows that succeed; boardAccess() compares it too, so a
        // success must come without an error code.
        QTest::newRow("kitchen in its branch") << "kitchen" << "/v1/branches/br_1/kitchen" << 200 << "";
        QTest::newRow("owner anywhere") << "owner" << "/v1/branches/br_2/kitchen" << 200 << "";
        QTest::newRow("kitchen in another branch") << "kitchen" << "/v1/branches/br_2/kitchen" << 403 << "forbidden";
        // The branch is the waiter's own here, so the role alone causes the refusal. The row above
        // has the right role and the wrong branch, and both answer with the same code.
        QTest::newRow("waiter has no kitchen") << "waiter" << "/v1/branches/br_1/kitchen" << 403 << "forbidden";
        // Asked as the owner, who may read br_2 as well, so the 404 speaks of the branch and not
        // of the caller's reach.
        QTest::newRow("unknown branch") << "owner" << "/v1/branches/br_99/kitchen" << 404 << "not_found";
        // A station the server does not know is refused, not answered with an empty board.
        QTest::newRow("unknown station") << "kitchen" << "/v1/branches/br_1/kitchen?station=grill" << 422 << "invalid_body";
    }
    void boardAccess()
    {
        QFETCH(QString, who);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer a = as(who, "GET", path);
        QCOMPARE(a.status, status);
        QCOMPARE(errorCode(a), code);
    }

    void boardHoldsOneTicketPerOrder()
    {
        // The seed: the menemen of S2 is on its way, the tea already served.
        QCOMPARE(shape(board()), QString("S2:Menemen/kitchen=preparing"));
        const QJsonObject first = board().first().toObject();
        QCOMPARE(first.value("waiter_name").toString(), QString("Emre Demir"));
        // toString() gives an empty string for a missing key too, so this accepts a ticket without
        // a "note".
        QCOMPARE(first.value("note").toString(), QString());

        // Food, a drink and packaged water: the water needs no kitchen.
        openBill("tb_1", "us_3", {line("pr_5", 2), line("pr_15", 1), line("pr_23", 1)});
        // A second order on the same table joins the bill but gets a ticket of its own, behind the
        // first.
        openBill("tb_1", "us_3", {line("pr_19", 1)});
        QCOMPARE(shape(board()), QString("S2:Menemen/kitchen=preparing;S1:Izgara Köfte/kitchen=queued,Çay/bar=queued;S1:Ayran/bar=queued"));
        QCOMPARE(shape(board("?station=bar")), QString("S1:Çay/bar=queued;S1:Ayran/bar=queued"));
        // The filter works on items, not on whole tickets: the first S1 ticket keeps its köfte and
        // loses its tea, while the ticket that held only ayran disappears.
        QCOMPARE(shape(board("?station=kitchen")), QString("S2:Menemen/kitchen=preparing;S1:Izgara Köfte/kitchen=queued"));
        // "none" is accepted as a station, unlike "grill" above, yet the water ordered here is not
        // shown under it.
        QCOMPARE(shape(board("?station=none")), QString());
        const QJsonArray tickets = board();
        // Both tickets read "S1" in shape(), so only the order ids prove that they come from two
        // orders.
        QVERIFY(tickets[1].toObject().value("order_id").toString() != tickets[2].toObject().value("order_id").toString());
    }

    void prepStatusRules_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("kitchen marks ready") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_72"}}, {"status", "ready"}} << 200 << "";
        // it_72 is the menemen on S2 that the seed leaves in preparation. The waiter may set
        // "served" on it, while the next row refuses the same role "ready".
        QTest::newRow("floor may serve") << "waiter" << QJsonObject{{"item_ids", QJsonArray{"it_72"}}, {"status", "served"}} << 200 << "";
        QTest::newRow("floor may not cook") << "waiter" << QJsonObject{{"item_ids", QJsonArray{"it_72"}}, {"status", "ready"}} << 403 << "forbidden";
        QTest::newRow("unknown status") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_72"}}, {"status", "done"}} << 422 << "invalid_status";
        // One valid id and one unknown: the whole call must fail, and prepStatusRules() then
        // checks that it_72 kept its status.
        QTest::newRow("unknown item") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_72", "it_999"}}, {"status", "ready"}} << 404 << "not_found";
        QTest::newRow("another branch's item") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_77"}}, {"status", "ready"}} << 403 << "forbidden";
        QTest::newRow("no items") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{}}, {"status", "ready"}} << 422 << "invalid_body";
        // The bill being closed does not block the change, and as with the other accepted rows one
        // event is expected.
        QTest::newRow("a closed bill's item") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_1"}}, {"status", "served"}} << 200 << "";
    }
    void prepStatusRules()
    {
        QFETCH(QString, who);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Taken before the call, so a refused row can be compared with the state it started from
        // instead of a fixed string.
        const QString before = shape(board());
        const HttpAnswer a = as(who, "POST", "/v1/order-items/prep", body);
        QCOMPARE(a.status, status);
        QCOMPARE(errorCode(a), code);
        if (status != 200) {
            // A refused call changes nothing, not even part of the list.
            QCOMPARE(shape(board()), before);
            // Has to come before the check for an empty list: while an event could still be on its
            // way, finding none would prove nothing.
            QVERIFY(eventsDelivered());
            QVERIFY(events().isEmpty());
        } else {
            QTRY_COMPARE(events().size(), 1);
        }
    }

    void prepChangeIsAnnounced()
    {
        // ids[0] is the tea with quantity 2 and ids[1] the ayran, following the order of the
        // lines.
        const QStringList ids = itemIdsOf(openBill("tb_1", "us_3", {line("pr_15", 2), line("pr_19", 1)}));
        // Waiting for the first event here makes the later count of 2 mean exactly one more, the
        // one for the prep change.
        QTRY_COMPARE(events().size(), 1); // order.created
        // The ids span two bills: two items from S1 and the seeded one from S2. One call moves
        // them all and must send one event, not one per item or table.
        const HttpAnswer a = as("kitchen", "POST", "/v1/order-items/prep", {{"item_ids", QJsonArray{ids[0], ids[1], "it_72"}}, {"status", "ready"}});
        QCOMPARE(a.status, 200);
        QTRY_COMPARE(events().size(), 2);
        const QJsonObject e = events().last();
        QCOMPARE(e.value("type").toString(), QString("order_item.prep_changed"));
        QCOMPARE(e.value("branch_id").toString(), QString("br_1"));
        const QJsonObject data = e.value("data").toObject();
        QCOMPARE(data.value("status").toString(), QString("ready"));
        QCOMPARE(data.value("item_ids").toArray().size(), 3);
        // Whole objects are compared, so an additional key in the event's item would fail as well
        // as a wrong value.
        QCOMPARE(data.value("items").toArray().first().toObject(),
                 (QJsonObject{{"id", ids[0]}, {"quantity", 2}, {"product_name", "Çay"}}));
        // Two of the three items belong to S1, yet it is named once. Names and ids are listed in
        // the same table order.
        QCOMPARE(data.value("table_names").toArray(), (QJsonArray{"S1", "S2"}));
        QCOMPARE(data.value("table_ids").toArray(), (QJsonArray{"tb_1", "tb_2"}));
        QCOMPARE(shape(board()), QString("S2:Menemen/kitchen=ready;S1:Çay/bar=ready,Ayran/bar=ready"));

        // Served leaves the board; the ticket goes with its last item.
        QCOMPARE(as("waiter", "POST", "/v1/order-items/prep", {{"item_ids", QJsonArray{"it_72"}}, {"status", "served"}}).status, 200);
        QCOMPARE(shape(board()), QString("S1:Çay/bar=ready,Ayran/bar=ready"));
    }

    void cancelledItemsStayUntilDismissed()
    {
        const QStringList ids = itemIdsOf(openBill("tb_1", "us_3", {line("pr_5", 1)}));
        // Cancels through the sandbox's own control path, without signing in as a role.
        QCOMPARE(m_http->sendJson("POST", "/_sandbox/order-items/" + ids[0] + "/cancel", {{"reason", "guest left"}}).status, 200);
        const QJsonArray tickets = board();
        // Cancelling leaves the prep status at "queued"; the "x" comes from the item's status. The
        // ticket stays so that the kitchen can still see it.
        QCOMPARE(shape(tickets), QString("S2:Menemen/kitchen=preparing;S1:Izgara Köfte/kitchen=queuedx"));
        QCOMPARE(tickets[1].toObject().value("items").toArray().first().toObject().value("cancel_reason").toString(), QString("guest left"));
        // Dismissing has no call of its own: the kitchen marks the cancelled item "served", and
        // with its only item the ticket leaves too.
        QCOMPARE(as("kitchen", "POST", "/v1/order-items/prep", {{"item_ids", QJsonArray{ids[0]}}, {"status", "served"}}).status, 200);
        QCOMPARE(shape(board()), QString("S2:Menemen/kitchen=preparing"));
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The .moc include below has to
// stay because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSandboxKitchen)
#include "tst_sandbox_kitchen.moc"
