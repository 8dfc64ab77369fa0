/*
 * Makes a change in a running sandbox over HTTP, then reads /v1/audit-logs back as the owner and
 * checks the entry that change left. The list comes newest first, so a test reads the first item
 * straight after its change, and reading must add no entry of its own. Requests, sign-ins and
 * bills go through helpers inherited from SandboxTest. Sign-ins are logged too, which is why the
 * paging test fixes their order before it reads.
 */
#include "sandboxtest.h"

#include <QJsonArray>
#include <QTest>

// The audit log the sandbox writes from its own changes, and the order its reply keeps.
class TestSandboxAudit : public SandboxTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { stopSandbox(); }
    void entries_data();
    void entries();
    void billChangesAreRecorded();
    void pagesFollowTheCursor();
    void onlyWithAudit();
};

void TestSandboxAudit::init()
{
    // Qt Test runs init before each data row as well, so a row starts from the seeded tables and
    // prices and not from the edits of the row before.
    QVERIFY(startSandbox(false));
}

// One change, then the newest entry: its action, actor, record and raw "before" and "after" text
// as the reply writes them (in the record's key order, not sorted).
void TestSandboxAudit::entries_data()
{
    // The << values must follow this column order and these types. Qt Test turns a plain literal
    // into a QString, so method, body and raw need the explicit QByteArray.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("entityId");
    QTest::addColumn<QString>("branchId");
    QTest::addColumn<QByteArray>("raw");
    // Four fields are sent and two expected: area and is_active must be missing from both halves,
    // which the closing braces in raw pin down.
    QTest::newRow("table renamed and reseated")
        << QByteArray("PATCH") << "/v1/tables/tb_1" << QByteArray(R"({"name":"Terrace 1","area":"Salon","capacity":6,"is_active":true})")
        << "table.updated" << "tb_1" << "br_1" << QByteArray(R"("before":{"name":"S1","capacity":4},"after":{"name":"Terrace 1","capacity":6})");
    // A new table's id is the sandbox's next one: "*" takes any.
    QTest::newRow("table added") << QByteArray("POST") << "/v1/branches/br_1/tables" << QByteArray(R"({"name":"Bahçe 9","area":"Bahçe"})")
                                 << "table.created" << "*" << "br_1" << QByteArray(R"("after":{"name":"Bahçe 9","area":"Bahçe","is_active":true})");
    // A deletion has no after half: the second closing brace in raw ends the enclosing object
    // right behind before.
    QTest::newRow("table deleted") << QByteArray("DELETE") << "/v1/tables/tb_4" << QByteArray() << "table.deleted" << "tb_4" << "br_1"
                                   << QByteArray(R"("before":{"name":"S4","area":"Salon","capacity":6,"is_active":true}})");
    QTest::newRow("branch renamed") << QByteArray("PATCH") << "/v1/branches/br_2"
                                    << QByteArray(R"({"name":"Teşvikiye","is_active":false,"address":"Abdi İpekçi Cad. 40, Şişli, İstanbul"})")
                                    << "branch.updated" << "br_2" << "br_2"
                                    << QByteArray(R"("before":{"name":"Nişantaşı","is_active":true},"after":{"name":"Teşvikiye","is_active":false})");
    // No branch is expected here. toString() gives empty text for a missing or null branch_id,
    // which equals the empty QString().
    QTest::newRow("product price changed") << QByteArray("PATCH") << "/v1/products/pr_1" << QByteArray(R"({"name":"Serpme Kahvaltı","category_id":"ca_1","price":72500,"allergens":["gluten","milk","egg"]})")
                                           << "product.updated" << "pr_1" << QString()
                                           << QByteArray(R"("before":{"price":65000},"after":{"price":72500})");
    // items counts order lines, not units: one line with quantity 2 gives 1.
    QTest::newRow("order placed") << QByteArray("POST") << "/v1/tables/tb_2/orders"
                                  << QByteArray(R"({"idempotency_key":"5d1c8a36-audit","items":[{"product_id":"pr_5","quantity":2}]})")
                                  << "order.created" << "*" << "br_1" << QByteArray(R"("after":{"table":"S2","items":1})");
    QTest::newRow("staff member disabled") << QByteArray("PATCH") << "/v1/staff/us_3" << QByteArray(R"({"status":"disabled"})")
                                           << "staff.updated" << "us_3" << QString()
                                           << QByteArray(R"("before":{"status":"active"},"after":{"status":"disabled"})");
}

void TestSandboxAudit::entries()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, action);
    QFETCH(QString, entityId);
    QFETCH(QString, branchId);
    QFETCH(QByteArray, raw);
    // The DELETE row has no body: parsing empty bytes gives a null document, whose object() is
    // empty.
    const HttpAnswer done = as("owner", method, path, QJsonDocument::fromJson(body).object());
    QVERIFY2(done.status / 100 == 2, done.body.constData());

    const HttpAnswer page = as("owner", "GET", "/v1/audit-logs");
    QCOMPARE(page.status, 200);
    const QJsonObject newest = page.json.value("items").toArray().first().toObject();
    QCOMPARE(newest.value("action").toString(), action);
    QCOMPARE(newest.value("entity").toString(), action.section('.', 0, 0));
    if (entityId != u"*")
        QCOMPARE(newest.value("entity_id").toString(), entityId);
    else
        QVERIFY(!newest.value("entity_id").toString().isEmpty());
    QCOMPARE(newest.value("actor_id").toString(), QStringLiteral("us_1"));
    QCOMPARE(newest.value("actor_role").toString(), QStringLiteral("owner"));
    QCOMPARE(newest.value("branch_id").toString(), branchId);
    QCOMPARE(newest.value("ip").toString(), QStringLiteral("127.0.0.1"));
    // The raw bytes are searched because QJsonObject sorts its keys: parsed, the first row's name
    // and capacity would come back as capacity, name. The failure message shows the first 600
    // bytes.
    QVERIFY2(page.body.contains(raw), page.body.left(600).constData());
}

// A change to a bill names the bill and its branch, with the figures it changed.
void TestSandboxAudit::billChangesAreRecorded()
{
    const QString id = openBill("tb_5", {}, {line("pr_5", 2)}).value("session").toObject().value("id").toString();
    QVERIFY(!id.isEmpty());
    const HttpAnswer waived = as("owner", "PUT", "/v1/sessions/" + id + "/service-charge", {{"waived", true}});
    QVERIFY2(waived.status == 200, waived.body.constData());
    const HttpAnswer page = as("owner", "GET", "/v1/audit-logs");
    const QJsonObject newest = page.json.value("items").toArray().first().toObject();
    QCOMPARE(newest.value("action").toString(), QStringLiteral("session.service_waived"));
    QCOMPARE(newest.value("entity_id").toString(), id);
    QCOMPARE(newest.value("branch_id").toString(), QStringLiteral("br_1"));
    // Both fragments stop before a closing brace, so further figures may follow the flag.
    QVERIFY2(page.body.contains(R"("before":{"service_charge_waived":false)"), page.body.left(600).constData());
    QVERIFY2(page.body.contains(R"("after":{"service_charge_waived":true)"), page.body.left(600).constData());
}

// Reads four entries two at a time: logout and login, then the failed login and the owner's login,
// then an empty page that ends the loop.
void TestSandboxAudit::pagesFollowTheCursor()
{
    // The owner's sign-in, a failed one of the waiter's, the waiter's sign-in and sign-out.
    tokenOf("owner");
    QCOMPARE(login("waiter@demo.pelvo.test", "wrong-password-1").status, 401);
    const HttpAnswer waiter = login("waiter@demo.pelvo.test", kDemoPassword);
    QCOMPARE(waiter.status, 200);
    const QString refresh = waiter.json.value("session").toObject().value("refresh_token").toString();
    QCOMPARE(m_http->sendJson("POST", "/v1/auth/logout", {{"refresh_token", refresh}}).status, 200);

    QStringList seen;
    QString before;
    // Ten rounds bound the loop should the cursor stop advancing.
    for (int i = 0; i < 10; ++i) {
        const QString path = "/v1/audit-logs?limit=2" + (before.isEmpty() ? QString() : "&before=" + QUrl::toPercentEncoding(before));
        const QJsonArray items = as("owner", "GET", path).json.value("items").toArray();
        for (const auto &v : items)
            seen.append(v.toObject().value("action").toString() + ":" + v.toObject().value("actor_id").toString());
        // A short page is the last one. Leaving here also keeps items.last() off an empty array.
        if (items.size() < 2)
            break;
        // The cursor is the created_at of the oldest entry so far, and the next page must exclude
        // that entry, or seen would hold repeats.
        before = items.last().toObject().value("created_at").toString();
    }
    QCOMPARE(seen, QStringList({"auth.logout:us_3", "auth.login:us_3", "auth.login_failed:us_3", "auth.login:us_1"}));
    // Filtered to one person.
    const QJsonArray mine = as("owner", "GET", "/v1/audit-logs?actor_id=us_1").json.value("items").toArray();
    QCOMPARE(mine.size(), 1);
}

void TestSandboxAudit::onlyWithAudit()
{
    // The waiter's role is refused with 403; the owner passes that check and is stopped at the
    // unreadable before value with 422.
    QCOMPARE(as("waiter", "GET", "/v1/audit-logs").status, 403);
    QCOMPARE(as("owner", "GET", "/v1/audit-logs?before=yesterday").status, 422);
}

QTEST_GUILESS_MAIN(TestSandboxAudit)
#include "tst_sandbox_audit.moc"
