/*
 * Stress-tests order sending by counting. Each round fills a new cart for one of four tables and
 * sends it, usually through an injected fault, until the cart is empty, which marks success. The
 * cart keeps a pending key after a failure whose outcome is unknown, so that a retry can be
 * matched to the first attempt. The test records what was put into the carts and at the end
 * compares it, per product, with what the sandbox's sessions hold.
 */
#include "cartholder.h"
#include "netfixture.h"
#include "repositories/bills/billrepository.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

using namespace pelvo;

namespace {

// Runs one send and reports through the pointer. An empty outer optional means still running, an
// empty inner one means sent, and a filled inner one carries the error. The caller does not await
// it, so the cart and the result must stay alive until the outer optional is set.
QCoro::Task<void> sendInto(CartHolder *cart, std::optional<std::optional<ApiError>> *out)
{
    auto task = cart->sendOrder(QStringLiteral("br_1"));
    *out = co_await std::move(task);
}

// Builds a minimal product whose name is its id. Only the id matters to the final count; the other
// values are fixed fillers.
Product product(const QString &id) { return Product(id, "ca_1", id, {}, 100, true, {}, std::nullopt, std::nullopt, std::nullopt, true); }

} // namespace

// Orders sent through faults of every kind that leave the outcome unknown, each retried until it
// succeeds, with lines added between attempts: the service holds every ordered item exactly once.
class TestOrderExactlyOnce : public QObject
{
    Q_OBJECT

    NetFixture m_net;

    // Waits inside an event loop instead of sleeping, so network replies and timers go on being
    // handled meanwhile.
    void waitMs(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

private slots:
    void init()
    {
        m_net.start();
        const QJsonObject session = m_net.login("waiter@demo.pelvo.test").value("session").toObject();
        QVERIFY(!session.isEmpty());
        // The session is set up by hand: the access token goes to the client and the refresh token
        // to the secure store.
        m_net.api->setAccessToken(session.value("access_token").toString());
        m_net.store->put(QString::fromLatin1(SecureStore::kRefreshToken), session.value("refresh_token").toString());
        // A short receive limit, so a delay fault turns into a time-out quickly.
        ApiClient::Timeouts timeouts;
        // The delay fault further down uses 90, well past this limit of 40, so a delayed order
        // ends as a time-out on the client while the service may still carry it out.
        timeouts.receive = ApiClient::Clock{40};
        m_net.api->setTimeouts(timeouts);
    }
    void cleanup() { m_net.stop(); }

    void everyItemOnce()
    {
        // The variable sets the length of the run. Unset, not a number, zero or negative all fall
        // back to 1000.
        const int sends = qEnvironmentVariableIntValue("PELVO_EXACTLY_ONCE_SENDS") > 0
                              ? qEnvironmentVariableIntValue("PELVO_EXACTLY_ONCE_SENDS") : 1000;
        // A fixed seed, so that runs draw from the same sequence of numbers and a failure is
        // easier to bring back.
        QRandomGenerator random(20261231);
        BillRepository repository(m_net.api.get());
        const QStringList tables{"tb_1", "tb_3", "tb_4", "tb_5"};
        const QStringList products{"pr_2", "pr_3", "pr_4", "pr_5", "pr_6", "pr_7"};
        // What the waiter put into the carts, and what the sandbox holds, per product.
        QHash<QString, qint64> ordered;
        QHash<QString, int> faultsUsed;
        // Ids of the sessions that exist before the first order; their items are left out of the
        // final count.
        QSet<QString> seeded;
        for (const QJsonObject &s : m_net.server->state().collection("sessions").all())
            seeded.insert(s.value("id").toString());
        QElapsedTimer clock;
        clock.start();

        for (int n = 0; n < sends; ++n) {
            // Takes the tables in turn: orders 0 to 3 go to tb_1, tb_3, tb_4 and tb_5, and order 4
            // is back at tb_1.
            const QString table = tables[n % tables.size()];
            CartHooks hooks;
            // Captures the repository by reference, which is valid because it is declared outside
            // the loop and outlives each cart.
            hooks.placeOrder = [&repository](QString t, QString k, QList<CartLine> l) { return repository.placeOrder(t, k, l); };
            CartHolder cart(table, std::move(hooks));
            // Adds one product one to three times and books the same number in the expected
            // totals. Cart and totals must change together here, or the comparison at the end
            // means nothing.
            auto addSome = [&] {
                const QString id = products[random.bounded(int(products.size()))];
                const int times = 1 + random.bounded(3);
                for (int i = 0; i < times; ++i)
                    cart.addProduct(product(id));
                ordered[id] += times;
            };
            addSome();
            if (random.bounded(2))
                addSome();

            for (int attempt = 0; !cart.isEmpty(); ++attempt) {
                // Bounds the retries. Only about half of them are faulted, so 60 failures in a row
                // would point to a send that cannot recover.
                QVERIFY2(attempt < 60, "a send that never succeeds");
                // Every first attempt is faulted; a retry half of the time.
                if (attempt == 0 || random.bounded(2)) {
                    // The kinds cover both sides of the commit: "drop", "502" and "unreadable"
                    // strike after the order is stored, where a blind resend would double it,
                    // while the "_before" kinds set no such phase.
                    static const QStringList kinds{"drop", "502", "in_progress", "unreadable", "drop_before", "502_before"};
                    // Delays cost real time: fewer of them.
                    const QString kind = random.bounded(30) == 0 ? QString("delay")
                                                                 : kinds[random.bounded(int(kinds.size()))];
                    QJsonObject fault{{"path", "/v1/tables/*/orders"}};
                    if (kind == "drop")
                        fault = {{"path", "/v1/tables/*/orders"}, {"action", "drop"}, {"phase", "after_commit"}};
                    else if (kind == "502")
                        fault = {{"path", "/v1/tables/*/orders"}, {"action", "error"}, {"status", 502}, {"code", "bad_gateway"},
                                 {"phase", "after_commit"}};
                    else if (kind == "delay")
                        fault = {{"path", "/v1/tables/*/orders"}, {"action", "delay"}, {"delay_ms", 90}};
                    else if (kind == "in_progress")
                        fault = {{"path", "/v1/tables/*/orders"}, {"action", "error"}, {"status", 409}, {"code", "request_in_progress"}};
                    else if (kind == "unreadable")
                        fault = {{"path", "/v1/tables/*/orders"}, {"action", "body"}, {"status", 200}, {"raw", "[]"},
                                 {"phase", "after_commit"}};
                    else if (kind == "drop_before")
                        fault = {{"path", "/v1/tables/*/orders"}, {"action", "drop"}};
                    else
                        fault = {{"path", "/v1/tables/*/orders"}, {"action", "error"}, {"status", 502}, {"code", "bad_gateway"}};
                    m_net.fault(fault);
                    ++faultsUsed[kind];
                }
                std::optional<std::optional<ApiError>> out;
                sendInto(&cart, &out);
                // Spun by hand: the polling of QTRY would cost most of the run.
                QDeadlineTimer deadline(5000);
                while (!out.has_value() && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                // A send that has not finished within five seconds fails the test here, before its
                // result is read.
                QVERIFY(out.has_value());
                if (out->has_value()) {
                    const ApiError &e = **out;
                    // Each injected failure must be one that keeps the key. If the key were
                    // dropped, the retry would count as a new order and could be stored twice.
                    QVERIFY2(keepsPendingKey(e), qPrintable(e.toString()));
                    QVERIFY(cart.state().pendingKey());
                    if (e.code() == u"request_in_progress")
                        waitMs(10);
                    // Now and then the waiter adds to the cart before the retry.
                    if (random.bounded(3) == 0)
                        addSome();
                }
            }
            // Clears a fault that was not used up, so it cannot strike the next round's order.
            m_net.http->send("DELETE", "/_sandbox/faults");
            // Keeps the bills small: every few orders the table's bill is paid.
            if (n % 40 == 39)
                for (const QString &t : tables)
                    if (const auto open = m_net.server->state().collection("sessions").all(); !open.isEmpty())
                        for (const QJsonObject &s : open)
                            if (s.value("table_id").toString() == t && s.value("status").toString() == u"open")
                                m_net.http->sendJson("POST", "/_sandbox/bills/" + s.value("id").toString() + "/close", {});
        }
        // Held requests still running finish before the count.
        waitMs(250);

        QHash<QString, qint64> held;
        // Goes through closed sessions as well as open ones, since the bills paid during the run
        // still hold ordered items.
        for (const QJsonObject &s : m_net.server->state().collection("sessions").all()) {
            if (seeded.contains(s.value("id").toString()))
                continue;
            for (const auto &v : s.value("items").toArray()) {
                const QJsonObject item = v.toObject();
                // Counts only items recorded under this waiter id, and by quantity, because one
                // item may stand for several additions.
                if (item.value("waiter_id").toString() == u"us_3")
                    held[item.value("product_id").toString()] += item.value("quantity").toInteger();
            }
        }
        qInfo() << sends << "sends in" << clock.elapsed() << "ms; faults" << faultsUsed;
        // Equality catches errors in both directions: three pieces ordered but stored twice give 6
        // against 3, and a lost order gives less than was booked.
        QCOMPARE(held, ordered);
    }
};

// Needs only a core application with an event loop, as nothing here draws or uses a window.
QTEST_GUILESS_MAIN(TestOrderExactlyOnce)
#include "tst_order_exactly_once.moc"
