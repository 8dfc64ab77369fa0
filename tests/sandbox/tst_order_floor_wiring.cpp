/*
 * Signs the demo owner in and drives one real container against a sandbox server started anew for
 * each test. The order side (cart, bill services, order view model) and the table holders meet in
 * that container, so a sent order or a stale mark has to reach the table list through it. Proof
 * comes from two places: the state of the holders and the sandbox's request log, which shows how
 * often a branch's list was fetched. Most steps are asynchronous, so a test waits for the state
 * before it compares.
 */
#include "netfixture.h"

#include "cartholder.h"
#include "container/appcontainer.h"
#include "orderservices.h"
#include "i18n/translator.h"
#include "orderviewmodel.h"
#include "providers/billservices.h"
#include "providers/tablesholder.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {

// Runs an order to its end and leaves the result in out. The outer optional stays empty until the
// send is over, and the inner one then holds the error, or nothing on success. QCoro starts a task
// at once and lets it run on when the returned Task is dropped, so a caller may ignore the return
// value but must keep cart and out alive until out is filled.
QCoro::Task<void> sendInto(CartHolder *cart, QString branchId, std::optional<std::optional<ApiError>> *out)
{
    auto task = cart->sendOrder(std::move(branchId));
    *out = co_await std::move(task);
}

Product product(const QString &id) { return Product(id, "ca_1", id, {}, 100, true, {}, std::nullopt, std::nullopt, std::nullopt, true); }

} // namespace

// The order page and the floor's table list of a branch, through one container against the sandbox.
class TestOrderFloorWiring : public QObject
{
    Q_OBJECT
    NetFixture f;
    QTemporaryDir m_dir;
    std::unique_ptr<Translator> m_tr;
    std::unique_ptr<AppContainer> m_container;
    std::optional<AppUser> m_user;
    QByteArray m_token;

    // Counts the logged fetches of a branch's table list, which tells a real reload from a list
    // that was merely kept.
    int tableLoads(const QString &branch) { return int(f.requests("/v1/branches/" + branch + "/tables").size()); }

private slots:
    void init()
    {
        f.start();
        m_tr = std::make_unique<Translator>();
        // The loader returns a fixed table, so the translator needs no language files.
        m_tr->setTableLoader([](const QString &) { return QJsonDocument::fromJson(R"({"errors":{}})").object(); });
        m_tr->start(nullptr, QStringLiteral("tr"));
        // The container gets a bare pointer to the translator, which is why cleanup drops the
        // container first.
        m_container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                     std::make_unique<QSettings>(m_dir.filePath("p.ini"), QSettings::IniFormat),
                                                     m_tr.get());
        m_container->setSecureStore(new MemorySecureStore);
        const QJsonObject reply = f.login(QStringLiteral("owner@demo.pelvo.test"));
        m_user = AppUser::fromJson(reply.value("user").toObject()).value();
        // The source reads m_user each time it is asked, so the member has to stay valid as long
        // as the container lives.
        m_container->setCurrentUserSource([this] { return m_user; });
        // Kept apart from the API client for the requests a test sends past the app.
        m_token = reply.value("session").toObject().value("access_token").toString().toUtf8();
        m_container->apiClient()->setAccessToken(QString::fromUtf8(m_token));
    }
    void cleanup()
    {
        m_container.reset();
        m_tr.reset();
        m_user.reset();
        f.stop();
    }

    void placedOrderRefreshesTheHeldTablesOfItsBranchOnce()
    {
        auto family = m_container->tablesHolders();
        // The lease keeps the branch held for the whole test; the reload checked below is meant
        // for held branches.
        auto lease = family->lease(QStringLiteral("br_1"));
        QTRY_VERIFY(lease->isReady());
        QCOMPARE(tableLoads("br_1"), 1);
        const QList<TableInfo> before = lease->tables();

        CartHolder *cart = OrderServices::of(m_container.get())->cart(QStringLiteral("tb_1"));
        cart->addProduct(product(QStringLiteral("pr_2")));
        // Empty means still sending, so the wait below asks for the outer value and the next check
        // for the inner one.
        std::optional<std::optional<ApiError>> outcome;
        sendInto(cart, QStringLiteral("br_1"), &outcome);
        QTRY_VERIFY(outcome.has_value());
        QVERIFY2(!outcome->has_value(), qPrintable(outcome->has_value() ? (*outcome)->toString() : QString()));

        QTRY_COMPARE(tableLoads("br_1"), 2);
        // The quiet reload keeps the list shown and brings the table's new bill.
        QVERIFY(lease->hasData());
        QTRY_VERIFY(lease->tables() != before);
        // Once nothing is in flight the count is compared again: a second reload that started late
        // would show as 3.
        QTRY_VERIFY(requestsSettled(m_container->apiClient()));
        QCOMPARE(tableLoads("br_1"), 2);
        // A branch nobody holds gets no holder made for it.
        QVERIFY(!family->family().peek(QStringLiteral("br_2")));
    }

    void staleBranchWithoutHolderMakesNone()
    {
        auto family = m_container->tablesHolders();
        auto lease = family->lease(QStringLiteral("br_1"));
        QTRY_VERIFY(lease->isReady());
        // Marked stale for another branch: the held one stays as it is and none is made.
        m_container->billServices()->markTablesStale(QStringLiteral("br_2"));
        QTRY_VERIFY(requestsSettled(m_container->apiClient()));
        QVERIFY(!family->family().peek(QStringLiteral("br_2")));
        QCOMPARE(tableLoads("br_2"), 0);
        QCOMPARE(tableLoads("br_1"), 1);
    }

    void tableGoneFollowsTheBranchList_data()
    {
        QTest::addColumn<QString>("tableId");
        QTest::addColumn<bool>("gone");
        QTest::newRow("listed and active") << "tb_1" << false;
        QTest::newRow("listed but inactive") << "tb_12" << true;
        QTest::newRow("not in the list") << "tb_nope" << true;
    }
    void tableGoneFollowsTheBranchList()
    {
        QFETCH(QString, tableId);
        QFETCH(bool, gone);
        OrderViewModel model(m_container.get(), nullptr);
        model.setBranchId(QStringLiteral("br_1"));
        model.setTableId(tableId);
        // With no list loaded yet nothing counts as gone, not even tb_nope; a missing list is no
        // proof of a missing table.
        QVERIFY(!model.tableGone());
        // The peek makes no holder, so the one found here came from giving the model its branch.
        QTRY_VERIFY(m_container->tablesHolders()->family().peek(QStringLiteral("br_1"))->isReady());
        QCOMPARE(model.tableGone(), gone);
        QCOMPARE(model.content() == OrderViewModel::Content::TableMissing, gone);
    }

    void tableTurnedInactiveElsewhereIsGoneAfterTheReload()
    {
        OrderViewModel model(m_container.get(), nullptr);
        model.setBranchId(QStringLiteral("br_1"));
        model.setTableId(QStringLiteral("tb_2"));
        TablesHolder *tables = m_container->tablesHolders()->family().peek(QStringLiteral("br_1"));
        QTRY_VERIFY(tables->isReady());
        QVERIFY(!model.tableGone());
        const QJsonObject body{{"name", "S2"}, {"area", ""}, {"is_active", false}};
        // Sent straight to the server, so the app learns of the change only through the reload
        // that follows.
        const auto patched = f.http->send("PATCH", QStringLiteral("/v1/tables/tb_2"), QJsonDocument(body).toJson(),
                                          {{"Authorization", "Bearer " + m_token}, {"Content-Type", "application/json"}});
        QVERIFY2(patched.status < 300, qPrintable(QString::number(patched.status)));
        tables->refreshTables();
        QTRY_VERIFY(model.tableGone());
        // A failing quiet reload keeps what the last list said.
        f.fault({{"path", "/v1/branches/br_1/tables"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 3}});
        // Read before the refresh, so that the first wait proves the failing request went out and
        // the second that its answer was dealt with.
        const int loads = tableLoads("br_1");
        tables->refreshTables();
        QTRY_VERIFY(tableLoads("br_1") > loads);
        QTRY_VERIFY(!tables->isRefreshing());
        QVERIFY(tables->hasData());
        QVERIFY(model.tableGone());
    }
};

QTEST_GUILESS_MAIN(TestOrderFloorWiring)
#include "tst_order_floor_wiring.moc"
