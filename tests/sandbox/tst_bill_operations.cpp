#include "netfixture.h"
#include "providers/billholder.h"
#include "providers/businesssettingsholder.h"
#include "realtime/realtimefeed.h"
#include "repositories/bills/billrepository.h"
#include "repositories/kitchen/kitchenrepository.h"
#include "repositories/settings/settingsrepository.h"

#include <QSignalSpy>

using namespace pelvo;

namespace {
class FakeFeed : public RealtimeFeed
{
public:
    void send(const QString &type, const QJsonObject &data = {}, const QString &branch = QStringLiteral("br_1"))
    {
        emit eventReceived(RealtimeEvent{type, branch, data});
    }
};
} // namespace

// The bill's changes against the sandbox: the service's arithmetic and refusals, the holder's
// operations, a close answered with an unreadable body, and the business settings holder.
class TestBillOperations : public QObject
{
    Q_OBJECT

    NetFixture m_net;
    std::unique_ptr<BillRepository> m_bills;
    std::unique_ptr<KitchenRepository> m_kitchen;
    std::unique_ptr<SettingsRepository> m_settings;
    std::unique_ptr<FakeFeed> m_feed;
    std::unique_ptr<KeyedFamily<LastClosedBillHolder>> m_lastClosed;
    QStringList m_tablesStale;

    std::unique_ptr<BillHolder> holder(const QString &table)
    {
        auto h = std::make_unique<BillHolder>(table, m_bills.get(), m_feed.get(), m_lastClosed.get(),
                                                [this](const QString &b) { m_tablesStale << b; });
        h->setKitchenRepository(m_kitchen.get());
        return h;
    }
    QJsonObject openBill(const QString &table, const QJsonArray &items)
    {
        return m_net.http->sendJson("POST", "/_sandbox/bills", {{"table_id", table}, {"items", items}}).json.value("session").toObject();
    }
    static QJsonObject line(const QString &product, int quantity) { return {{"product_id", product}, {"quantity", quantity}}; }
    // Through the two-step sign-in where the member has it on.
    QString tokenOf(const QString &email)
    {
        const QJsonObject reply = m_net.login(email);
        if (!reply.contains("totp_token"))
            return reply.value("session").toObject().value("access_token").toString();
        const QString userId = reply.value("user_id").toString().isEmpty() ? QStringLiteral("us_2") : reply.value("user_id").toString();
        const QString code = m_net.http->send("GET", "/_sandbox/totp/" + userId).json.value("code").toString();
        return as(reply.value("totp_token").toString(), "POST", "/v1/auth/totp", {{"code", code}})
            .json.value("session").toObject().value("access_token").toString();
    }
    HttpAnswer as(const QString &token, const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        return m_net.http->send(method, path, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                {{"Authorization", "Bearer " + token.toUtf8()}, {"Content-Type", "application/json"}});
    }
    void setRules(const QJsonObject &changes)
    {
        QJsonObject settings = m_net.server->state().settings();
        QJsonObject bills = settings.value("bills").toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            bills.insert(it.key(), it.value());
        settings.insert("bills", bills);
        m_net.server->state().settings() = settings;
    }

private slots:
    void init()
    {
        m_net.start();
        m_net.signInOwner();
        m_bills = std::make_unique<BillRepository>(m_net.api.get());
        m_kitchen = std::make_unique<KitchenRepository>(m_net.api.get());
        m_settings = std::make_unique<SettingsRepository>(m_net.api.get());
        m_feed = std::make_unique<FakeFeed>();
        m_lastClosed = std::make_unique<KeyedFamily<LastClosedBillHolder>>([](const QString &t) { return new LastClosedBillHolder(t); });
        m_tablesStale.clear();
    }
    void cleanup()
    {
        m_lastClosed.reset();
        m_feed.reset();
        m_settings.reset();
        m_kitchen.reset();
        m_bills.reset();
        m_net.stop();
    }

    // Item discounts are capped at their line, bill discounts at what is left; a percent follows
    // its base when a part of the item is cancelled; a whole cancel takes its adjustments along.
    void arithmetic()
    {
        const QJsonObject s = openBill("tb_9", {line("pr_2", 2), line("pr_5", 1)}); // 44000 + 42000
        const QString id = s.value("id").toString();
        const QJsonArray items = s.value("items").toArray();
        const QString menemen = items.at(0).toObject().value("id").toString();
        const QString kofte = items.at(1).toObject().value("id").toString();
        const QString owner = tokenOf("owner@demo.pelvo.test");
        auto discount = [&](const QJsonObject &body) { return as(owner, "POST", "/v1/sessions/" + id + "/discounts", body); };

        QCOMPARE(discount({{"item_id", menemen}, {"type", "percent"}, {"value", 50}, {"reason", "Kampanya"}, {"note", ""}}).status, 200);
        // 30000 on an item with 22000 left is capped.
        HttpAnswer a = discount({{"item_id", menemen}, {"type", "amount"}, {"value", 30000}, {"reason", "Kampanya"}, {"note", ""}});
        QCOMPARE(a.json.value("discount_total").toInteger(), 44000);
        a = discount({{"type", "percent"}, {"value", 10}, {"reason", "Müdavim"}, {"note", ""}});
        QCOMPARE(a.json.value("discount_total").toInteger(), 44000 + 4200);
        QCOMPARE(a.json.value("total").toInteger(), 86000 - 48200);

        // Cancelling one Menemen halves the line: the percent discount follows, the amount one is capped.
        a = as(owner, "POST", "/v1/order-items/" + menemen + "/cancel", {{"reason", "wrong"}, {"quantity", 1}});
        QCOMPARE(a.status, 200);
        QCOMPARE(a.json.value("subtotal").toInteger(), 22000 + 42000);
        QCOMPARE(a.json.value("discount_total").toInteger(), 11000 + 11000 + 4200);
        // Comping the köfte drops nothing of the Menemen's and shrinks the bill discount's base.
        a = as(owner, "POST", "/v1/order-items/" + kofte + "/comp", {{"reason", "Personel"}, {"note", ""}});
        QCOMPARE(a.json.value("comp_total").toInteger(), 42000);
        QCOMPARE(a.json.value("discount_total").toInteger(), 22000);
        QCOMPARE(a.json.value("total").toInteger(), 0);
        QCOMPARE(as(owner, "POST", "/v1/sessions/" + id + "/discounts",
                    {{"item_id", kofte}, {"type", "percent"}, {"value", 5}, {"reason", "x"}, {"note", ""}}).json.value("error").toObject().value("code").toString(),
                 QString("item_comped"));
        // A new order grows the base of the bill's percent discount.
        openBill("tb_9", {line("pr_3", 1)}); // 24000
        a = as(owner, "GET", "/v1/sessions/" + id);
        QCOMPARE(a.json.value("discount_total").toInteger(), 22000 + 2400);
        // Cancelling the rest of the Menemen removes its discounts.
        a = as(owner, "POST", "/v1/order-items/" + menemen + "/cancel", {{"reason", "wrong"}, {"quantity", 1}});
        QCOMPARE(a.json.value("discount_total").toInteger(), 2400); // the bill's 10 % of what is left
        QCOMPARE(a.json.value("adjustments").toArray().size(), 2);
    }

    // The service's refusals of changes and closes, one row each.
    void refusals_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QJsonObject>("rules");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("code");
        const QJsonObject none;
        const QString owner = "owner@demo.pelvo.test";
        const QString manager = "manager@demo.pelvo.test";
        const QString waiter = "waiter@demo.pelvo.test";
        auto payments = [](std::initializer_list<QJsonObject> list) {
            QJsonArray a;
            for (const auto &p : list)
                a.append(p);
            return a;
        };
        const QJsonObject cash12k{{"method", "cash"}, {"amount", 12000}};
        QTest::newRow("exact") << owner << none << "close" << QJsonObject{{"payments", payments({{{"method", "cash"}, {"amount", 22000}}})}} << "";
        QTest::newRow("auto write-off") << waiter << QJsonObject{{"auto_writeoff_up_to", 100}} << "close"
                                        << QJsonObject{{"payments", payments({{{"method", "cash"}, {"amount", 21900}}})}} << "forbidden";
        QTest::newRow("auto write-off, manager") << manager << QJsonObject{{"auto_writeoff_up_to", 100}} << "close"
                                                 << QJsonObject{{"payments", payments({{{"method", "cash"}, {"amount", 21900}}})}} << "";
        QTest::newRow("short, no reason") << owner << none << "close" << QJsonObject{{"payments", payments({cash12k})}} << "short_payment";
        QTest::newRow("short, manager lacks the right") << manager << none << "close"
                                                       << QJsonObject{{"payments", payments({cash12k})}, {"accept_short", QJsonObject{{"reason", "Diğer"}}}}
                                                       << "writeoff_forbidden";
        QTest::newRow("short, write-offs off") << owner << QJsonObject{{"writeoffs_enabled", false}} << "close"
                                              << QJsonObject{{"payments", payments({cash12k})}, {"accept_short", QJsonObject{{"reason", "Diğer"}}}}
                                              << "writeoffs_disabled";
        QTest::newRow("short over the limit") << owner << QJsonObject{{"max_writeoff", 5000}} << "close"
                                             << QJsonObject{{"payments", payments({cash12k})}, {"accept_short", QJsonObject{{"reason", "Diğer"}}}}
                                             << "writeoff_limit";
        QTest::newRow("over, no choice") << owner << none << "close" << QJsonObject{{"payments", payments({{{"method", "card"}, {"amount", 30000}}})}}
                                         << "overpay_choice_required";
        QTest::newRow("change from card") << owner << none << "close"
                                          << QJsonObject{{"payments", payments({{{"method", "card"}, {"amount", 30000}}})}, {"overpay", "change"}}
                                          << "change_needs_cash";
        QTest::newRow("tips off") << owner << QJsonObject{{"tips_enabled", false}} << "close"
                                  << QJsonObject{{"payments", payments({{{"method", "card"}, {"amount", 30000}}})}, {"overpay", "tip"}} << "tips_disabled";
        QTest::newRow("on account without a name") << owner << none << "close"
                                                   << QJsonObject{{"payments", payments({{{"method", "on_account"}, {"amount", 22000}},})}}
                                                   << "customer_required";
        QTest::newRow("zero amount") << owner << none << "close" << QJsonObject{{"payments", payments({{{"method", "cash"}, {"amount", 0}}})}}
                                     << "invalid_payments";
        QTest::newRow("discount of 101 %") << owner << none << "discount"
                                           << QJsonObject{{"type", "percent"}, {"value", 101}, {"reason", "x"}} << "invalid_discount";
        QTest::newRow("discount without reason") << owner << none << "discount"
                                                 << QJsonObject{{"type", "percent"}, {"value", 10}, {"reason", "  "}} << "reason_required";
        QTest::newRow("manager over the limit") << manager << QJsonObject{{"manager_max_discount_pct", 20}} << "discount"
                                                << QJsonObject{{"type", "amount"}, {"value", 4500}, {"reason", "x"}} << "discount_limit";
        QTest::newRow("owner above the manager limit") << owner << QJsonObject{{"manager_max_discount_pct", 20}} << "discount"
                                                       << QJsonObject{{"type", "percent"}, {"value", 50}, {"reason", "x"}} << "";
        QTest::newRow("discounts off") << owner << QJsonObject{{"discounts_enabled", false}} << "discount"
                                       << QJsonObject{{"type", "percent"}, {"value", 10}, {"reason", "x"}} << "discounts_disabled";
        QTest::newRow("waiter discounts") << waiter << none << "discount"
                                          << QJsonObject{{"type", "percent"}, {"value", 10}, {"reason", "x"}} << "forbidden";
    }
    void refusals()
    {
        QFETCH(QString, who);
        QFETCH(QJsonObject, rules);
        QFETCH(QString, call);
        QFETCH(QJsonObject, body);
        QFETCH(QString, code);
        setRules(rules);
        const QString id = openBill("tb_9", {line("pr_2", 1)}).value("id").toString(); // 22000
        const QString path = "/v1/sessions/" + id + (call == u"close" ? "/close" : "/discounts");
        const HttpAnswer a = as(tokenOf(who), "POST", path, body);
        QCOMPARE(a.json.value("error").toObject().value("code").toString(), code);
        const QJsonObject stored = m_net.server->state().collection("sessions").value(id);
        QCOMPARE(stored.value("status").toString(), QString(call == u"close" && code.isEmpty() ? "closed" : "open"));
        if (call == u"discount" && !code.isEmpty())
            QVERIFY(stored.value("adjustments").toArray().isEmpty());
    }

    // A close on account opens a receivable; the reopen reverses the payments and removes it.
    void closeOnAccountThenReopen()
    {
        const QString id = openBill("tb_9", {line("pr_2", 1)}).value("id").toString();
        auto h = holder("tb_9");
        QTRY_VERIFY(h->hasBill());
        const QList<Payment> payments{Payment("cash", 2000, std::nullopt, std::nullopt),
                                      Payment("on_account", 20000, Customer("Ayşe", "", "Friday"), std::nullopt)};
        QCOMPARE(settle(h->closeOpenBill(payments)), std::optional<ApiError>());
        QVERIFY(!h->hasBill());
        QCOMPARE(m_tablesStale, QStringList{"br_1"});
        int receivables = 0;
        for (const QJsonObject &r : m_net.server->state().collection("receivables").all())
            if (r.value("session_id").toString() == id) {
                ++receivables;
                QCOMPARE(r.value("customer_name").toString(), QString("Ayşe"));
                QCOMPARE(r.value("outstanding").toInteger(), 20000);
            }
        QCOMPARE(receivables, 1);

        // Seen as closed through the holder, then reopened.
        m_lastClosed->family().acquire("tb_9")->setBill(settle(m_bills->fetchSession(id)).value());
        m_tablesStale.clear();
        QCOMPARE(settle(h->reopenTableBill(id, "wrong table")), std::optional<ApiError>());
        QVERIFY(h->hasBill());
        QVERIFY(!m_lastClosed->family().peek("tb_9")->hasBill());
        QCOMPARE(m_tablesStale, QStringList{"br_1"});
        QCOMPARE(h->bill()->payments().size(), 4);
        QCOMPARE(h->bill()->payments().at(3).amount(), -20000);
        for (const QJsonObject &r : m_net.server->state().collection("receivables").all())
            QVERIFY(r.value("session_id").toString() != id);
        m_lastClosed->family().release("tb_9");
    }

    // A reply lost on a kept-alive connection after the change was stored: the network layer
    // would send the POST again on its own and apply it twice; it is sent once and fails.
    void droppedReplyIsNotSentAgain()
    {
        const QString id = openBill("tb_9", {line("pr_2", 1)}).value("id").toString();
        // A first call keeps the connection alive for the next one.
        QVERIFY(settle(m_bills->fetchSession(id)).isOk());
        m_net.fault({{"path", "/v1/sessions/*/discounts"}, {"action", "drop"}, {"phase", "after_commit"}});
        const ApiResult<Bill> result = settle(m_bills->addDiscount(id, AdjustReason("Kampanya", ""), "amount", 1000, std::nullopt));
        QVERIFY(result.isErr());
        QVERIFY(BillHolder::outcomeUnknown(result.error()));
        QCOMPARE(m_net.requests("/v1/sessions/" + id + "/discounts").size(), 1);
        QCOMPARE(m_net.server->state().collection("sessions").value(id).value("adjustments").toArray().size(), 1);
    }

    // A 2xx whose body does not read still closed the bill.
    void unreadableCloseReplyIsASuccess()
    {
        openBill("tb_9", {line("pr_2", 1)});
        auto h = holder("tb_9");
        QTRY_VERIFY(h->hasBill());
        m_net.fault({{"path", "/v1/sessions/*/close"}, {"action", "body"}, {"status", 200}, {"raw", "[]"}, {"phase", "after_commit"}});
        QCOMPARE(settle(h->closeOpenBill({Payment("cash", 22000, std::nullopt, std::nullopt)})), std::optional<ApiError>());
        QVERIFY(!h->hasBill());
    }

    // A failure whose outcome is unknown reloads the bill before it reports; a refusal does not.
    void unknownOutcomeReloads()
    {
        openBill("tb_9", {line("pr_2", 1)});
        auto h = holder("tb_9");
        QTRY_VERIFY(h->hasBill());
        const auto loads = [this] { return m_net.requests("/v1/tables/tb_9/session").size(); };
        const qsizetype before = loads();
        m_net.fault({{"path", "/v1/sessions/*/discounts"}, {"action", "error"}, {"status", 422}, {"code", "discount_limit"}});
        std::optional<ApiError> error = settle(h->applyDiscount(AdjustReason("x", ""), "percent", 10, std::nullopt));
        QCOMPARE(error->code(), QString("discount_limit"));
        QCOMPARE(loads(), before);
        m_net.fault({{"path", "/v1/sessions/*/discounts"}, {"action", "error"}, {"status", 503}, {"code", "internal_error"}});
        QSignalSpy settling(h.get(), &BillHolder::settlingChanged);
        error = settle(h->applyDiscount(AdjustReason("x", ""), "percent", 10, std::nullopt));
        QVERIFY(error);
        QCOMPARE(loads(), before + 1);
        QCOMPARE(settling.size(), 2);
        QVERIFY(!h->settling());
    }

    // Serving goes through the kitchen's call and reloads; a cancel of part sends its quantity.
    void serveAndCancel()
    {
        const QJsonObject s = openBill("tb_9", {line("pr_4", 3)});
        const QString item = s.value("items").toArray().at(0).toObject().value("id").toString();
        auto h = holder("tb_9");
        QTRY_VERIFY(h->hasBill());
        QCOMPARE(settle(h->markItemServed({item})), std::optional<ApiError>());
        QTRY_COMPARE(h->bill()->items().at(0).prepStatus(), QString("served"));
        QCOMPARE(m_net.requests("/v1/order-items/prep").at(0).toObject().value("body").toObject().value("status").toString(), QString("served"));
        QCOMPARE(settle(h->applyCancel(item, "Out of stock", 3)), std::optional<ApiError>());
        QCOMPARE(m_net.requests("/v1/order-items/" + item + "/cancel").at(0).toObject().value("body").toObject(),
                 (QJsonObject{{"reason", "Out of stock"}, {"quantity", 3}}));
        QVERIFY(h->bill()->items().at(0).cancelled());
    }

    // A ready item of the bill closed elsewhere is served from its panel, and the panel follows.
    void serveOnTheClosedBill()
    {
        const QJsonObject s = openBill("tb_9", {line("pr_4", 1)});
        const QString item = s.value("items").toArray().at(0).toObject().value("id").toString();
        auto h = holder("tb_9");
        QTRY_VERIFY(h->hasBill());
        const QString kitchen = tokenOf("kitchen@demo.pelvo.test");
        QCOMPARE(as(kitchen, "POST", "/v1/order-items/prep", {{"item_ids", QJsonArray{item}}, {"status", "ready"}}).status, 200);
        m_net.http->sendJson("POST", "/_sandbox/bills/" + s.value("id").toString() + "/close", {});
        m_feed->send("session.closed", {{"table_id", "tb_9"}});
        LastClosedBillHolder *last = m_lastClosed->family().peek("tb_9");
        QTRY_VERIFY(last->hasBill());
        QCOMPARE(last->bill()->items().at(0).prepStatus(), QString("ready"));
        QCOMPARE(settle(h->markItemServed({item})), std::optional<ApiError>());
        QCOMPARE(last->bill()->items().at(0).prepStatus(), QString("served"));
    }

    // The settings in force: the defaults until a load succeeds, then the last good load, even
    // when a later reload fails; every "settings.changed" loads again.
    void settingsHolder()
    {
        m_net.fault({{"path", "/v1/settings/business"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}});
        BusinessSettingsHolder h(m_settings.get(), m_feed.get(), [] { return true; });
        QTRY_VERIFY(h.hasData());
        QVERIFY(!h.fromService());
        QVERIFY(!h.isError());
        QCOMPARE(h.settings(), BusinessSettings());

        m_feed->send("settings.changed", {{"section", "bills"}}, QString());
        QTRY_VERIFY(h.fromService());
        QCOMPARE(h.enabledMethods(), (QStringList{"cash", "card", "meal_voucher", "on_account"}));
        QCOMPARE(h.billRules().managerMaxDiscountPct(), 20);

        m_net.fault({{"path", "/v1/settings/business"}, {"action", "drop"}, {"count", 2}});
        const qsizetype before = m_net.requests("/v1/settings/business").size();
        m_feed->send("settings.changed", {{"section", "bills"}}, "br_2");
        QTRY_VERIFY(m_net.requests("/v1/settings/business").size() > before);
        QTRY_VERIFY(!h.isLoading());
        QVERIFY(h.fromService());
        QCOMPARE(h.billRules().managerMaxDiscountPct(), 20);

        // A write replaces the value with the reply; a refused one leaves it.
        BillRules rules(true, true, true, false, 10, 30, 0, 0, {"A", "B"});
        QCOMPARE(settle(h.applyBillRules(rules)), std::optional<ApiError>());
        QCOMPARE(h.billRules(), rules);
        const auto refused = settle(h.applyBillRules(BillRules(true, true, true, true, 101, 30, 0, 0, {"A"})));
        QCOMPARE(refused->code(), QString("invalid_rules"));
        QCOMPARE(h.billRules(), rules);
        QCOMPARE(settle(h.applyPaymentSettings({"card"}, false)), std::optional<ApiError>());
        QCOMPARE(h.enabledMethods(), QStringList{"card"});
        QVERIFY(!h.splitEnabled());
    }
};

QTEST_MAIN(TestBillOperations)
#include "tst_bill_operations.moc"
