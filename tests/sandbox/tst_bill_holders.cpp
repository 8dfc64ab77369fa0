/*
 * Drives a table's bill holder with loads and realtime events, then checks its state and counts
 * the requests it caused. Each test starts from the net, repository, feed and last-closed family
 * that init() builds, and makes its own holder from them. Bills are opened and closed through
 * sandbox endpoints, bypassing the holder, and FakeFeed then delivers the event that makes it look
 * again. Answers arrive asynchronously, so tests wait with the QTRY macros before making plain
 * checks. The final test compares JSON request bodies without a holder.
 */
#include "netfixture.h"
#include "providers/billholder.h"
#include "realtime/realtimefeed.h"
#include "repositories/bills/billrepository.h"

#include <QSignalSpy>

using namespace pelvo;

namespace {
// A realtime channel the test speaks for.
class FakeFeed : public RealtimeFeed
{
public:
    // Emitting the base class's signal directly delivers an event without a connection. The second
    // field is the same for every event; only type and data vary.
    void send(const QString &type, const QJsonObject &data) { emit eventReceived(RealtimeEvent{type, QStringLiteral("br_1"), data}); }
};
} // namespace

// A table's bill holder against the sandbox: its loads, its realtime reloads and a bill that
// disappears because it was closed elsewhere.
class TestBillHolders : public QObject
{
    Q_OBJECT

    NetFixture m_net;
    std::unique_ptr<BillRepository> m_repository;
    std::unique_ptr<FakeFeed> m_feed;
    std::unique_ptr<KeyedFamily<LastClosedBillHolder>> m_lastClosed;
    QStringList m_tablesStale;

    // The holder borrows raw pointers to the fixture's objects, so it must not outlive them. Tests
    // keep it in a local, which is destroyed before cleanup() runs.
    std::unique_ptr<BillHolder> holder(const QString &table)
    {
        return std::make_unique<BillHolder>(table, m_repository.get(), m_feed.get(), m_lastClosed.get(),
                                              [this](const QString &b) { m_tablesStale << b; });
    }
    // Returns the new bill's session id, or an empty string if the answer has none.
    QString openBill(const QString &table)
    {
        const HttpAnswer a = m_net.http->sendJson("POST", "/_sandbox/bills",
                                                  {{"table_id", table}, {"items", QJsonArray{QJsonObject{{"product_id", "pr_2"}, {"quantity", 2}}}}});
        return a.json.value("session").toObject().value("id").toString();
    }
    // The count is cumulative within a test, so expected numbers include the holder's first load.
    // The path may hold wildcards.
    int requestsTo(const QString &path) { return int(m_net.requests(path).size()); }

private slots:
    void init()
    {
        m_net.start();
        m_net.signInOwner();
        m_repository = std::make_unique<BillRepository>(m_net.api.get());
        m_feed = std::make_unique<FakeFeed>();
        m_lastClosed = std::make_unique<KeyedFamily<LastClosedBillHolder>>(
            [](const QString &t) { return new LastClosedBillHolder(t); });
        m_tablesStale.clear();
    }
    void cleanup()
    {
        // The repository goes before the net stops, since it was built on the net's api pointer.
        m_lastClosed.reset();
        m_feed.reset();
        m_repository.reset();
        m_net.stop();
    }

    void freeTableHoldsNoBill()
    {
        auto bills = holder("tb_1");
        QTRY_VERIFY(bills->isReady());
        QVERIFY(!bills->hasBill());
        // A refresh that still finds nothing fetches no bill by id.
        m_feed->send("table.updated", {{"table_id", "tb_1"}});
        QTRY_COMPARE(requestsTo("/v1/tables/tb_1/session"), 2);
        QCOMPARE(requestsTo("/v1/sessions/**"), 0);
    }

    void eventsForTheTableReloadAtOnce_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("reloads");
        // The test sends an unrelated event type for every row, so only the data can decide
        // whether the holder reloads.
        QTest::newRow("its table_id, any type") << QJsonObject{{"table_id", "tb_1"}} << true;
        // The table comes second in the list, so looking at the first entry alone would fail.
        QTest::newRow("listed in table_ids") << QJsonObject{{"table_ids", QJsonArray{"tb_9", "tb_1"}}} << true;
        QTest::newRow("another table") << QJsonObject{{"table_id", "tb_3"}} << false;
        QTest::newRow("no table") << QJsonObject{} << false;
    }
    void eventsForTheTableReloadAtOnce()
    {
        QFETCH(QJsonObject, data);
        QFETCH(bool, reloads);
        auto bills = holder("tb_1");
        QTRY_VERIFY(bills->isReady());
        // Opened after the empty first load, so the holder can only learn of this bill by
        // reloading.
        const QString id = openBill("tb_1");
        // Three events, three reloads: no debounce.
        for (int i = 0; i < 3; ++i)
            m_feed->send("something.else", data);
        if (reloads) {
            // One first load plus three events makes 4; merged reloads would stop short of that.
            QTRY_COMPARE(requestsTo("/v1/tables/tb_1/session"), 4);
            QTRY_COMPARE(bills->billId(), id);
            QVERIFY(!bills->isLoading());
        } else {
            // With no reload expected there is no count to wait for. Settling first gives a stray
            // request time to show up before the count is checked.
            QTRY_VERIFY(m_net.settled());
            QCOMPARE(requestsTo("/v1/tables/tb_1/session"), 1);
            QVERIFY(!bills->hasBill());
        }
    }

    void closedElsewhereBecomesTheLastClosedBill()
    {
        const QString id = openBill("tb_1");
        auto bills = holder("tb_1");
        QTRY_VERIFY(bills->hasBill());
        // The test never creates this entry, so it must already exist, still empty, while the bill
        // is open.
        LastClosedBillHolder *last = m_lastClosed->family().peek("tb_1");
        QVERIFY(last && !last->hasBill());
        QCOMPARE(m_net.http->sendJson("POST", "/_sandbox/bills/" + id + "/close", {}).status, 200);
        m_feed->send("session.closed", {{"table_id", "tb_1"}});
        QTRY_VERIFY(last->hasBill());
        QCOMPARE(last->billId(), id);
        QCOMPARE(last->bill()->status(), BillStatus::closed);
        QVERIFY(!bills->hasBill());
    }

    void vanishedBillThatCannotBeFetchedChangesNothing()
    {
        const QString id = openBill("tb_1");
        auto bills = holder("tb_1");
        QTRY_VERIFY(bills->hasBill());
        // The fault covers fetching a bill by id but not the table's own session path, so the
        // refresh still reports that the bill is gone.
        m_net.fault({{"path", "/v1/sessions/*"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}});
        QCOMPARE(m_net.http->sendJson("POST", "/_sandbox/bills/" + id + "/close", {}).status, 200);
        m_feed->send("session.closed", {{"table_id", "tb_1"}});
        QTRY_COMPARE(requestsTo("/v1/sessions/" + id), 1);
        QTRY_VERIFY(m_net.settled());
        QVERIFY(!m_lastClosed->family().peek("tb_1")->hasBill());
        QVERIFY(!bills->hasBill());
        QVERIFY(bills->isReady());
    }

    void failedRefreshKeepsTheBill()
    {
        const QString id = openBill("tb_1");
        auto bills = holder("tb_1");
        QTRY_VERIFY(bills->hasBill());
        // Set after the first load succeeded, so only the refresh meets the 503. The old bill then
        // stays and no error is exposed.
        m_net.fault({{"path", "/v1/tables/tb_1/session"}, {"action", "error"}, {"status", 503}, {"code", "maintenance"}});
        m_feed->send("order.created", {{"table_id", "tb_1"}});
        QTRY_COMPARE(requestsTo("/v1/tables/tb_1/session"), 2);
        QTRY_VERIFY(m_net.settled());
        QCOMPARE(bills->billId(), id);
        QVERIFY(bills->isReady());
        QVERIFY(bills->errorCode().isEmpty());
    }

    void firstLoadFailureIsTheError()
    {
        // Set before the holder exists, so its very first load fails and there is no earlier state
        // to keep.
        m_net.fault({{"path", "/v1/tables/tb_1/session"}, {"action", "error"}, {"status", 403}, {"code", "forbidden"}});
        auto bills = holder("tb_1");
        QTRY_VERIFY(bills->isError());
        QCOMPARE(bills->errorCode(), QString("forbidden"));
    }

    void closeWithoutBill()
    {
        auto empty = holder("tb_3");
        QTRY_VERIFY(empty->isReady());
        // The outer optional tells whether the coroutine has finished; the inner one is the error
        // it returned, if any.
        std::optional<std::optional<ApiError>> none;
        // The pointers are passed as parameters because a coroutine copies those into its frame.
        // Captures would live in the temporary lambda, which is gone after this statement.
        [](BillHolder *b, auto *out) -> QCoro::Task<void> {
            auto t = b->closeOpenBill({});
            *out = co_await std::move(t);
        }(empty.get(), &none);
        QTRY_VERIFY(none.has_value());
        QCOMPARE(none->value().message(), QString("no bill"));

    }

    void requestBodies()
    {
        const Customer customer("Ada", "", "");
        QCOMPARE(BillRepository::closeBody({Payment("cash", 500, std::nullopt, std::nullopt)}, std::nullopt, std::nullopt),
                 (QJsonObject{{"payments", QJsonArray{QJsonObject{{"method", "cash"}, {"amount", 500}}}}}));
        // A customer's empty phone and note are still written, while an absent customer, reason or
        // overpay leaves its key out, as the cash case shows.
        QCOMPARE(BillRepository::closeBody({Payment("on_account", 500, customer, std::nullopt)}, AdjustReason("Diğer", "n"), "tip"),
                 (QJsonObject{{"payments", QJsonArray{QJsonObject{{"method", "on_account"}, {"amount", 500},
                                                                  {"customer", QJsonObject{{"name", "Ada"}, {"phone", ""}, {"note", ""}}}}}},
                              {"accept_short", QJsonObject{{"reason", "Diğer"}, {"note", "n"}}},
                              {"overpay", "tip"}}));
        QVERIFY(!BillRepository::discountBody(AdjustReason("r", ""), "percent", 10, std::nullopt).contains("item_id"));
        QCOMPARE(BillRepository::discountBody(AdjustReason("r", "n"), "amount", 100, QString("it_1")).keys().size(), 5);
        const Product tea("p", "c", "Tea", {}, 1, true, {}, {}, {}, {}, {});
        // Lines of the same product stay separate, 2 and 1 rather than 3, and an empty note is
        // omitted.
        QCOMPARE(BillRepository::orderBody("k", {CartLine(tea, 2, ""), CartLine(tea, 1, "hot")}),
                 (QJsonObject{{"idempotency_key", "k"},
                              {"items", QJsonArray{QJsonObject{{"product_id", "p"}, {"quantity", 2}},
                                                   QJsonObject{{"product_id", "p"}, {"quantity", 1}, {"note", "hot"}}}}}));
    }
};

QTEST_GUILESS_MAIN(TestBillHolders)
#include "tst_bill_holders.moc"
