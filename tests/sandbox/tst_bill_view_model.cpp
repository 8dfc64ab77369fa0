#include "netfixture.h"
#include "billpaymentviewmodel.h"
#include "billviewmodel.h"
#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "i18n/translator.h"
#include "providers/billholder.h"
#include "providers/billservices.h"
#include "providers/businesssettingsholder.h"

#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {
QJsonObject item(const QString &id, const QString &prep, bool cancelled = false, int quantity = 1)
{
    QJsonObject o{{"id", id}, {"product_id", "pr_2"}, {"product_name", "Menemen " + id}, {"unit_price", 1000}, {"quantity", quantity},
                  {"waiter_id", "us_3"}, {"created_at", "2026-01-01T10:00:00.000Z"}, {"prep_status", prep}};
    if (cancelled) {
        o.insert("status", "cancelled");
        o.insert("cancel_reason", "Wrong entry");
    }
    return o;
}
} // namespace

// What the bill page offers for one bill, by permission and rule: the rows' actions, the panel's
// switches and texts, the closed-bill panel.
class TestBillViewModel : public QObject
{
    Q_OBJECT
    NetFixture f;
    QTemporaryDir m_dir;
    std::unique_ptr<Translator> m_tr;
    std::unique_ptr<AppContainer> m_container;
    std::optional<AppUser> m_user;

    void signIn(const QString &role, const QStringList &permissions)
    {
        f.signInOwner();
        m_container->apiClient()->setAccessToken(f.api->accessToken().value_or(QString()));
        QJsonArray perms;
        for (const QString &p : permissions)
            perms.append(p);
        m_user = AppUser::fromJson({{"id", "us_9"}, {"email", "t@demo.pelvo.test"}, {"name", "T"}, {"role", role},
                                    {"tenant", QJsonObject{{"id", "tn_1"}, {"slug", "demo"}, {"name", "Demo"}}},
                                    {"password_expires_at", "2030-01-01T00:00:00.000Z"}, {"permissions", perms}})
                     .value();
        m_container->setCurrentUserSource([this] { return m_user; });
        m_container->notifyCurrentUserChanged();
    }
    // The page's model on a table whose open bill is the one given.
    std::unique_ptr<BillViewModel> pageWith(const QJsonObject &bill, Lease<QString, BillHolder> &lease)
    {
        lease = m_container->billServices()->bills()->lease("tb_20");
        BillHolder *h = lease.get();
        if (!QTest::qWaitFor([h] { return h->hasData(); }, 5000))
            return nullptr;
        QJsonObject full{{"id", "se_x"}, {"branch_id", "br_1"}, {"table_id", "tb_20"}, {"table_name", "S20"}, {"status", "open"},
                         {"total", 3000}, {"subtotal", 3000}, {"opened_at", "2026-01-01T10:00:00.000Z"}};
        for (auto it = bill.begin(); it != bill.end(); ++it)
            full.insert(it.key(), it.value());
        h->setBill(Bill::fromJson(full).value());
        auto page = std::make_unique<BillViewModel>(m_container.get(), nullptr);
        page->setTableId("tb_20");
        page->setTableName("S20");
        BusinessSettingsHolder *settings = m_container->businessSettings();
        if (!QTest::qWaitFor([settings] { return settings->fromService(); }, 5000))
            return nullptr;
        return page;
    }
    static QVariantMap row(BillViewModel &page, int i)
    {
        QVariantMap out;
        const QHash<int, QByteArray> roles = page.lines()->roleNames();
        for (auto it = roles.begin(); it != roles.end(); ++it)
            out.insert(QString::fromLatin1(it.value()), page.lines()->data(page.lines()->index(i), it.key()));
        return out;
    }
    void setSettings(const QJsonObject &payments, const QJsonObject &billsChanges)
    {
        QJsonObject s = f.server->state().settings();
        if (!payments.isEmpty())
            s.insert("payments", payments);
        QJsonObject bills = s.value("bills").toObject();
        for (auto it = billsChanges.begin(); it != billsChanges.end(); ++it)
            bills.insert(it.key(), it.value());
        s.insert("bills", bills);
        f.server->state().settings() = s;
    }

private slots:
    void init()
    {
        f.start();
        m_tr = std::make_unique<Translator>();
        m_tr->setTableLoader([](const QString &) { return QJsonObject(); });
        m_tr->start(nullptr, QStringLiteral("en"));
        m_container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                     std::make_unique<QSettings>(m_dir.filePath("p.ini"), QSettings::IniFormat),
                                                     m_tr.get());
        m_container->setSecureStore(new MemorySecureStore);
    }
    void cleanup()
    {
        m_container.reset();
        m_tr.reset();
        m_user.reset();
        f.stop();
    }

    // Each row offers what the user may and the item allows.
    void rows()
    {
        signIn("custom", {"floor", "items.cancel", "bills.discount"});
        Lease<QString, BillHolder> lease;
        auto page = pageWith({{"items", QJsonArray{item("it_a", "ready"), item("it_b", "served"), item("it_c", "queued", true),
                                                   item("it_d", "plated"), item("it_e", "preparing")}},
                              {"adjustments", QJsonArray{QJsonObject{{"id", "ad_1"}, {"kind", "comp"}, {"amount", 1000}, {"item_id", "it_e"}}}}},
                             lease);
        QVERIFY(page);
        QCOMPARE(page->content(), BillViewModel::Content::Open);
        const QVariantMap ready = row(*page, 0), served = row(*page, 1), cancelled = row(*page, 2), odd = row(*page, 3), comped = row(*page, 4);
        QVERIFY(ready.value("canServe").toBool() && ready.value("showPill").toBool() && ready.value("canAdjust").toBool());
        QVERIFY(ready.value("canCancel").toBool());
        QVERIFY(!served.value("showPill").toBool() && !served.value("canServe").toBool());
        QVERIFY(!cancelled.value("canCancel").toBool() && !cancelled.value("showPill").toBool() && !cancelled.value("canAdjust").toBool());
        QCOMPARE(cancelled.value("meta").toString(), QString("bill.cancelled_reason"));
        QVERIFY(odd.value("showPill").toBool() && !odd.value("canServe").toBool());
        QVERIFY(comped.value("comped").toBool() && !comped.value("canAdjust").toBool());
        QVERIFY(comped.value("meta").toString().startsWith("bill.comped"));
        // The comp chip needs the comp right to be removed.
        QCOMPARE(page->payment()->adjustmentChips().at(0).toMap().value("removable").toBool(), false);
    }

    // An adjustment chip that starts with a product name in Latin letters still reads from the
    // right in Arabic.
    void adjustmentChipReadsWhereTheLanguageReads_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("marked");
        QTest::newRow("en") << "en" << false;
        QTest::newRow("ar") << "ar" << true;
    }
    void adjustmentChipReadsWhereTheLanguageReads()
    {
        QFETCH(QString, language);
        QFETCH(bool, marked);
        m_tr->setLanguage(language);
        signIn("custom", {"floor", "bills.discount"});
        Lease<QString, BillHolder> lease;
        auto page = pageWith({{"items", QJsonArray{item("it_a", "ready")}},
                              {"adjustments", QJsonArray{QJsonObject{{"id", "ad_1"}, {"kind", "comp"}, {"amount", 1000}, {"item_id", "it_a"}}}}},
                             lease);
        QVERIFY(page);
        const QString text = page->payment()->adjustmentChips().value(0).toMap().value("text").toString();
        QVERIFY(!text.isEmpty());
        QCOMPARE(text.startsWith(QChar(0x200F)), marked);
    }

    // The panel's switches by permission and rule.
    void panelSwitches_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("discounts");
        QTest::addColumn<bool>("closeShown");
        QTest::addColumn<bool>("discountBill");
        QTest::addColumn<QString>("serviceToggle");
        QTest::newRow("waiter with discounts") << QStringList{"floor", "bills.discount"} << true << false << true << "";
        QTest::newRow("discounts switched off") << QStringList{"floor", "bills.discount", "bills.close"} << false << true << false << "remove";
        QTest::newRow("cashier") << QStringList{"floor", "bills.close"} << true << true << false << "remove";
    }
    void panelSwitches()
    {
        QFETCH(QStringList, permissions);
        QFETCH(bool, discounts);
        QFETCH(bool, closeShown);
        QFETCH(bool, discountBill);
        QFETCH(QString, serviceToggle);
        setSettings({}, {{"discounts_enabled", discounts}});
        signIn("custom", permissions);
        Lease<QString, BillHolder> lease;
        auto page = pageWith({{"items", QJsonArray{item("it_a", "served", false, 3)}}, {"service_charge", 300}, {"service_charge_pct", 10},
                              {"total", 3300}},
                             lease);
        QVERIFY(page);
        QCOMPARE(page->payment()->mayClose(), closeShown);
        QCOMPARE(page->payment()->methods().isEmpty(), !closeShown);
        QCOMPARE(page->payment()->showDiscountBill(), discountBill);
        QCOMPARE(row(*page, 0).value("canAdjust").toBool(), discountBill);
        QString toggle;
        for (const QVariant &r : page->payment()->totalsRows())
            if (r.toMap().value("key").toString() == u"service")
                toggle = r.toMap().value("toggle").toString();
        QCOMPARE(toggle, serviceToggle);
    }

    // A total of 0: no methods or fields, the hint by subtotal, and "void" when nothing was ordered.
    void zeroTotal()
    {
        signIn("owner", {});
        Lease<QString, BillHolder> lease;
        auto page = pageWith({{"total", 0}, {"subtotal", 0}}, lease);
        QVERIFY(page);
        QCOMPARE(page->payment()->zeroHint(), QString("bill.void_hint"));
        QCOMPARE(page->payment()->closeLabel(), QString("bill.void"));
        QVERIFY(page->payment()->methods().isEmpty());
        QVERIFY(!page->payment()->showReceived());
        lease.get()->setBill(Bill::fromJson({{"id", "se_x"}, {"branch_id", "br_1"}, {"table_id", "tb_20"}, {"table_name", "S20"},
                                             {"status", "open"}, {"total", 0}, {"subtotal", 3000}, {"comp_total", 3000},
                                             {"opened_at", "2026-01-01T10:00:00.000Z"}})
                                 .value());
        QCOMPARE(page->payment()->zeroHint(), QString("bill.free_hint"));
        QCOMPARE(page->payment()->closeLabel(), QString("bill.close"));
    }

    // One enabled method offers no split; a chosen method that is no longer offered gives way.
    void methodsFollowTheSettings()
    {
        signIn("owner", {});
        Lease<QString, BillHolder> lease;
        auto page = pageWith({}, lease);
        QVERIFY(page);
        page->payment()->setMethod("on_account");
        QVERIFY(page->payment()->showCustomer());
        setSettings({{"enabled_methods", QJsonArray{"card"}}, {"split_enabled", true}}, {});
        m_container.get()->businessSettings()->invalidate();
        QTRY_COMPARE(page->payment()->methods().size(), 1);
        QCOMPARE(page->payment()->method(), QString("card"));
        QVERIFY(!page->payment()->showCustomer());
    }

    // Typing in the payment panel redraws the panel alone: the item rows are neither reset nor
    // changed, and the page's header does not redraw.
    void entryLeavesTheRowsAlone_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("received, short") << "cash" << "received" << "1";
        QTest::newRow("received, over") << "cash" << "received" << "45";
        QTest::newRow("customer name") << "on_account" << "customerName" << "Ay";
        QTest::newRow("customer phone") << "on_account" << "customerPhone" << "0555";
        QTest::newRow("customer note") << "on_account" << "customerNote" << "n";
        QTest::newRow("method") << "cash" << "method" << "card";
        QTest::newRow("overpay choice") << "cash" << "overpay" << "change";
    }
    void entryLeavesTheRowsAlone()
    {
        QFETCH(QString, method);
        QFETCH(QString, field);
        QFETCH(QString, text);
        signIn("owner", {});
        Lease<QString, BillHolder> lease;
        auto page = pageWith({{"items", QJsonArray{item("it_a", "ready"), item("it_b", "served")}}}, lease);
        QVERIFY(page);
        BillPaymentViewModel *panel = page->payment();
        panel->setMethod(method);
        if (field == u"overpay")
            panel->setReceivedText("45");
        QCOMPARE(page->lines()->count(), 2);
        KeyedListModel *lines = page->lines();
        QSignalSpy changedRows(lines, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(lines, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(lines, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(lines, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(lines, &QAbstractItemModel::rowsMoved);
        QSignalSpy layout(lines, &QAbstractItemModel::layoutChanged);
        QSignalSpy header(page.get(), &BillViewModel::changed);
        QSignalSpy panelChanged(panel, &BillPaymentViewModel::changed);
        for (qsizetype n = 1; n <= text.size(); ++n) {
            const QString typed = text.left(n);
            if (field == u"received")
                panel->setReceivedText(typed);
            else if (field == u"customerName")
                panel->setCustomerName(typed);
            else if (field == u"customerPhone")
                panel->setCustomerPhone(typed);
            else if (field == u"customerNote")
                panel->setCustomerNote(typed);
            else if (field == u"method" && n == text.size())
                panel->setMethod(typed);
            else if (field == u"overpay" && n == text.size())
                panel->setOverpayChoice(typed);
        }
        QVERIFY(panelChanged.count() > 0);
        QCOMPARE(changedRows.count() + reset.count() + inserted.count() + removed.count() + moved.count() + layout.count(), 0);
        QCOMPARE(header.count(), 0);
    }

    // A tip chosen before tips were switched off no longer closes the bill.
    void tipTurnedOffBecomesAnOverpay()
    {
        signIn("owner", {});
        Lease<QString, BillHolder> lease;
        auto page = pageWith({}, lease);
        QVERIFY(page);
        page->payment()->setMethod("card");
        page->payment()->setReceivedText("40");
        page->payment()->setOverpayChoice("tip");
        QCOMPARE(page->payment()->overpayChoice(), QString("tip"));
        setSettings({}, {{"tips_enabled", false}});
        m_container.get()->businessSettings()->invalidate();
        QTRY_VERIFY(!page->payment()->tipsEnabled());
        QStringList toasts;
        connect(page->payment(), &BillPaymentViewModel::toast, this, [&toasts](const QString &m, bool) { toasts << m; });
        page->payment()->closeBill();
        QCOMPARE(toasts, QStringList{"bill.overpay_needed"});
        QVERIFY(f.requests("/v1/sessions/se_x/close").isEmpty());
    }
};

QTEST_MAIN(TestBillViewModel)
#include "tst_bill_view_model.moc"
