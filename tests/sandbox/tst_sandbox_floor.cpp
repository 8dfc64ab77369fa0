/*
 * Exercises table lists, table creation, bills and the daily report as staff with different roles
 * see them. Changes go in through /v1 under a user's rights or through the /_sandbox controls,
 * which are called without a user. The tests then read tables and reports back and compare the
 * realtime events. Expected ids, prices and totals come from the seed data, so they rely on init
 * starting a new sandbox before each test and each data row.
 */
#include "sandboxtest.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using sandbox::SandboxServer;

// Both helpers read as owner, so a check of the stored state does not depend on the rights of the
// role under test. The owner can list either branch, as the rows of listAccess show.
class TestSandboxFloor : public SandboxTest
{
    Q_OBJECT

    QJsonArray tables(const QString &branch)
    {
        return as("owner", "GET", "/v1/branches/" + branch + "/tables").json.value("items").toArray();
    }
    // The argument replaces the whole query string. A caller that passes its own must name the
    // branch again, as the last check of dailyFiguresFollowTheFloor does with date and branch_id.
    QJsonObject daily(const QString &query = "branch_id=br_1") { return as("owner", "GET", "/v1/reports/daily?" + query).json; }

private slots:
    void init()
    {
        // Qt Test calls this before each data row and not once per function. A table or bill made
        // by one row is therefore gone in the next, and ids such as tb_1 and se_25 keep their
        // seeded state.
        QVERIFY(startSandbox());
    }
    void cleanup()
    {
        stopSandbox();
    }

    // The rows tell a missing right from a wrong branch. The cashier appears twice with only the
    // branch changed: 403 in br_1 and 200 in br_2, so there the branch decides. The kitchen is
    // refused for its rights. The owner asks for br_99, so that 404 cannot be mistaken for a
    // missing right.
    void listAccess_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<int>("status");
        QTest::newRow("owner, any branch") << "owner" << "br_2" << 200;
        QTest::newRow("waiter in own branch") << "waiter" << "br_1" << 200;
        QTest::newRow("kitchen has neither floor nor tables.manage") << "kitchen" << "br_1" << 403;
        QTest::newRow("custom role in another branch") << "cashier" << "br_1" << 403;
        QTest::newRow("custom role with floor in own branch") << "cashier" << "br_2" << 200;
        QTest::newRow("unknown branch") << "owner" << "br_99" << 404;
    }
    void listAccess()
    {
        QFETCH(QString, who);
        QFETCH(QString, branch);
        QFETCH(int, status);
        const HttpAnswer a = as(who, "GET", "/v1/branches/" + branch + "/tables");
        QCOMPARE(a.status, status);
        if (status == 200) {
            const QJsonArray items = a.json.value("items").toArray();
            // Checked before the loop, which would pass over an empty list without comparing
            // anything.
            QVERIFY(!items.isEmpty());
            for (const auto &v : items)
                QCOMPARE(v.toObject().value("branch_id").toString(), branch);
        } else {
            // The code follows from the status, 403 giving forbidden and 404 giving not_found, so
            // the data needs no column for it. A new row with another error status would need one.
            QCOMPARE(errorCode(a), status == 403 ? QString("forbidden") : QString("not_found"));
        }
    }

    void tablesCarryTheirOpenBill()
    {
        const QJsonArray items = tables("br_1");
        // Table order, inactive tables included.
        QCOMPARE(items.first().toObject().value("id").toString(), QString("tb_1"));
        // The default of true makes an absent is_active fail here. With a plain toBool() a missing
        // key would read as false and pass.
        QCOMPARE(byId(items, "tb_12").value("is_active").toBool(true), false);

        const QJsonObject free = byId(items, "tb_1");
        // contains() is also true for a key whose value is null, so a free table has to leave
        // session out altogether.
        QVERIFY(!free.contains("session"));
        QCOMPARE(free.value("area").toString(), QString("Salon"));
        QCOMPARE(free.value("capacity").toInt(), 4);
        QCOMPARE(free.value("qr_code").toString(), QString("qr0001demo"));

        // Menemen + 2 tea; the other bill has a cancelled ayran that counts for nothing.
        const QJsonObject busy = byId(items, "tb_2").value("session").toObject();
        QCOMPARE(busy.value("id").toString(), QString("se_25"));
        // 22000 + 2 * 3000 = 28000. The item count below adds up quantities and not lines: 1 + 2 =
        // 3.
        QCOMPARE(busy.value("total").toInteger(), 22000 + 2 * 3000);
        QCOMPARE(busy.value("item_count").toInt(), 3);
        QVERIFY(QDateTime::fromString(busy.value("opened_at").toString(), Qt::ISODateWithMs).isValid());
        const QJsonObject withCancel = byId(items, "tb_14").value("session").toObject();
        // 84000 + 28000 = 112000, with 2 + 2 = 4 items; the cancelled line adds to neither figure.
        // This total and the 28000 above come back as the open bills in
        // dailyFiguresFollowTheFloor.
        QCOMPARE(withCancel.value("total").toInteger(), 2 * 42000 + 2 * 14000);
        QCOMPARE(withCancel.value("item_count").toInt(), 4);

        // A table with no capacity omits the key instead of sending 0, a value that
        // createRefusesBadBodies shows to be refused as input.
        QVERIFY(!byId(tables("br_2"), "tb_44").contains("capacity"));
    }

    // Each row breaks one rule and keeps the rest of the body valid, so the error code points at
    // one field. The area, capacity and is_active rows carry the free name N1 for that reason;
    // without it the answer could be about the name. Forty-one characters is one more than the
    // forty that createStoresAndAnnounces accepts.
    void createRefusesBadBodies_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("no name") << QJsonObject{{"area", "Salon"}} << 422 << "invalid_name";
        QTest::newRow("empty name") << QJsonObject{{"name", ""}} << 422 << "invalid_name";
        QTest::newRow("blank name") << QJsonObject{{"name", "   "}} << 422 << "invalid_name";
        QTest::newRow("name as number") << QJsonObject{{"name", 7}} << 422 << "invalid_name";
        QTest::newRow("name of 41") << QJsonObject{{"name", QString(41, 'x')}} << 422 << "invalid_name";
        QTest::newRow("area of 41") << QJsonObject{{"name", "N1"}, {"area", QString(41, 'a')}} << 422 << "invalid_area";
        QTest::newRow("area as list") << QJsonObject{{"name", "N1"}, {"area", QJsonArray{"x"}}} << 422 << "invalid_area";
        QTest::newRow("capacity 0") << QJsonObject{{"name", "N1"}, {"capacity", 0}} << 422 << "invalid_capacity";
        QTest::newRow("capacity 101") << QJsonObject{{"name", "N1"}, {"capacity", 101}} << 422 << "invalid_capacity";
        // A JSON number is not enough, it has to be whole; and the next row shows that text is not
        // converted, so "4" is refused although 4 would fit.
        QTest::newRow("capacity fraction") << QJsonObject{{"name", "N1"}, {"capacity", 2.5}} << 422 << "invalid_capacity";
        QTest::newRow("capacity as text") << QJsonObject{{"name", "N1"}, {"capacity", "4"}} << 422 << "invalid_capacity";
        QTest::newRow("is_active as text") << QJsonObject{{"name", "N1"}, {"is_active", "true"}} << 422 << "invalid_body";
        QTest::newRow("name of another table") << QJsonObject{{"name", "S1"}} << 409 << "name_taken";
        // The name is trimmed before it is compared: " S1 " becomes S1, which tb_1 already has.
        // Likewise the three blanks further up become an empty name.
        QTest::newRow("same name padded") << QJsonObject{{"name", " S1 "}} << 409 << "name_taken";
    }
    void createRefusesBadBodies()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Taken before the request, so that a refused body which still stored a table would show
        // up as a different count.
        const int before = tables("br_1").size();
        const HttpAnswer a = as("owner", "POST", "/v1/branches/br_1/tables", body);
        QCOMPARE(a.status, status);
        QCOMPARE(errorCode(a), code);
        QCOMPARE(tables("br_1").size(), before);
        // Has to come before the check for an empty list. That check would pass at once, even
        // while an event was still on its way.
        QVERIFY(eventsDelivered());
        QVERIFY(eventTypes().isEmpty());
    }

    // Both staff rows use a branch whose tables the same user may list, according to listAccess.
    // The 403 therefore comes from the missing right to manage tables and not from the branch.
    void createNeedsTheRightAndTheBranch_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<int>("status");
        QTest::newRow("waiter holds only floor") << "waiter" << "br_1" << 403;
        QTest::newRow("custom role without tables.manage") << "cashier" << "br_2" << 403;
        QTest::newRow("unknown branch") << "owner" << "br_99" << 404;
    }
    void createNeedsTheRightAndTheBranch()
    {
        QFETCH(QString, who);
        QFETCH(QString, branch);
        QFETCH(int, status);
        const HttpAnswer a = as(who, "POST", "/v1/branches/" + branch + "/tables", {{"name", "Z9"}});
        QCOMPARE(a.status, status);
        // Looks for tb_45, the number after the seed's tb_44, in both branches, so a table stored
        // under the wrong one would be found too. The list holds char pointers and each pass
        // builds its own QString, which is why the loop variable is a value.
        for (const QString b : {"br_1", "br_2"})
            QVERIFY(byId(tables(b), "tb_45").isEmpty());
    }

    // The expected object can only demand keys that are present, so the absence of capacity needs
    // its own column. The first row expects more than it sends: an omitted area is stored as an
    // empty string and an omitted is_active as true.
    void createStoresAndAnnounces_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QJsonObject>("expected"); // keys the record must carry
        QTest::addColumn<bool>("hasCapacity");
        QTest::newRow("quick add: name only")
            << QJsonObject{{"name", "Yeni"}} << QJsonObject{{"name", "Yeni"}, {"area", ""}, {"is_active", true}} << false;
        QTest::newRow("full editor")
            << QJsonObject{{"name", "T9"}, {"area", "Teras"}, {"capacity", 6}, {"is_active", false}}
            << QJsonObject{{"name", "T9"}, {"area", "Teras"}, {"capacity", 6}, {"is_active", false}} << true;
        // QString counts UTF-16 units, and this emoji takes two, so size() is 39 + 2 = 41. The
        // limit of forty has to be applied to code points, 39 + 1 = 40, or this name would be
        // refused.
        QTest::newRow("forty characters, an emoji counted once")
            << QJsonObject{{"name", QString(39, 'n') + QString::fromUtf8("🍽")}}
            << QJsonObject{{"name", QString(39, 'n') + QString::fromUtf8("🍽")}} << false;
    }
    void createStoresAndAnnounces()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QJsonObject, expected);
        QFETCH(bool, hasCapacity);
        const HttpAnswer a = as("owner", "POST", "/v1/branches/br_1/tables", body);
        QCOMPARE(a.status, 201);
        const QJsonObject table = a.json;
        // Compares QJsonValue with QJsonValue, so the type counts as well: a capacity sent as 6
        // must not come back as "6".
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(table.value(it.key()), it.value());
        QCOMPARE(table.contains("capacity"), hasCapacity);
        QCOMPARE(table.value("branch_id").toString(), QString("br_1"));
        QVERIFY(!table.contains("session"));
        // The body never contains a qr_code, so the server has to make one. The pattern is for new
        // tables only; the seeded qr0001demo has ten characters and would not match.
        QVERIFY(QRegularExpression("^[A-Za-z0-9]{8}$").match(table.value("qr_code").toString()).hasMatch());
        // A new table goes last.
        QCOMPARE(tables("br_1").last().toObject(), table);
        QTRY_COMPARE(eventTypes(), QStringList{"table.updated"});
        QCOMPARE(events().first().value("branch_id").toString(), QString("br_1"));
        QCOMPARE(events().first().value("data").toObject().value("table_id"), table.value("id"));
    }

    void openingABillShowsOnTheTableAndAnnouncesTheOrder()
    {
        const QJsonObject first = openBill("tb_1", {}, {line("pr_15", 2)});
        const QJsonObject bill = first.value("session").toObject();
        QCOMPARE(bill.value("status").toString(), QString("open"));
        QCOMPARE(bill.value("table_name").toString(), QString("S1"));
        QCOMPARE(bill.value("total").toInteger(), 6000);
        QTRY_COMPARE(eventTypes(), QStringList{"order.created"});
        const QJsonObject event = events().first();
        QCOMPARE(event.value("branch_id").toString(), QString("br_1"));
        // The whole object is compared, so an extra key in the event data fails too. The outer
        // parentheses keep the commas of the initializer from being read as further macro
        // arguments.
        QCOMPARE(event.value("data").toObject(),
                 (QJsonObject{{"table_id", "tb_1"}, {"session_id", bill.value("id")}, {"order_id", first.value("order_id")}}));

        // A second order lands on the same bill.
        const QJsonObject second = openBill("tb_1", {}, {line("pr_13", 1)});
        // The table has one open bill at a time: the session id stays the same while each order
        // gets a new id. The summary then covers both orders, 6000 + 30000 = 36000 and 2 + 1 = 3
        // items.
        QCOMPARE(second.value("session").toObject().value("id"), bill.value("id"));
        QVERIFY(second.value("order_id") != first.value("order_id"));
        const QJsonObject summary = byId(tables("br_1"), "tb_1").value("session").toObject();
        QCOMPARE(summary.value("total").toInteger(), 6000 + 30000);
        QCOMPARE(summary.value("item_count").toInt(), 3);
        QTRY_COMPARE(eventTypes(), (QStringList{"order.created", "order.created"}));

        // The branch's own price, not the list price.
        QCOMPARE(openBill("tb_32", {}, {line("pr_1", 1)}).value("session").toObject().value("total").toInteger(), 72000);
    }

    // The controls need no user, but they still keep the rules of a bill. Only a closed bill can
    // be reopened, so an open one and a void one give the same code. Items can be cancelled only
    // while their bill is open. The "cancel twice" row sends a single request, because it_76 is
    // already cancelled in the seed.
    void billControlsRefuse_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown table") << "/_sandbox/bills" << QJsonObject{{"table_id", "tb_99"}} << 404 << "not_found";
        QTest::newRow("unknown product") << "/_sandbox/bills" << QJsonObject{{"table_id", "tb_1"}, {"items", QJsonArray{line("pr_99", 1)}}} << 422 << "invalid_body";
        QTest::newRow("quantity 100") << "/_sandbox/bills" << QJsonObject{{"table_id", "tb_1"}, {"items", QJsonArray{line("pr_1", 100)}}} << 422 << "invalid_quantity";
        QTest::newRow("close a closed bill") << "/_sandbox/bills/se_28/close" << QJsonObject{} << 409 << "session_not_open";
        QTest::newRow("reopen an open bill") << "/_sandbox/bills/se_25/reopen" << QJsonObject{} << 409 << "session_not_closed";
        QTest::newRow("reopen a void bill") << "/_sandbox/bills/se_7/reopen" << QJsonObject{} << 409 << "session_not_closed";
        QTest::newRow("cancel on a closed bill") << "/_sandbox/order-items/it_1/cancel" << QJsonObject{} << 409 << "session_not_open";
        QTest::newRow("cancel twice") << "/_sandbox/order-items/it_76/cancel" << QJsonObject{} << 409 << "item_cancelled";
    }
    void billControlsRefuse()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer a = m_http->sendJson("POST", path, body);
        QCOMPARE(a.status, status);
        QCOMPARE(errorCode(a), code);
        // Matters most for the rows that post a bill for tb_1: an unknown product or a quantity of
        // 100 must not leave an empty bill behind. In the other rows the table is simply
        // untouched.
        QVERIFY(!byId(tables("br_1"), "tb_1").contains("session"));
        QVERIFY(eventsDelivered());
        QVERIFY(eventTypes().isEmpty());
    }

    // Steps are separated by commas and run in order; types is the full list of events they cause,
    // in the same order. Closing a bill whose items were all cancelled makes it void instead of
    // closed. Reopening causes two events, because the table has a bill again.
    void billChangesAnnounceThemselves_data()
    {
        QTest::addColumn<QString>("step"); // after a bill was opened on tb_3 with two köfte
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("status"); // of the bill afterwards
        QTest::newRow("cancel an item") << "cancel" << QStringList{"order_item.cancelled"} << "open";
        QTest::newRow("close") << "close" << QStringList{"session.closed"} << "closed";
        QTest::newRow("close after everything was cancelled") << "cancel,close" << QStringList{"order_item.cancelled", "session.closed"} << "void";
        QTest::newRow("reopen") << "close,reopen" << QStringList{"session.closed", "session.reopened", "table.updated"} << "open";
    }
    void billChangesAnnounceThemselves()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, types);
        QFETCH(QString, status);
        const QJsonObject bill = openBill("tb_3", {}, {line("pr_5", 2)}).value("session").toObject();
        const QString sessionId = bill.value("id").toString();
        // The two köfte form one line with quantity 2, so cancelling this single item empties the
        // bill.
        const QString itemId = bill.value("items").toArray().first().toObject().value("id").toString();
        // Waits for order.created before the frames are cleared. If it arrived after the clear, it
        // would stand first in the list and the comparison with types would fail.
        QTRY_COMPARE(eventTypes().size(), 1);
        m_frames->clear();
        QJsonObject last;
        for (const QString &s : step.split(',')) {
            // A cancel addresses the item, while close and reopen address the bill and double as
            // the last part of its path.
            const QString path = s == "cancel" ? "/_sandbox/order-items/" + itemId + "/cancel"
                                               : "/_sandbox/bills/" + sessionId + "/" + s;
            const HttpAnswer a = m_http->sendJson("POST", path, {{"method", "card"}});
            QCOMPARE(a.status, 200);
            last = a.json.value("session").toObject();
        }
        QCOMPARE(last.value("status").toString(), status);
        // Waits for the events before the loop below reads them; over an empty list that loop
        // would check nothing.
        QTRY_COMPARE(eventTypes(), types);
        for (const QJsonObject &e : events()) {
            QCOMPARE(e.value("branch_id").toString(), QString("br_1"));
            QCOMPARE(e.value("data").toObject().value("table_id").toString(), QString("tb_3"));
            QCOMPARE(e.value("data").toObject().value("session_id").toString(), sessionId);
            if (e.value("type").toString() == "order_item.cancelled")
                QCOMPARE(e.value("data").toObject().value("item_id").toString(), itemId);
            // The expected status comes from the steps and not from the status column. In
            // "close,reopen" the bill ends up open, yet its session.closed event must still say
            // closed.
            if (e.value("type").toString() == "session.closed")
                QCOMPARE(e.value("data").toObject().value("status").toString(), step.startsWith("cancel") ? QString("void") : QString("closed"));
        }
        // The table shows the bill exactly while it is open.
        QCOMPARE(byId(tables("br_1"), "tb_3").contains("session"), status == "open");
        if (step.endsWith("reopen")) {
            // The reversal nets the payment away, so the bill asks for its whole total again.
            qint64 paid = 0;
            // Payment amounts are signed: a payment of 84000 and its reversal of -84000 add up to
            // 0.
            for (const auto &p : last.value("payments").toArray())
                paid += p.toObject().value("amount").toInteger();
            QCOMPARE(paid, 0);
            QCOMPARE(last.value("total").toInteger(), 84000);
            QVERIFY(!last.contains("closed_at"));
        }
    }

    void dailyFiguresFollowTheFloor()
    {
        // The seed's open bills count whatever the day.
        const QJsonObject start = daily();
        // Read before anything changes, to be compared again after br_1 has taken a payment.
        const qint64 otherBranch = daily("branch_id=br_2").value("revenue").toInteger();
        QCOMPARE(start.value("open_bills").toInt(), 2);
        // These are the seeded bills on tb_2 and tb_14, 140000 together. Closed bills and revenue
        // are compared with the start values instead of fixed numbers.
        QCOMPARE(start.value("open_bills_total").toInteger(), 28000 + 112000);
        QCOMPARE(start.value("currency").toString(), QString("TRY"));
        QCOMPARE(start.value("date").toString(), m_server->state().now().toLocalTime().date().toString(Qt::ISODate));

        const QString id = openBill("tb_3", {}, {line("pr_5", 2), line("pr_19", 1)}).value("session").toObject().value("id").toString();
        const QJsonObject busy = daily();
        QCOMPARE(busy.value("open_bills").toInt(), 3);
        // The new bill comes to 2 * 42000 + 5000 = 89000. While it is open it counts only under
        // open_bills_total; closing it moves the same amount to revenue and to its payment method.
        QCOMPARE(busy.value("open_bills_total").toInteger(), 140000 + 89000);
        QCOMPARE(busy.value("closed_bills"), start.value("closed_bills"));

        QCOMPARE(m_http->sendJson("POST", "/_sandbox/bills/" + id + "/close", {{"method", "card"}}).status, 200);
        const QJsonObject done = daily();
        QCOMPARE(done.value("open_bills").toInt(), 2);
        QCOMPARE(done.value("closed_bills").toInt(), start.value("closed_bills").toInt() + 1);
        QCOMPARE(done.value("revenue").toInteger(), start.value("revenue").toInteger() + 89000);
        QCOMPARE(done.value("by_method").toObject().value("card").toInteger(),
                 start.value("by_method").toObject().value("card").toInteger() + 89000);
        // Integer division, so the average is rounded down to a whole unit. The divisor is at
        // least 1, because a bill has just been closed.
        QCOMPARE(done.value("average_bill").toInteger(), done.value("revenue").toInteger() / done.value("closed_bills").toInteger());
        // The other branch never sees it.
        QCOMPARE(daily("branch_id=br_2").value("revenue").toInteger(), otherBranch);
        QCOMPARE(daily("branch_id=br_2").value("open_bills").toInt(), 1);

        // Two days on, by the sandbox clock, the day starts from nothing closed; the open bills stay.
        QCOMPARE(m_http->sendJson("POST", "/_sandbox/clock", {{"offset_seconds", 2 * 86400}}).status, 200);
        m_tokens.clear(); // the access token ran out on the way
        const QJsonObject later = daily();
        QCOMPARE(later.value("closed_bills").toInt(), 0);
        QCOMPARE(later.value("revenue").toInteger(), 0);
        // With no closed bill the average has to be 0, since there is nothing to divide by.
        QCOMPARE(later.value("average_bill").toInteger(), 0);
        QCOMPARE(later.value("open_bills").toInt(), 2);
        // The named day of the close still has it.
        const QString closeDay = done.value("date").toString();
        QCOMPARE(daily("date=" + closeDay + "&branch_id=br_1").value("closed_bills"), done.value("closed_bills"));
    }

    // The waiter asks about br_1, where listAccess lets the same role in, so the 403 is about the
    // right to see reports. The two dates fail for different reasons: 2026-13-01 has the right
    // shape but no such month, and 20260101 is a real day in the wrong shape.
    void dailyRefuses_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("waiter lacks reports") << "waiter" << "branch_id=br_1" << 403 << "forbidden";
        QTest::newRow("unknown branch") << "owner" << "branch_id=br_99" << 404 << "not_found";
        QTest::newRow("malformed date") << "owner" << "date=2026-13-01" << 422 << "invalid_range";
        QTest::newRow("date without dashes") << "owner" << "date=20260101" << 422 << "invalid_range";
    }
    void dailyRefuses()
    {
        QFETCH(QString, who);
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer a = as(who, "GET", "/v1/reports/daily?" + query);
        QCOMPARE(a.status, status);
        QCOMPARE(errorCode(a), code);
    }
};

QTEST_GUILESS_MAIN(TestSandboxFloor)
#include "tst_sandbox_floor.moc"
