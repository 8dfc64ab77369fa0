#include "sandboxcontrol.h"
#include "sandboxserver.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using sandbox::SandboxServer;

namespace {
const QString kPassword = QStringLiteral("Pelvo-Demo-2026");
QString errorCode(const HttpAnswer &a) { return a.json.value("error").toObject().value("code").toString(); }
} // namespace

class TestSandboxKitchen : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxServer> m_server;
    std::unique_ptr<SandboxControl> m_http;
    std::unique_ptr<QWebSocket> m_socket;
    std::unique_ptr<QSignalSpy> m_frames;
    QHash<QString, QString> m_tokens;

    QString tokenOf(const QString &who)
    {
        if (!m_tokens.contains(who)) {
            const HttpAnswer a = m_http->sendJson("POST", "/v1/auth/login",
                                                  {{"tenant", "demo"}, {"email", who + "@demo.pelvo.test"}, {"password", kPassword}});
            m_tokens.insert(who, a.json.value("session").toObject().value("access_token").toString());
        }
        return m_tokens.value(who);
    }
    HttpAnswer as(const QString &who, const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        const QByteArray bytes = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        return m_http->send(method, path, bytes, {{"Authorization", "Bearer " + tokenOf(who).toUtf8()}});
    }
    QJsonArray board(const QString &query = {})
    {
        const HttpAnswer a = as("kitchen", "GET", "/v1/branches/br_1/kitchen" + query);
        if (a.status != 200)
            qWarning() << "board" << a.status << a.body;
        return a.json.value("items").toArray();
    }
    // "order:item=status,..." per ticket, items by product name.
    static QString shape(const QJsonArray &tickets)
    {
        QStringList out;
        for (const auto &t : tickets) {
            QStringList items;
            for (const auto &v : t.toObject().value("items").toArray()) {
                const QJsonObject i = v.toObject();
                items << i.value("product_name").toString() + "/" + i.value("station").toString() + "="
                             + i.value("prep_status").toString() + (i.value("status").toString() == "cancelled" ? "x" : "");
            }
            out << t.toObject().value("table_name").toString() + ":" + items.join(",");
        }
        return out.join(";");
    }
    QList<QJsonObject> events() const
    {
        QList<QJsonObject> out;
        for (const auto &args : *m_frames) {
            const QJsonObject e = QJsonDocument::fromJson(args.first().toString().toUtf8()).object();
            if (e.value("type").toString() != QLatin1String("hello"))
                out.append(e);
        }
        return out;
    }
    QJsonObject openBill(const QString &table, const QJsonArray &items)
    {
        const HttpAnswer a = m_http->sendJson("POST", "/_sandbox/bills", {{"table_id", table}, {"items", items}, {"waiter_id", "us_3"}});
        if (a.status != 201 && a.status != 200)
            qWarning() << "opening a bill failed" << a.status << a.body;
        return a.json;
    }
    static QJsonObject line(const QString &product, int quantity) { return {{"product_id", product}, {"quantity", quantity}}; }
    static QStringList itemIdsOf(const QJsonObject &bill)
    {
        QStringList out;
        for (const auto &v : bill.value("session").toObject().value("items").toArray())
            out << v.toObject().value("id").toString();
        return out;
    }

private slots:
    void init()
    {
        m_server = std::make_unique<SandboxServer>();
        QVERIFY(m_server->start(0));
        QUrl root = m_server->baseUrl();
        root.setPath({});
        m_http = std::make_unique<SandboxControl>(root);
        QUrl ws = m_server->baseUrl();
        ws.setScheme("ws");
        ws.setPath(SandboxServer::kSocketPath);
        ws.setQuery("ticket=" + m_server->state().issueTicket({"us_1", "s1", {}}));
        m_socket = std::make_unique<QWebSocket>();
        m_frames = std::make_unique<QSignalSpy>(m_socket.get(), &QWebSocket::textMessageReceived);
        m_socket->open(ws);
        QTRY_COMPARE(m_frames->size(), 1); // hello
    }
    void cleanup()
    {
        m_frames.reset();
        m_socket.reset();
        m_http.reset();
        m_server.reset();
        m_tokens.clear();
    }

    void boardAccess_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("kitchen in its branch") << "kitchen" << "/v1/branches/br_1/kitchen" << 200 << "";
        QTest::newRow("owner anywhere") << "owner" << "/v1/branches/br_2/kitchen" << 200 << "";
        QTest::newRow("kitchen in another branch") << "kitchen" << "/v1/branches/br_2/kitchen" << 403 << "forbidden";
        QTest::newRow("waiter has no kitchen") << "waiter" << "/v1/branches/br_1/kitchen" << 403 << "forbidden";
        QTest::newRow("unknown branch") << "owner" << "/v1/branches/br_99/kitchen" << 404 << "not_found";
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
        QCOMPARE(first.value("note").toString(), QString());

        // Food, a drink and packaged water: the water needs no kitchen.
        openBill("tb_1", {line("pr_5", 2), line("pr_15", 1), line("pr_23", 1)});
        openBill("tb_1", {line("pr_19", 1)});
        QCOMPARE(shape(board()), QString("S2:Menemen/kitchen=preparing;S1:Izgara Köfte/kitchen=queued,Çay/bar=queued;S1:Ayran/bar=queued"));
        QCOMPARE(shape(board("?station=bar")), QString("S1:Çay/bar=queued;S1:Ayran/bar=queued"));
        QCOMPARE(shape(board("?station=kitchen")), QString("S2:Menemen/kitchen=preparing;S1:Izgara Köfte/kitchen=queued"));
        QCOMPARE(shape(board("?station=none")), QString());
        const QJsonArray tickets = board();
        QVERIFY(tickets[1].toObject().value("order_id").toString() != tickets[2].toObject().value("order_id").toString());
    }

    void prepStatusRules_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("kitchen marks ready") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_72"}}, {"status", "ready"}} << 200 << "";
        QTest::newRow("floor may serve") << "waiter" << QJsonObject{{"item_ids", QJsonArray{"it_72"}}, {"status", "served"}} << 200 << "";
        QTest::newRow("floor may not cook") << "waiter" << QJsonObject{{"item_ids", QJsonArray{"it_72"}}, {"status", "ready"}} << 403 << "forbidden";
        QTest::newRow("unknown status") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_72"}}, {"status", "done"}} << 422 << "invalid_status";
        QTest::newRow("unknown item") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_72", "it_999"}}, {"status", "ready"}} << 404 << "not_found";
        QTest::newRow("another branch's item") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_77"}}, {"status", "ready"}} << 403 << "forbidden";
        QTest::newRow("no items") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{}}, {"status", "ready"}} << 422 << "invalid_body";
        QTest::newRow("a closed bill's item") << "kitchen" << QJsonObject{{"item_ids", QJsonArray{"it_1"}}, {"status", "served"}} << 200 << "";
    }
    void prepStatusRules()
    {
        QFETCH(QString, who);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QString before = shape(board());
        const HttpAnswer a = as(who, "POST", "/v1/order-items/prep", body);
        QCOMPARE(a.status, status);
        QCOMPARE(errorCode(a), code);
        if (status != 200) {
            // A refused call changes nothing, not even part of the list.
            QCOMPARE(shape(board()), before);
            QTest::qWait(50);
            QVERIFY(events().isEmpty());
        } else {
            QTRY_COMPARE(events().size(), 1);
        }
    }

    void prepChangeIsAnnounced()
    {
        const QStringList ids = itemIdsOf(openBill("tb_1", {line("pr_15", 2), line("pr_19", 1)}));
        QTRY_COMPARE(events().size(), 1); // order.created
        const HttpAnswer a = as("kitchen", "POST", "/v1/order-items/prep", {{"item_ids", QJsonArray{ids[0], ids[1], "it_72"}}, {"status", "ready"}});
        QCOMPARE(a.status, 200);
        QTRY_COMPARE(events().size(), 2);
        const QJsonObject e = events().last();
        QCOMPARE(e.value("type").toString(), QString("order_item.prep_changed"));
        QCOMPARE(e.value("branch_id").toString(), QString("br_1"));
        const QJsonObject data = e.value("data").toObject();
        QCOMPARE(data.value("status").toString(), QString("ready"));
        QCOMPARE(data.value("item_ids").toArray().size(), 3);
        QCOMPARE(data.value("items").toArray().first().toObject(),
                 (QJsonObject{{"id", ids[0]}, {"quantity", 2}, {"product_name", "Çay"}}));
        QCOMPARE(data.value("table_names").toArray(), (QJsonArray{"S1", "S2"}));
        QCOMPARE(data.value("table_ids").toArray(), (QJsonArray{"tb_1", "tb_2"}));
        QCOMPARE(shape(board()), QString("S2:Menemen/kitchen=ready;S1:Çay/bar=ready,Ayran/bar=ready"));

        // Served leaves the board; the ticket goes with its last item.
        QCOMPARE(as("waiter", "POST", "/v1/order-items/prep", {{"item_ids", QJsonArray{"it_72"}}, {"status", "served"}}).status, 200);
        QCOMPARE(shape(board()), QString("S1:Çay/bar=ready,Ayran/bar=ready"));
    }

    void cancelledItemsStayUntilDismissed()
    {
        const QStringList ids = itemIdsOf(openBill("tb_1", {line("pr_5", 1)}));
        QCOMPARE(m_http->sendJson("POST", "/_sandbox/order-items/" + ids[0] + "/cancel", {{"reason", "guest left"}}).status, 200);
        const QJsonArray tickets = board();
        QCOMPARE(shape(tickets), QString("S2:Menemen/kitchen=preparing;S1:Izgara Köfte/kitchen=queuedx"));
        QCOMPARE(tickets[1].toObject().value("items").toArray().first().toObject().value("cancel_reason").toString(), QString("guest left"));
        QCOMPARE(as("kitchen", "POST", "/v1/order-items/prep", {{"item_ids", QJsonArray{ids[0]}}, {"status", "served"}}).status, 200);
        QCOMPARE(shape(board()), QString("S2:Menemen/kitchen=preparing"));
    }
};

QTEST_GUILESS_MAIN(TestSandboxKitchen)
#include "tst_sandbox_kitchen.moc"
