/*
 * Drives a cart's line edits and its order sending against a fake service that holds each request
 * until the test releases it. init() wires a new cart to that service and to hooks that record
 * bills and stale data and hand out numbered keys. A sending test starts sendInto(), looks at the
 * state while the request waits, releases one reply with answer(), then spins the event loop until
 * its result slot fills. cleanup() drains requests still waiting before it destroys the cart and
 * the service.
 */
#include "cartholder.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QTest>

using namespace pelvo;

namespace {

// Availability and branch price stay unset unless a test passes them. The cart accepts such a
// product, so a plain "+p1" step counts 100 towards the total.
Product product(const QString &id, qint64 price = 100, bool active = true, std::optional<bool> available = std::nullopt,
                std::optional<qint64> effective = std::nullopt)
{
    return Product(id, "ca_1", "Name " + id, {}, price, active, {}, std::nullopt, effective, std::nullopt, available);
}

// "p1×2[no ice], p2×1" in cart order.
QString linesText(const QList<CartLine> &lines)
{
    // An empty cart gives "", which is what the rows expect when nothing is left. The brackets
    // appear only for a non-empty note, so a note trimmed to nothing reads "p1×1".
    QStringList out;
    for (const CartLine &l : lines)
        out << l.product().id() + QStringLiteral("×") + QString::number(l.quantity()) + (l.note().isEmpty() ? QString() : "[" + l.note() + "]");
    return out.join(", ");
}

// Only the id is read back, through the billArrived hook. The other fields are fixed apart from
// the current time, so whole bills should not be compared.
Bill bill(const QString &id)
{
    return Bill(id, "br_1", "tb_1", "T1", BillStatus::open, 0, QDateTime::currentDateTimeUtc(), {}, {}, std::nullopt, std::nullopt,
                0, 0, 0, 0, false, 0, 0, {});
}

// The service as the cart sees it: each call is recorded and waits until the test answers it.
class FakeService : public QObject
{
    Q_OBJECT
public:
    // Holds copies taken at the moment of the call, so later edits of the cart cannot change what
    // a test compares.
    struct Call {
        QString table;
        QString key;
        QList<CartLine> lines;
    };
    // Kept in sending order: calls[1] is the second request of the test, whether it is a retry or
    // a new order.
    QList<Call> calls;
    // Results queued by answer() and not yet taken by a resumed place().
    QList<ApiResult<PlacedOrder>> answers;
    // Number of place() calls suspended at their co_await; cleanup() loops until it is back to 0.
    int waiting = 0;

    // The parameters are taken by value because the coroutine reads its frame after the caller's
    // arguments are gone. One answer() wakes every suspended call but queues a single result, so
    // at most one call may wait at a time.
    QCoro::Task<ApiResult<PlacedOrder>> place(QString table, QString key, QList<CartLine> lines)
    {
        // Recorded before the wait. QCoro runs a coroutine at once up to its first suspension, so
        // a test can check the call as soon as sendInto() returns.
        calls.append({table, key, lines});
        ++waiting;
        // A signal is not remembered, so answer() has to come after the call has reached this
        // wait.
        co_await qCoro(this, &FakeService::answered);
        --waiting;
        co_return answers.takeFirst();
    }
    void answer(ApiResult<PlacedOrder> result)
    {
        // Queued before the signal, because emitting it can resume place() at once, and that takes
        // the first result.
        answers.append(std::move(result));
        emit answered();
    }
signals:
    void answered();
};

// Both kinds of success carry the same order and bill, so only the replayed flag can make a
// difference. The bill hook then records "tb_1:se_1".
ApiResult<PlacedOrder> placed(bool replayed) { return ApiResult<PlacedOrder>::ok(PlacedOrder("or_1", replayed, bill("se_1"))); }
ApiResult<PlacedOrder> failed(ApiError e) { return ApiResult<PlacedOrder>::err(std::move(e)); }

// Bumped after each test: a send that ends after its test returned must not write into that
// test's gone locals.
int g_testRun = 0;

// The outer optional is empty while the send runs. Once it is set, an empty inner one means no
// error, which includes a send that had nothing to do. Callers drop the returned task; the
// coroutine still runs to its end.
QCoro::Task<void> sendInto(CartHolder *cart, std::optional<std::optional<ApiError>> *out)
{
    // Read before the first suspension, so it is the number of the test that started the send.
    // cleanup() changes the global one, and the comparison below then skips the write through
    // `out`.
    const int run = g_testRun;
    auto task = cart->sendOrder("br_1");
    std::optional<ApiError> result = co_await std::move(task);
    if (run == g_testRun)
        *out = std::move(result);
}

} // namespace

// Lets QTest store an ApiError in a data column and fetch it again. The macro has to stand outside
// any namespace, with the type's full name.
Q_DECLARE_METATYPE(pelvo::ApiError)

class TestCart : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> m_service;
    // Declared after the service, so it is also destroyed before it by default; its placeOrder
    // hook holds a plain pointer to the service.
    std::unique_ptr<CartHolder> m_cart;
    // One entry for each hook call, so the comparisons also catch a hook that fires twice.
    QStringList m_bills, m_productsStale, m_tablesStale;
    // Keys handed out so far. A test can tell a reused key from a new one by its number.
    int m_keys = 0;

    // Builds a new product each time, so repeated adds join one line by id, not by object.
    void add(const QString &id, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_cart->addProduct(product(id));
    }

private slots:
    // QTest runs this before each data row as well as each plain test, so every row begins with an
    // empty cart and "key-1" as its first key.
    void init()
    {
        m_service = std::make_unique<FakeService>();
        m_bills.clear();
        m_productsStale.clear();
        m_tablesStale.clear();
        m_keys = 0;
        CartHooks hooks;
        FakeService *service = m_service.get();
        // Captures the plain service pointer, so the service has to outlive the cart and any call
        // in flight.
        hooks.placeOrder = [service](QString t, QString k, QList<CartLine> l) { return service->place(t, k, l); };
        hooks.billArrived = [this](const QString &table, const Bill &b) { m_bills << table + ":" + b.id(); };
        hooks.productsStale = [this](const QString &branch) { m_productsStale << branch; };
        hooks.tablesStale = [this](const QString &branch) { m_tablesStale << branch; };
        hooks.newKey = [this] { return QString("key-%1").arg(++m_keys); };
        // The table is fixed for the cart's life, while the branch is passed with each send.
        m_cart = std::make_unique<CartHolder>("tb_1", std::move(hooks));
    }
    void cleanup()
    {
        // Must come before the drain: the sends that end below would otherwise write into locals
        // of the test that has returned.
        ++g_testRun;
        // Lets calls still waiting run out before their cart and service go.
        while (m_service && m_service->waiting > 0) {
            m_service->answer(failed(ApiError::networkError("cancel")));
            // Gives continuations that wait for the event loop a turn before the count is looked
            // at again.
            QCoreApplication::processEvents();
        }
        // The cart goes first because its hook points into the service.
        m_cart.reset();
        m_service.reset();
    }

    // Edits of the lines, each row a script: "+id" adds one, "+id*n" adds n times, "=id:n" sets the
    // quantity, "~id:text" sets the note, "!soldout", "!inactive", "!effective" add special products.
    void editRules_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("lines");
        // QTest compares column types exactly, so the totals are written as qint64(300); a bare
        // 300 would be an int and be refused.
        QTest::addColumn<qint64>("total");
        QTest::newRow("adds keep first-added order") << QStringList{"+p1", "+p2", "+p1"} << "p1×2, p2×1" << qint64(300);
        // The adds past 99 are dropped without an error: 99 × 100 = 9900.
        QTest::newRow("100 adds stop at 99") << QStringList{"+p1*100"} << "p1×99" << qint64(9900);
        QTest::newRow("quantity 150 is 99") << QStringList{"+p1", "=p1:150"} << "p1×99" << qint64(9900);
        QTest::newRow("quantity 0 removes") << QStringList{"+p1", "+p2", "=p1:0"} << "p2×1" << qint64(100);
        QTest::newRow("quantity -1 removes") << QStringList{"+p1", "=p1:-1"} << "" << qint64(0);
        // Setting 0 gives up the line's place, so the later add appends p1 behind p2.
        QTest::newRow("removed and added again goes last") << QStringList{"+p1", "+p2", "=p1:0", "+p1"} << "p2×1, p1×1" << qint64(200);
        QTest::newRow("quantity of a product not in the cart") << QStringList{"=p9:3"} << "" << qint64(0);
        QTest::newRow("note trimmed") << QStringList{"+p1", "~p1:  no ice  "} << "p1×1[no ice]" << qint64(100);
        QTest::newRow("note of spaces is empty") << QStringList{"+p1", "~p1:   "} << "p1×1" << qint64(100);
        QTest::newRow("note kept through adds and quantity") << QStringList{"+p1", "~p1:hot", "+p1", "=p1:5"} << "p1×5[hot]" << qint64(500);
        QTest::newRow("note of a product not in the cart") << QStringList{"~p9:x"} << "" << qint64(0);
        QTest::newRow("sold out is not added") << QStringList{"!soldout"} << "" << qint64(0);
        QTest::newRow("inactive is not added") << QStringList{"!inactive"} << "" << qint64(0);
        // The product has base price 999 and branch price 250, so two of them cost 2 × 250 = 500,
        // not 1998.
        QTest::newRow("branch price wins over base price") << QStringList{"!effective", "!effective"} << "pe×2" << qint64(500);
    }
    void editRules()
    {
        QFETCH(QStringList, script);
        QFETCH(QString, lines);
        QFETCH(qint64, total);
        for (const QString &step : script) {
            const QString arg = step.mid(1);
            if (step.startsWith('+')) {
                // Without a "*" there is one part and the count is 1; "p1*100" splits into "p1"
                // and 100.
                const QStringList parts = arg.split('*');
                add(parts[0], parts.size() > 1 ? parts[1].toInt() : 1);
            } else if (step.startsWith('=')) {
                m_cart->setQuantity(arg.section(':', 0, 0), arg.section(':', 1).toInt());
            } else if (step.startsWith('~')) {
                // Takes everything after the first colon with its spaces, so trimming is left to
                // the cart and a note may itself contain colons.
                m_cart->setNote(arg.section(':', 0, 0), arg.section(':', 1));
            } else if (step == "!soldout") {
                // Active but not available, while the next case is available but not active, so
                // each flag is shown to block the add by itself.
                m_cart->addProduct(product("ps", 100, true, false));
            } else if (step == "!inactive") {
                m_cart->addProduct(product("pi", 100, false, true));
            } else if (step == "!effective") {
                m_cart->addProduct(product("pe", 999, true, true, 250));
            }
        }
        QCOMPARE(linesText(m_cart->state().lines()), lines);
        QCOMPARE(m_cart->total(), total);
        // Edits alone never create a key; one is drawn only when an order is sent.
        QVERIFY(!m_cart->state().pendingKey());
    }

    // What a failed send leaves: whether the key survives, and whether the products reload.
    void failureRule_data()
    {
        // The key survives when the order may have been taken after all: no usable reply, a 5xx,
        // or a request still in progress. A clear refusal drops it. Two 409 rows differ, so the
        // status alone does not decide; the error code does.
        QTest::addColumn<ApiError>("error");
        QTest::addColumn<bool>("keyKept");
        QTest::addColumn<bool>("productsReload");
        QTest::newRow("no reply") << ApiError::networkError("connectionError") << true << false;
        QTest::newRow("time-out") << ApiError::networkError("receiveTimeout") << true << false;
        QTest::newRow("502") << ApiError::serverError(502, "http_502") << true << false;
        QTest::newRow("500") << ApiError::serverError(500, "internal_error") << true << false;
        QTest::newRow("request in progress") << ApiError::serverError(409, "request_in_progress") << true << false;
        QTest::newRow("unreadable 2xx") << ApiError::unknownError("order reply: missing \"order_id\"") << true << false;
        QTest::newRow("product unavailable") << ApiError::serverError(409, "product_unavailable") << false << true;
        QTest::newRow("empty order") << ApiError::serverError(422, "empty_order") << false << false;
        QTest::newRow("table inactive") << ApiError::serverError(409, "table_inactive") << false << false;
        QTest::newRow("forbidden") << ApiError::serverError(403, "forbidden") << false << false;
        QTest::newRow("session expired") << ApiError::sessionExpired() << false << false;
    }
    void failureRule()
    {
        QFETCH(ApiError, error);
        QFETCH(bool, keyKept);
        QFETCH(bool, productsReload);
        add("p1", 2);
        std::optional<std::optional<ApiError>> out;
        sendInto(m_cart.get(), &out);
        // True without spinning the event loop, as the send runs straight through to the service's
        // wait.
        QVERIFY(m_cart->sending());
        m_service->answer(failed(error));
        QTRY_VERIFY(out.has_value());
        QCOMPARE(out->value(), error);
        QVERIFY(!m_cart->sending());
        // A failure leaves the lines as they were, whether or not the key is kept.
        QCOMPARE(linesText(m_cart->state().lines()), QString("p1×2"));
        QCOMPARE(m_cart->state().pendingKey().has_value(), keyKept);
        QCOMPARE(m_productsStale, productsReload ? QStringList{"br_1"} : QStringList{});
        QVERIFY(m_bills.isEmpty());

        // The next send reuses the key exactly when it was kept.
        out.reset();
        // The slot was emptied first; otherwise the wait below would pass at once on the first
        // send's result.
        sendInto(m_cart.get(), &out);
        QCOMPARE(m_service->calls.size(), 2);
        // A kept key means newKey is not called again, so "key-1" returns. A dropped one makes
        // this the second draw, "key-2".
        QCOMPARE(m_service->calls[1].key, keyKept ? QString("key-1") : QString("key-2"));
        m_service->answer(placed(keyKept));
        QTRY_VERIFY(out.has_value());
        QVERIFY(m_cart->isEmpty());
        QVERIFY(!m_cart->state().pendingKey());
    }

    // Lines added after an attempt with an unknown outcome: the retry under the kept key carries
    // the first attempt's lines again, so whichever attempt the service kept, the success removes
    // exactly those and the additions stay for the next order.
    void retryAfterUnknownOutcome_data()
    {
        QTest::addColumn<bool>("replayed");
        QTest::newRow("answered as a replay") << true;
        QTest::newRow("answered as a new order") << false;
    }
    void retryAfterUnknownOutcome()
    {
        QFETCH(bool, replayed);
        add("p1", 3);
        m_cart->setNote("p1", "well done");
        std::optional<std::optional<ApiError>> out;
        sendInto(m_cart.get(), &out);
        m_service->answer(failed(ApiError::networkError("connectionError")));
        QTRY_VERIFY(out.has_value());

        add("p1");
        add("p2");
        // The lines can be edited again once the failed send has ended, even with its key pending.
        QCOMPARE(linesText(m_cart->state().lines()), QString("p1×4[well done], p2×1"));
        out.reset();
        sendInto(m_cart.get(), &out);
        QCOMPARE(m_service->calls.size(), 2);
        QCOMPARE(m_service->calls[1].key, m_service->calls[0].key);
        // Three, not the four now in the cart: the lines of an unsettled attempt are stored apart
        // from the lines being edited.
        QCOMPARE(linesText(m_service->calls[1].lines), QString("p1×3[well done]"));
        m_service->answer(placed(replayed));
        QTRY_VERIFY(out.has_value());
        QVERIFY(!out->has_value());
        // Four p1 less the three ordered leaves one, with its note; p2 was not part of the attempt
        // and stays whole.
        QCOMPARE(linesText(m_cart->state().lines()), QString("p1×1[well done], p2×1"));
        QVERIFY(!m_cart->state().pendingKey());
        QCOMPARE(m_bills, QStringList{"tb_1:se_1"});
        // A single entry after two sends: only the success marks the tables stale.
        QCOMPARE(m_tablesStale, QStringList{"br_1"});

        // What is left is a new order with a new key.
        out.reset();
        sendInto(m_cart.get(), &out);
        // The third send but only the second key, since the retry drew none.
        QCOMPARE(m_service->calls[2].key, QString("key-2"));
        QCOMPARE(linesText(m_service->calls[2].lines), QString("p1×1[well done], p2×1"));
        m_service->answer(placed(false));
        QTRY_VERIFY(out.has_value());
        QVERIFY(m_cart->isEmpty());
    }

    void inFlightIsSingleAndFrozen()
    {
        add("p1");
        m_cart->setNote("p1", "  a note ");
        std::optional<std::optional<ApiError>> first, second;
        // Already waiting at the service when this returns, so the next call finds the cart
        // sending.
        sendInto(m_cart.get(), &first);
        sendInto(m_cart.get(), &second);
        // The second activation returns at once and sends nothing.
        QVERIFY(second.has_value() && !second->has_value());
        QCOMPARE(m_service->calls.size(), 1);
        QCOMPARE(linesText(m_service->calls[0].lines), QString("p1×1[a note]"));
        // Nothing changes the lines, and clearCart waits for the reply too.
        add("p2");
        m_cart->setQuantity("p1", 5);
        m_cart->setNote("p1", "other");
        m_cart->clearCart();
        QCOMPARE(linesText(m_cart->state().lines()), QString("p1×1[a note]"));
        QVERIFY(m_cart->sending());
        m_service->answer(placed(false));
        QTRY_VERIFY(first.has_value());
        // Empty also shows that the edits made during the send were refused, not held back and
        // applied after the reply.
        QVERIFY(m_cart->isEmpty());
        QVERIFY(!m_cart->sending());
    }

    void emptyCartSendsNothing()
    {
        std::optional<std::optional<ApiError>> out;
        sendInto(m_cart.get(), &out);
        // Set without any answer(), so an empty cart ends the send without suspending.
        QVERIFY(out.has_value() && !out->has_value());
        QVERIFY(m_service->calls.isEmpty());

        // Emptied while a key is pending: the key stays, and still nothing is sent.
        add("p1");
        out.reset();
        sendInto(m_cart.get(), &out);
        m_service->answer(failed(ApiError::networkError("connectionError")));
        QTRY_VERIFY(out.has_value());
        m_cart->setQuantity("p1", 0);
        QVERIFY(m_cart->isEmpty());
        QVERIFY(m_cart->state().pendingKey());
        out.reset();
        sendInto(m_cart.get(), &out);
        // Still the one call from before: the stored lines of the pending attempt are not sent
        // again while the cart is empty.
        QCOMPARE(m_service->calls.size(), 1);
    }

    void clearCartDropsThePendingKey()
    {
        add("p1", 2);
        std::optional<std::optional<ApiError>> out;
        sendInto(m_cart.get(), &out);
        m_service->answer(failed(ApiError::serverError(409, "request_in_progress")));
        QTRY_VERIFY(out.has_value());
        QVERIFY(m_cart->state().pendingKey());
        m_cart->clearCart();
        // Compared with a whole default state, so nothing of the old attempt may remain, the key
        // included.
        QCOMPARE(m_cart->state(), CartState());
        add("p2");
        out.reset();
        sendInto(m_cart.get(), &out);
        QCOMPARE(m_service->calls[1].key, QString("key-2"));
        QCOMPARE(linesText(m_service->calls[1].lines), QString("p2×1"));
    }

    void anotherUserDropsTheCartAndItsReply()
    {
        add("p1", 2);
        std::optional<std::optional<ApiError>> out;
        sendInto(m_cart.get(), &out);
        // Takes effect during a send, unlike clearCart(), and frees the cart for edits although
        // the old call is still waiting.
        m_cart->dropForUser();
        QCOMPARE(m_cart->state(), CartState());
        add("p2");
        // A success is the harder case, since it would normally remove lines and report a bill.
        m_service->answer(placed(true));
        QTRY_VERIFY(out.has_value());
        // The reply belonged to the previous user: the new cart and the bill holders are untouched.
        QCOMPARE(linesText(m_cart->state().lines()), QString("p2×1"));
        QVERIFY(!m_cart->state().pendingKey());
        QVERIFY(m_bills.isEmpty());
    }
};

// Creates a QCoreApplication without a GUI, which the event loop in the QTRY checks needs. The moc
// include below is required because the Q_OBJECT classes are defined in this .cpp.
QTEST_GUILESS_MAIN(TestCart)
#include "tst_cart.moc"
