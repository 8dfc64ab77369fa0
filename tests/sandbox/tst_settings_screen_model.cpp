/*
 * Runs the settings page's view model inside a real AppContainer against an in-process sandbox
 * server. The fixture signs in and its token is handed to the container's own API client; the view
 * model then loads, is edited and saves. Results are read on both sides: from the model's
 * properties and from the PUT requests the server recorded. Since loads and saves are
 * asynchronous, a test waits for a state, or for all requests to settle, before it concludes that
 * something was not sent.
 */
#include "netfixture.h"
#include "businesssettingsviewmodel.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/businesssettingsholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/settings/settingsrepository.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

// The settings page's model against the sandbox: what it saves, when it refuses to, and a save
// reaching another terminal's bill rules.
class TestSettingsScreenModel : public QObject
{
    Q_OBJECT
    NetFixture f;
    // Lives as long as the test object, so the settings file in it is shared by all tests of a
    // run.
    QTemporaryDir m_dir;
    // The container keeps a plain pointer to the translator, so the translator has to outlive it.
    // The declaration order gives that on destruction, and cleanup() follows the same order.
    std::unique_ptr<Translator> m_tr;
    std::unique_ptr<AppContainer> m_container;
    // Read through the callback set in signInOwner() each time the container asks, so the
    // container follows later changes of this field.
    std::optional<AppUser> m_user;

    // The role changes only the user the container sees. The token is the owner's in either case,
    // so with "manager" the server is no obstacle and a refusal has to come from the model.
    void signInOwner(const QString &role = QStringLiteral("owner"))
    {
        f.signInOwner();
        m_container->apiClient()->setAccessToken(f.api->accessToken().value_or(QString()));
        m_user = AppUser::fromJson({{"id", "us_1"}, {"email", "owner@demo.pelvo.test"}, {"name", "O"}, {"role", role},
                                    {"tenant", QJsonObject{{"id", "tn_1"}, {"slug", "demo"}, {"name", "Demo"}}},
                                    {"password_expires_at", "2030-01-01T00:00:00.000Z"}, {"permissions", QJsonArray{}}})
                     .value();
        // The source goes in before the announcement, so that whoever reacts to it finds the user.
        m_container->setCurrentUserSource([this] { return m_user; });
        m_container->notifyCurrentUserChanged();
    }
    // Loads and saves can share a path, so only the PUT requests are kept, in the order they were
    // recorded.
    QJsonArray writes(const QString &path)
    {
        QJsonArray out;
        for (const auto &r : f.requests(path))
            if (r.toObject().value("method").toString() == u"PUT")
                out.append(r);
        return out;
    }
    // Merges the changes into the server's bill rules and leaves the other keys alone. Nested JSON
    // objects are copies, so the inner one must be put back into the outer one, and that back into
    // the state.
    void setServerRules(const QJsonObject &changes)
    {
        QJsonObject s = f.server->state().settings();
        QJsonObject bills = s.value("bills").toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            bills.insert(it.key(), it.value());
        s.insert("bills", bills);
        f.server->state().settings() = s;
    }

private slots:
    void init()
    {
        f.start();
        m_tr = std::make_unique<Translator>();
        // An empty table for every language keeps the tests free of translation files. The checks
        // on error texts ask only whether one is present.
        m_tr->setTableLoader([](const QString &) { return QJsonObject(); });
        m_tr->start(nullptr, QStringLiteral("en"));
        m_container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                     std::make_unique<QSettings>(m_dir.filePath("p.ini"), QSettings::IniFormat),
                                                     m_tr.get());
        // Keeps tokens in memory, away from the platform's credential store.
        m_container->setSecureStore(new MemorySecureStore);
    }
    void cleanup()
    {
        // The container goes first: it points to the translator and its client talks to the server
        // stopped last.
        m_container.reset();
        m_tr.reset();
        m_user.reset();
        f.stop();
    }

    // A failed first load leaves the defaults in force: the page offers retry, saves nothing and
    // takes its working copy only from what the service gives.
    void noSaveBeforeTheServiceAnswered()
    {
        setServerRules({{"service_charge_pct", 7}, {"max_writeoff", 9900}});
        // Covers one request only, so the first load fails and the later retry gets through. It is
        // set before signing in and attaching, so no load can slip past it.
        f.fault({{"path", "/v1/settings/business"}, {"method", "GET"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 1}});
        signInOwner();
        BusinessSettingsViewModel vm;
        vm.attach(m_container.get());
        QTRY_VERIFY(vm.loadFailed());
        QVERIFY(!vm.ready());
        QVERIFY(!vm.workingRules());
        // Without a working copy this must have no effect; after the retry "card" is still in the
        // list.
        vm.togglePaymentMethod("card", false);
        QVERIFY(!vm.canSavePayments());
        vm.saveBillRules();
        vm.savePaymentSettings();
        vm.setManagerDelegation(true);
        // A count of zero proves something only once nothing is under way any more.
        QTRY_VERIFY(requestsSettled(m_container->apiClient()));
        QCOMPARE(writes("/v1/settings/business/bills").size(), 0);
        QCOMPARE(writes("/v1/settings/business/payments").size(), 0);
        QCOMPARE(writes("/v1/settings/business/delegation").size(), 0);

        vm.retry();
        QTRY_VERIFY(vm.ready());
        QCOMPARE(vm.servicePctText(), QString("7"));
        // 9900 is in hundredths and is shown as 99.00.
        QCOMPARE(vm.maxWriteoffText(), QString("99.00"));
        QCOMPARE(vm.currentMethods(), (QStringList{"cash", "card", "meal_voucher", "on_account"}));
        QVERIFY(!vm.canSavePayments());
    }

    // A refused field stops the save and keeps the text; a failed save keeps every edit.
    void refusedFieldsAndFailedSaves()
    {
        signInOwner();
        BusinessSettingsViewModel vm;
        vm.attach(m_container.get());
        QSignalSpy toasts(&vm, &BusinessSettingsViewModel::toastRequested);
        QTRY_VERIFY(vm.ready());
        // A fraction is refused for the percentage, while the amount below accepts a comma as its
        // decimal sign. One bad field is enough to hold back the good one too.
        vm.setServicePctText("10.5");
        vm.setMaxWriteoffText("12,5");
        vm.saveBillRules();
        QVERIFY(!vm.servicePctError().isEmpty());
        QVERIFY(vm.maxWriteoffError().isEmpty());
        QCOMPARE(vm.servicePctText(), QString("10.5"));
        QTRY_VERIFY(requestsSettled(m_container->apiClient()));
        QCOMPARE(writes("/v1/settings/business/bills").size(), 0);
        // Typing again clears the mark.
        vm.setServicePctText(" 15 ");
        QVERIFY(vm.servicePctError().isEmpty());

        f.fault({{"path", "/v1/settings/business/bills"}, {"method", "PUT"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 1}});
        vm.setRule("tips", false);
        vm.saveBillRules();
        // Checked without waiting: the flag is up as soon as the call returns.
        QVERIFY(vm.saving());
        QTRY_VERIFY(!vm.saving());
        QCOMPARE(toasts.size(), 1);
        // The second argument of the signal marks an error: true for the failed save here, false
        // for the successful one below.
        QCOMPARE(toasts.at(0).at(1).toBool(), true);
        QCOMPARE(vm.servicePctText(), QString(" 15 "));
        QVERIFY(!vm.tipsEnabled());
        // The shared rules still allow tips. The edit lives in the page's working copy until the
        // service accepts it.
        QVERIFY(m_container->businessSettings()->billRules().tipsEnabled());

        vm.saveBillRules();
        QTRY_COMPARE(toasts.size(), 2);
        QCOMPARE(toasts.at(1).at(1).toBool(), false);
        // Takes the last request, since the failed attempt went to the same path.
        const QJsonObject sent = writes("/v1/settings/business/bills").last().toObject().value("body").toObject();
        QCOMPARE(sent.value("service_charge_pct").toInt(), 15);
        // "12,5" is sent as 1250 hundredths.
        QCOMPARE(sent.value("max_writeoff").toInt(), 1250);
        // The default of true makes a missing key fail the check too.
        QCOMPARE(sent.value("tips_enabled").toBool(true), false);
        // Taken again from what the service kept.
        QCOMPARE(vm.servicePctText(), QString("15"));
        QCOMPARE(vm.maxWriteoffText(), QString("12.50"));

        // Delegation sends the whole list.
        vm.setManagerDelegation(true);
        QVERIFY(vm.delegating());
        QTRY_VERIFY(!vm.delegating());
        QVERIFY(vm.delegated());
        vm.setManagerDelegation(false);
        QTRY_VERIFY(!vm.delegating());
        const QJsonArray delegation = writes("/v1/settings/business/delegation");
        QCOMPARE(delegation.size(), 2);
        QCOMPARE(delegation.at(0).toObject().value("body").toObject(), (QJsonObject{{"manager", QJsonArray{"payments"}}}));
        // Switching off sends an explicit empty list for managers and does not drop the key.
        QCOMPARE(delegation.at(1).toObject().value("body").toObject(), (QJsonObject{{"manager", QJsonArray{}}}));
    }

    // Only the owner hands payment settings to managers, whatever rights another role holds.
    void delegationIsTheOwnersAlone()
    {
        signInOwner(QStringLiteral("manager"));
        BusinessSettingsViewModel vm;
        vm.attach(m_container.get());
        QTRY_VERIFY(vm.ready());
        QVERIFY(!vm.isOwner());
        vm.setManagerDelegation(true);
        QVERIFY(!vm.delegating());
        QTRY_VERIFY(requestsSettled(m_container->apiClient()));
        QCOMPARE(writes("/v1/settings/business/delegation").size(), 0);
    }

    // A save on one terminal reaches the bill rules of another through "settings.changed".
    void saveReachesAnotherTerminal()
    {
        signInOwner();
        // The other terminal: its own client, socket and holder, signed in as a waiter.
        MemorySecureStore otherStore;
        ApiClient otherApi(f.server->baseUrl(), &otherStore, QString());
        const QJsonObject session = f.login("waiter@demo.pelvo.test").value("session").toObject();
        QVERIFY(!session.isEmpty());
        otherApi.setAccessToken(session.value("access_token").toString());
        otherStore.put(QString::fromLatin1(SecureStore::kRefreshToken), session.value("refresh_token").toString());
        SettingsRepository otherRepository(&otherApi);
        RealtimeService otherSocket(&otherApi);
        BusinessSettingsHolder other(&otherRepository, &otherSocket, [] { return true; });
        otherSocket.startRealtime();
        QTRY_VERIFY(other.fromService());
        // Saving before the socket is connected could let the event pass unheard.
        QTRY_VERIFY(otherSocket.hasStatus() && otherSocket.status() == RealtimeStatus::connected);
        // The starting value differs from the 1250 saved below, so that the change can be seen.
        QCOMPARE(other.billRules().maxWriteoff(), qint64(5000));

        BusinessSettingsViewModel vm;
        vm.attach(m_container.get());
        QTRY_VERIFY(vm.ready());
        vm.setMaxWriteoffText("12,5");
        vm.setRule("discounts", false);
        vm.addReason();
        vm.setNewReasonText("  Kırık bardak ");
        // This call takes the text just set. It arrives trimmed, as the last reason.
        vm.addReason();
        vm.saveBillRules();
        // The change travels by way of the save, the event and the other terminal's rules, hence
        // the explicit limit of five seconds. The fields checked next belong to the same save and
        // need no wait of their own.
        QTRY_COMPARE_WITH_TIMEOUT(other.billRules().maxWriteoff(), qint64(1250), 5000);
        QVERIFY(!other.billRules().discountsEnabled());
        QCOMPARE(other.billRules().reasons().last(), QString("Kırık bardak"));

        vm.togglePaymentMethod("meal_voucher", false);
        QVERIFY(vm.canSavePayments());
        vm.savePaymentSettings();
        QTRY_COMPARE_WITH_TIMEOUT(other.enabledMethods(), (QStringList{"cash", "card", "on_account"}), 5000);
        // Once the save is taken over, nothing differs from the service and there is nothing left
        // to save.
        QTRY_VERIFY(!vm.canSavePayments());
        auto stop = otherSocket.disconnectRealtime();
        // Runs the event loop until the disconnect has finished, while the socket and its client
        // still exist.
        QCoro::waitFor(std::move(stop));
    }
};

QTEST_MAIN(TestSettingsScreenModel)
#include "tst_settings_screen_model.moc"
