/*
 * Drives the closed-bill history from the screen's operations down to the server, with
 * HistoryOperations standing for the screen and HistoryServices giving the list, the filter and
 * the staff names. Tests call signedIn before they touch the services, since it puts the user
 * source, the access token and branch br_1 in place. Bills are made through the sandbox's own
 * endpoints, faults steer the replies, and the outcome is read from holder state, signals, the
 * request log and the server's records.
 */
#include "netfixture.h"
#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "historyholder.h"
#include "historyfilterholder.h"
#include "historyoperations.h"
#include "historyservices.h"
#include "i18n/translator.h"
#include "providers/selectedbranchholder.h"
#include "providers/tablesholder.h"

#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

// The history's bill operations through the feature service against the sandbox: reopening,
// the next page, the pull to refresh and the names of the people on the bills.
class TestHistoryOperations : public QObject
{
    Q_OBJECT
    NetFixture f;
    // Lives as long as the test object, so the tests share one p.ini inside it; signedIn selects
    // br_1 explicitly and does not rely on what the file holds.
    QTemporaryDir m_dir;
    std::unique_ptr<Translator> m_tr;
    std::unique_ptr<AppContainer> m_container;
    std::optional<AppUser> m_user;

    HistoryServices *signedIn()
    {
        const QJsonObject reply = f.login(QStringLiteral("owner@demo.pelvo.test"));
        m_user = AppUser::fromJson(reply.value("user").toObject()).value();
        // The source returns m_user as it is when called. Changing person therefore takes two
        // steps: assign m_user, then call notifyCurrentUserChanged.
        m_container->setCurrentUserSource([this] { return m_user; });
        // Set before the branch is selected and the services are fetched, so that requests started
        // by those steps can carry the token.
        m_container->apiClient()->setAccessToken(reply.value("session").toObject().value("access_token").toString());
        m_container->selectedBranch()->select(QStringLiteral("br_1"));
        return HistoryServices::of(m_container.get());
    }
    // Closes `count` fresh bills on free tables of br_1, the newest last.
    QStringList closeBills(int count)
    {
        QStringList ids;
        // Each bill is closed before the next is opened, which lets them share table tb_10 and
        // makes their closing times follow the order of the returned ids.
        for (int i = 0; i < count; ++i) {
            const QString id = f.http->sendJson("POST", "/_sandbox/bills",
                                                {{"table_id", "tb_10"}, {"items", QJsonArray{QJsonObject{{"product_id", "pr_2"}, {"quantity", 1}}}}})
                                   .json.value("session").toObject().value("id").toString();
            f.http->sendJson("POST", "/_sandbox/bills/" + id + "/close", {});
            ids << id;
        }
        return ids;
    }

private slots:
    void init()
    {
        f.start();
        m_tr = std::make_unique<Translator>();
        // The loader ignores the language it is asked for and returns a fixed table, so the toast
        // texts compared below do not depend on real translations.
        m_tr->setTableLoader([](const QString &) {
            return QJsonDocument::fromJson(R"({"errors":{"generic":"Something went wrong"},"bill":{"reopened":"Reopened"}})").object();
        });
        m_tr->start(nullptr, QStringLiteral("tr"));
        // The settings go to an ini file in the temporary directory, which keeps the run away from
        // the user's own settings.
        m_container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                     std::make_unique<QSettings>(m_dir.filePath("p.ini"), QSettings::IniFormat),
                                                     m_tr.get());
        m_container->setSecureStore(new MemorySecureStore);
    }
    void cleanup()
    {
        // The container was given the translator's raw pointer and a user source that reads
        // m_user, so it is destroyed before both.
        m_container.reset();
        m_tr.reset();
        m_user.reset();
        f.stop();
    }

    // A reopen from the history reloads the list and the branch's table list, also when the
    // screen went away before the answer; only a screen still there hears of it.
    void reopen_data()
    {
        QTest::addColumn<bool>("screenStays");
        QTest::newRow("screen shown") << true;
        QTest::newRow("screen gone") << false;
    }
    void reopen()
    {
        QFETCH(bool, screenStays);
        HistoryServices *services = signedIn();
        const QString id = closeBills(1).first();
        HistoryHolder *history = services->history();
        QTRY_VERIFY(history->isReady() && history->count() > 0);
        QCOMPARE(history->state().items().first().bill().id(), id);
        auto tables = m_container->tablesHolders()->lease(QStringLiteral("br_1"));
        QTRY_VERIFY(tables->isReady());
        // The table list is already ready, so readiness alone could not show a reload; the count
        // of started loads can.
        const int tableLoads = tables->loadsStarted();

        // Created on the heap without a parent, so that one row can delete it while the request is
        // still under way.
        auto *screen = new HistoryOperations(m_container.get(), nullptr);
        QSignalSpy toasts(screen, &HistoryOperations::toast);
        QSignalSpy finished(screen, &HistoryOperations::reopenFinished);
        // The delay keeps the answer back long enough for the screen to be deleted first.
        f.fault({{"path", "/v1/sessions/*/reopen"}, {"action", "delay"}, {"delay_ms", 300}});
        screen->reopenClosedBill(id, "br_1", "  wrong table ");
        if (!screenStays)
            delete screen;
        QTRY_COMPARE(f.server->state().collection("sessions").value(id).value("status").toString(), QString("open"));
        QTRY_VERIFY(tables->loadsStarted() > tableLoads);
        // The bill was the newest and stood at the top, so after the reload either the list is
        // empty or another bill is first.
        QTRY_VERIFY(history->isReady() && (history->state().items().isEmpty() || history->state().items().first().bill().id() != id));
        QCOMPARE(f.requests("/v1/sessions/" + id + "/reopen").at(0).toObject().value("body").toObject().value("reason").toString(),
                 QString("wrong table"));
        if (screenStays) {
            // The first argument of reopenFinished is the success flag; toast carries the text and
            // then whether it is an error.
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toBool(), true);
            QCOMPARE(toasts.at(0).at(0).toString(), QString("Reopened"));
            QCOMPARE(toasts.at(0).at(1).toBool(), false);
            // A second reopen of an open bill is refused and shown as an error.
            screen->reopenClosedBill(id, "br_1", "again");
            QTRY_COMPARE(finished.size(), 2);
            QCOMPARE(finished.at(1).at(0).toBool(), false);
            QCOMPARE(toasts.at(1).at(1).toBool(), true);
            delete screen;
        }
    }

    // The next page: nothing when nothing more is there or a page is loading; a failure keeps
    // the list, clears the flag and tells the screen.
    void loadMore()
    {
        HistoryServices *services = signedIn();
        // Five more than a page guarantees a second page, whatever the sandbox already holds.
        closeBills(kHistoryPage + 5);
        HistoryHolder *history = services->history();
        QTRY_VERIFY(history->isReady());
        QCOMPARE(history->count(), kHistoryPage);
        QVERIFY(history->truncated());

        HistoryOperations screen(m_container.get(), nullptr);
        QSignalSpy toasts(&screen, &HistoryOperations::toast);
        // Set after the first page has loaded, so the fault meets the request for the next page.
        f.fault({{"path", "/v1/branches/br_1/sessions"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}});
        screen.loadMore();
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), QString("Something went wrong"));
        QCOMPARE(history->count(), kHistoryPage);
        QVERIFY(!history->loadingMore());

        // Two quick taps load one page.
        const qsizetype before = f.requests("/v1/branches/br_1/sessions").size();
        screen.loadMore();
        // The flag is up as soon as loadMore returns, with no event loop run in between. That is
        // what makes the second call do nothing, and the log grows by one request.
        QVERIFY(history->loadingMore());
        screen.loadMore();
        QTRY_VERIFY(!history->loadingMore());
        QCOMPARE(f.requests("/v1/branches/br_1/sessions").size(), before + 1);
        QVERIFY(history->count() > kHistoryPage);
        QVERIFY(!history->truncated());
        // With nothing more to load the call still reports success, yet sends no request, as the
        // unchanged log count shows.
        QVERIFY(settle(history->loadMoreHistory()));
        QCOMPARE(f.requests("/v1/branches/br_1/sessions").size(), before + 1);
    }

    // The names come again on a pull; without the staff list the user's own name remains.
    void refreshAndNames()
    {
        HistoryServices *services = signedIn();
        StaffNameMapHolder *names = services->staffNames();
        QTRY_VERIFY(names->isReady());
        QCOMPARE(names->nameOf(m_user->id()), m_user->name());
        QVERIFY(!names->nameOf("us_3").isEmpty());

        // Placed after the names have loaded once, so the staff request made by the refresh is the
        // one that fails.
        f.fault({{"path", "/v1/staff"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}});
        HistoryOperations screen(m_container.get(), nullptr);
        QSignalSpy refreshed(&screen, &HistoryOperations::refreshFinished);
        // The first load must be over before the requests are counted, or it could be mistaken for
        // the refresh.
        QTRY_VERIFY(services->history()->isReady());
        const qsizetype before = f.requests("/v1/branches/br_1/sessions").size();
        screen.refreshHistory();
        QTRY_COMPARE(refreshed.size(), 1);
        QCOMPARE(f.requests("/v1/branches/br_1/sessions").size(), before + 1);
        QTRY_VERIFY(names->isReady());
        // The failed staff load leaves the holder ready rather than in error: names of others
        // become empty, and the user's own name is still answered.
        QCOMPARE(names->nameOf("us_3"), QString());
        QCOMPARE(names->nameOf(m_user->id()), m_user->name());
    }

    // Another person signing in sees neither the list nor the period of the one before; the same
    // person announced again keeps both.
    void anotherUserDropsListAndPeriod()
    {
        HistoryServices *services = signedIn();
        closeBills(1);
        HistoryHolder *history = services->history();
        // The bill was closed a moment ago and so falls within today. The period also differs from
        // the default, which makes the later return to all visible.
        services->filter()->setPeriod(HistoryPeriod::today);
        QTRY_VERIFY(history->isReady() && history->count() > 0);

        m_container->notifyCurrentUserChanged();
        QVERIFY(history->hasData());
        QCOMPARE(services->filter()->period(), HistoryPeriod::today);

        // The manager, without two-step sign-in for this test.
        QJsonObject manager = *f.server->auth().userById(QStringLiteral("us_2"));
        manager.insert(QStringLiteral("totp_enabled"), false);
        f.server->auth().saveUser(manager);
        const QJsonObject reply = f.login(QStringLiteral("manager@demo.pelvo.test"));
        QVERIFY(!reply.isEmpty());
        m_user = AppUser::fromJson(reply.value("user").toObject()).value();
        m_container->apiClient()->setAccessToken(reply.value("session").toObject().value("access_token").toString());
        // User and token are both replaced before the announcement, so loads that it starts run as
        // the manager.
        m_container->notifyCurrentUserChanged();
        // No event loop runs between the announcement and these checks, so they show that the old
        // data is dropped at once and not merely overwritten by the next reply.
        QCOMPARE(history->count(), 0);
        QCOMPARE(services->filter()->period(), HistoryPeriod::all);
        QVERIFY(!services->staffNames()->hasData());
    }
};

QTEST_MAIN(TestHistoryOperations)
#include "tst_history_operations.moc"
