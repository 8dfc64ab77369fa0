/*
 * Checks that an order is applied once per idempotency key, whatever happens to the request or its
 * reply, and that catalogue and bill reads respect price, availability and branch. order() posts a
 * cart as the waiter and itemCount() reads the table's bill back, so most tests compare what the
 * reply claims with what was stored. Two tests first register a fault with the sandbox, which then
 * delays the order or drops its reply. Each test and data row gets a fresh sandbox, since keys,
 * bills and faults would otherwise carry over.
 */
#include "sandboxtest.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <QWebSocket>

using sandbox::SandboxServer;

namespace {
// A random UUID of 36 characters, new on each call. Tests that replay must keep the returned value
// instead of calling this again.
QString newKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
} // namespace

// The order endpoint's idempotency store, the catalogue lists and the bill reads, over HTTP.
class TestSandboxOrders : public SandboxTest
{
    Q_OBJECT

    HttpAnswer order(const QString &table, const QString &key, const QJsonArray &items, int timeoutMs = 10000)
    {
        // timeoutMs is how long the client waits. A value shorter than a delay set on the server
        // abandons the request while the server still holds it.
        return as("waiter", "POST", "/v1/tables/" + table + "/orders", {{"idempotency_key", key}, {"items", items}}, timeoutMs);
    }
    int itemCount(const QString &table)
    {
        // Without an open bill "session" is null; toObject() then gives an empty object and the
        // count is 0. That lets a test poll this until a delayed order arrives. It counts lines,
        // not quantities.
        const QJsonObject s = as("waiter", "GET", "/v1/tables/" + table + "/session").json.value("session").toObject();
        return int(s.value("items").toArray().size());
    }

private slots:
    void init()
    {
        // The tests expect tb_1 to start without a bill, which the fresh start before each of them
        // provides.
        QVERIFY(startSandbox());
    }
    void cleanup()
    {
        stopSandbox();
    }

    void newOrderOpensTheBillAndAReplayAppliesNothing()
    {
        // Comparing the type demands an explicit null: a missing "session" would read as Undefined
        // and fail.
        QCOMPARE(as("waiter", "GET", "/v1/tables/tb_1/session").json.value("session").type(), QJsonValue::Null);
        const QString key = newKey();
        // The note carries spaces at both ends; the bill must hold it trimmed, as "no onions".
        const HttpAnswer first = order("tb_1", key, {line("pr_2", 2, "  no onions "), line("pr_5", 1)});
        QCOMPARE(first.status, 201);
        // The default is the opposite of the expected value, so a reply without "replayed" fails
        // instead of passing as false.
        QCOMPARE(first.json.value("replayed").toBool(true), false);
        const QJsonObject bill = first.json.value("session").toObject();
        QCOMPARE(bill.value("items").toArray().size(), 2);
        QCOMPARE(bill.value("items").toArray().at(0).toObject().value("note").toString(), QString("no onions"));
        // Two of pr_2 at 22000 and one pr_5 at 42000 make 86000.
        QCOMPARE(bill.value("total").toInteger(), 2 * 22000 + 42000);
        QTRY_COMPARE(eventTypes(), QStringList({"order.created", "table.updated"}));

        // The same key with another body, even another table: the stored reply, nothing applied.
        const HttpAnswer again = order("tb_3", key, {line("pr_1", 5)});
        // A replay answers 200 where the first call answered 201, so the status alone tells a
        // client that nothing new was created.
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json.value("replayed").toBool(), true);
        QCOMPARE(again.json.value("order_id"), first.json.value("order_id"));
        QCOMPARE(again.json.value("session"), first.json.value("session"));
        QCOMPARE(itemCount("tb_1"), 2);
        // The key is matched without regard to the table in the path, so tb_3 still has no bill.
        QCOMPARE(as("waiter", "GET", "/v1/tables/tb_3/session").json.value("session").type(), QJsonValue::Null);
        // Without this the count below could pass just because an event of the replay had not
        // arrived yet.
        QVERIFY(eventsDelivered());
        QCOMPARE(eventTypes().size(), 2);

        // A second order with a new key adds new items to the same bill, never merged.
        const HttpAnswer second = order("tb_1", newKey(), {line("pr_2", 1)});
        QCOMPARE(second.status, 201);
        QCOMPARE(second.json.value("session").toObject().value("id"), bill.value("id"));
        // pr_2 is already on the bill, yet the count goes from 2 to 3 because the new order keeps
        // a line of its own.
        QCOMPARE(itemCount("tb_1"), 3);
        const HttpAnswer byId = as("waiter", "GET", "/v1/sessions/" + bill.value("id").toString());
        QCOMPARE(byId.status, 200);
        // Read by its id, the bill is the top level of the reply; the table's route wraps it in
        // "session".
        QCOMPARE(byId.json.value("items").toArray().size(), 3);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("table");
        // A JSON value and not a string, so that a row can send a number as the key.
        QTest::addColumn<QJsonValue>("key");
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty key") << "tb_1" << QJsonValue("") << QJsonArray{line("pr_2", 1)} << 422 << "invalid_idempotency_key";
        QTest::newRow("key of 101 characters") << "tb_1" << QJsonValue(QString(101, 'k')) << QJsonArray{line("pr_2", 1)} << 422
                                               << "invalid_idempotency_key";
        QTest::newRow("numeric key") << "tb_1" << QJsonValue(7) << QJsonArray{line("pr_2", 1)} << 422 << "invalid_idempotency_key";
        QTest::newRow("no items") << "tb_1" << QJsonValue(newKey()) << QJsonArray{} << 422 << "empty_order";
        // The rows for 0 and 100 use a fresh key, a known table and a known product, so the
        // quantity is the only thing left to refuse.
        QTest::newRow("quantity 0") << "tb_1" << QJsonValue(newKey()) << QJsonArray{line("pr_2", 0)} << 422 << "invalid_quantity";
        QTest::newRow("quantity 100") << "tb_1" << QJsonValue(newKey()) << QJsonArray{line("pr_2", 100)} << 422 << "invalid_quantity";
        QTest::newRow("unknown table") << "tb_999" << QJsonValue(newKey()) << QJsonArray{line("pr_2", 1)} << 404 << "not_found";
        // An unknown product is answered like one that is switched off, with 409, whereas an
        // unknown table gives 404.
        QTest::newRow("unknown product") << "tb_1" << QJsonValue(newKey()) << QJsonArray{line("pr_999", 1)} << 409
                                         << "product_unavailable";
    }
    void refusals()
    {
        QFETCH(QString, table);
        QFETCH(QJsonValue, key);
        QFETCH(QJsonArray, items);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Posts directly because order() takes the key as a string and could not send the numeric
        // one.
        const HttpAnswer a = as("waiter", "POST", "/v1/tables/" + table + "/orders", {{"idempotency_key", key}, {"items", items}});
        QCOMPARE(a.status, status);
        QCOMPARE(errorCode(a), code);
        // Checks tb_1 whichever table the row named: no refusal may leave an opened bill behind.
        QCOMPARE(as("waiter", "GET", "/v1/tables/tb_1/session").json.value("session").type(), QJsonValue::Null);
    }

    void unavailableProductNamesItAndReleasesTheKey()
    {
        // Switches pr_5 off for br_1 through the sandbox's control path; the next line waits for
        // the event, so that later steps start from a settled state.
        QCOMPARE(m_http->sendJson("PUT", "/_sandbox/branches/br_1/products/pr_5", {{"is_available", false}}).status, 200);
        QTRY_COMPARE(eventTypes(), QStringList({"product.availability_changed"}));
        const QString key = newKey();
        const HttpAnswer refused = order("tb_1", key, {line("pr_2", 1), line("pr_5", 1), line("pr_5", 2)});
        QCOMPARE(refused.status, 409);
        QCOMPARE(errorCode(refused), QString("product_unavailable"));
        // The cart holds pr_5 on two lines, but the list names it once. pr_2, which could be
        // ordered, is not listed.
        QCOMPARE(refused.json.value("error").toObject().value("details").toObject().value("product_ids").toArray(),
                 QJsonArray({"pr_5"}));
        // The orderable line was not placed either: one unavailable product refuses the whole
        // cart.
        QCOMPARE(as("waiter", "GET", "/v1/tables/tb_1/session").json.value("session").type(), QJsonValue::Null);
        // The refusal released the key: the same key with an orderable cart is a new order.
        const HttpAnswer placed = order("tb_1", key, {line("pr_2", 1)});
        QCOMPARE(placed.status, 201);
        QCOMPARE(placed.json.value("replayed").toBool(true), false);
    }

    void keyHeldByADelayedRequestIsInProgress()
    {
        // The "*" stands in for the table id, so the fault meets orders on tb_1. It holds them for
        // 1500 ms; the 201 confirms that the fault was registered.
        QCOMPARE(m_http->sendJson("POST", "/_sandbox/faults",
                                  {{"path", "/v1/tables/*/orders"}, {"action", "delay"}, {"delay_ms", 1500}}).status, 201);
        const QString key = newKey();
        // Called for its effect, with the result dropped: the token is obtained before the request
        // that waits only 300 ms.
        tokenOf("waiter");
        // The client gives up before the delayed request runs.
        const HttpAnswer lost = order("tb_1", key, {line("pr_2", 1)}, 300);
        // The client stops at 300 ms and the server holds the order until 1500 ms. The next
        // request must fall into the gap between them.
        QVERIFY(lost.networkError);
        // The same key while its first request is unfinished gives 409, neither a second order nor
        // a replay, as there is no stored reply yet.
        const HttpAnswer busy = order("tb_1", key, {line("pr_2", 1)});
        QCOMPARE(busy.status, 409);
        QCOMPARE(errorCode(busy), QString("request_in_progress"));
        // Once the held request ran, the key replays.
        QTRY_COMPARE_WITH_TIMEOUT(itemCount("tb_1"), 1, 5000);
        // Asks for a quantity of 3 instead of 1; the reply is still the stored one and the bill
        // keeps its single line.
        const HttpAnswer replay = order("tb_1", key, {line("pr_2", 3)});
        QCOMPARE(replay.status, 200);
        QCOMPARE(replay.json.value("replayed").toBool(), true);
        QCOMPARE(itemCount("tb_1"), 1);
    }

    void dropAfterCommitReplays()
    {
        // With "after_commit" the order is stored and only the reply is lost, so the client cannot
        // tell whether it succeeded.
        QCOMPARE(m_http->sendJson("POST", "/_sandbox/faults",
                                  {{"path", "/v1/tables/*/orders"}, {"action", "drop"}, {"phase", "after_commit"}}).status, 201);
        const QString key = newKey();
        // The network layer may resend a request whose kept-alive connection closed without a
        // reply; with the same key that resend is itself a replay.
        const HttpAnswer lost = order("tb_1", key, {line("pr_2", 2)});
        QVERIFY(lost.networkError || lost.json.value("replayed").toBool());
        // One line on the bill shows that the order was kept although its reply never came, and
        // that a resend added nothing.
        QCOMPARE(itemCount("tb_1"), 1);
        // The cart now has two lines, so a count above 1 below would reveal that this body had
        // been applied.
        const HttpAnswer replay = order("tb_1", key, {line("pr_2", 2), line("pr_5", 1)});
        QCOMPARE(replay.status, 200);
        QCOMPARE(replay.json.value("replayed").toBool(), true);
        QCOMPARE(itemCount("tb_1"), 1);
    }

    void catalogueLists()
    {
        const QJsonArray categories = as("waiter", "GET", "/v1/categories").json.value("items").toArray();
        QCOMPARE(categories.size(), 6);
        QCOMPARE(categories.at(0).toObject().value("id").toString(), QString("ca_1"));
        QCOMPARE(categories.at(0).toObject().value("translations").toObject().value("en").toObject().value("name").toString(),
                 QString("Breakfast"));

        const QJsonArray admin = as("waiter", "GET", "/v1/products").json.value("items").toArray();
        QVERIFY(admin.size() > 20);
        // Without branch_id the list is the plain catalogue: it has translations but no price
        // worked out for a branch.
        QVERIFY(!admin.at(0).toObject().contains("effective_price"));
        QVERIFY(admin.at(0).toObject().contains("translations"));

        // Branch 2 has its own price for pr_1 and does not sell pr_21.
        const QJsonArray br2 = as("owner", "GET", "/v1/products?branch_id=br_2").json.value("items").toArray();
        QCOMPARE(byId(br2, "pr_1").value("effective_price").toInteger(), 72000);
        QCOMPARE(byId(br2, "pr_1").value("price_override").toInteger(), 72000);
        // The default is true, so a missing "is_available" fails here; for br_1 below the default
        // is false for the same reason.
        QCOMPARE(byId(br2, "pr_21").value("is_available").toBool(true), false);
        const QJsonArray br1 = as("owner", "GET", "/v1/products?branch_id=br_1").json.value("items").toArray();
        QCOMPARE(byId(br1, "pr_1").value("effective_price").toInteger(), 65000);
        // A branch without its own price leaves the key out, and the effective price is then 65000
        // against 72000 in br_2.
        QVERIFY(!byId(br1, "pr_1").contains("price_override"));
        QCOMPARE(byId(br1, "pr_21").value("is_available").toBool(false), true);
        QCOMPARE(as("waiter", "GET", "/v1/products?branch_id=br_2").status, 403);
        // The waiter gets 403 for a branch that exists and 404 for one that does not, so the two
        // cases stay apart even for a caller without access.
        QCOMPARE(as("waiter", "GET", "/v1/products?branch_id=br_9").status, 404);

        // A branch price is what the next order charges, and it is announced as a catalogue change.
        QCOMPARE(as("owner", "PUT", "/v1/branches/br_1/products/pr_2", {{"price_override", 25000}}).status, 200);
        QCOMPARE(as("waiter", "PUT", "/v1/branches/br_1/products/pr_2", {{"price_override", 25000}}).status, 403);
        // Price and availability may not be changed in one call. The total at the end shows that
        // the price of 1 was not taken over.
        QCOMPARE(as("owner", "PUT", "/v1/branches/br_1/products/pr_2", {{"price_override", 1}, {"is_available", true}}).status, 422);
        // Three changes were attempted and one was accepted, so exactly one event is expected.
        QTRY_COMPARE(eventTypes(), QStringList({"catalog.changed"}));
        const HttpAnswer placed = order("tb_1", newKey(), {line("pr_2", 1)});
        // Charged at the branch's 25000, not at the 22000 that pr_2 cost in the first test.
        QCOMPARE(placed.json.value("session").toObject().value("total").toInteger(), 25000);
    }
    // Reads of a bill, of a table's bill and of the history meet the same branch scope as writes.
    // se_1 is a closed bill of br_1, se_3 one of br_2, se_25 the open bill on tb_2 (br_1); tb_31
    // is in br_2. The waiter works in br_1 only, the cashier in br_2 only.
    void billReadsKeepToTheCallersBranches_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("closed bill of another branch") << "waiter" << "/v1/sessions/se_3" << 403;
        QTest::newRow("open bill of another branch") << "cashier" << "/v1/sessions/se_25" << 403;
        QTest::newRow("bill of the own branch") << "waiter" << "/v1/sessions/se_1" << 200;
        // An unknown bill gives 404 while a bill of another branch gives 403; the two must not be
        // swapped.
        QTest::newRow("unknown bill") << "waiter" << "/v1/sessions/se_999" << 404;
        // Here the path names a table and no bill, so the refusal has to follow from the branch of
        // the table.
        QTest::newRow("table's bill in another branch") << "cashier" << "/v1/tables/tb_2/session" << 403;
        QTest::newRow("table's bill in the own branch") << "cashier" << "/v1/tables/tb_31/session" << 200;
        QTest::newRow("history of another branch") << "cashier" << "/v1/branches/br_1/sessions" << 403;
        QTest::newRow("history of the own branch") << "cashier" << "/v1/branches/br_2/sessions" << 200;
        // The same bill that the waiter is refused in the first row.
        QTest::newRow("owner reads every branch") << "owner" << "/v1/sessions/se_3" << 200;
    }

    void billReadsKeepToTheCallersBranches()
    {
        QFETCH(QString, who);
        QFETCH(QString, path);
        QFETCH(int, status);
        const HttpAnswer a = as(who, "GET", path);
        QCOMPARE(a.status, status);
        // The body is examined for refusals only; the other rows are settled by their status.
        if (status == 403) {
            QCOMPARE(errorCode(a), QString("forbidden"));
            // Nothing of the bill comes with the refusal.
            QVERIFY(!a.json.contains("items"));
            QVERIFY(!a.json.contains("session"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSandboxOrders)
#include "tst_sandbox_orders.moc"
