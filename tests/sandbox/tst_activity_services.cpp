/*
 * Checks the activity log from the service up to the view model, with real requests to the
 * sandbox. init builds a server and a container for each test, and signedInServices then signs the
 * owner in and returns the services. The log's content comes from sign-ins, since the sandbox
 * writes an audit entry for each, so a test sets the length of the list by the number of logins.
 * The tests then force failures, a change of user or a filter, and compare both the list and the
 * requests the sandbox received. Loading is asynchronous, so states are awaited with the QTRY
 * macros before counts are read.
 */
#include "netfixture.h"

#include "activityactorfilter.h"
#include "activitylogholder.h"
#include "activityviewmodel.h"
#include "activityservices.h"
#include "providers/stafflistholder.h"
#include "container/appcontainer.h"
#include "feedback/toastcontroller.h"
#include "i18n/translator.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

// The activity screen's actions through the feature service, against the sandbox.
class TestActivityServices : public QObject
{
    Q_OBJECT
    NetFixture f;
    // The directory lives as long as the test object, so the settings of all tests here open the
    // same p.ini, and a preference written by one test is still there in the next.
    QTemporaryDir m_dir;
    std::unique_ptr<Translator> m_tr;
    std::unique_ptr<AppContainer> m_container;
    std::optional<AppUser> m_user;

    // The owner signed in to the container's client, with `logins` more audit entries.
    ActivityServices *signedInServices(int logins)
    {
        // This login writes an audit entry as well, so the log holds logins + 1 entries: 49 gives
        // 50 and 0 gives 1. Only this first reply supplies the user and the token.
        const QJsonObject reply = f.login(QStringLiteral("owner@demo.pelvo.test"));
        for (int i = 0; i < logins; ++i)
            f.login(QStringLiteral("owner@demo.pelvo.test"));
        m_user = AppUser::fromJson(reply.value("user").toObject()).value();
        // The container gets a function and not a copy of the user, so a test can change or reset
        // m_user later and have the container see it after notifyCurrentUserChanged.
        m_container->setCurrentUserSource([this] { return m_user; });
        // The token has to be set before the log is asked for, because the client refuses to send
        // /audit-logs without a session.
        m_container->apiClient()->setAccessToken(reply.value("session").toObject().value("access_token").toString());
        return ActivityServices::of(m_container.get());
    }

private slots:
    void init()
    {
        f.start();
        m_tr = std::make_unique<Translator>();
        // The same small table answers for any language. It holds only the generic error text, so
        // other texts come out as their keys, and the tests compare with keys such as
        // activity.everyone.
        m_tr->setTableLoader([](const QString &) {
            return QJsonDocument::fromJson(R"({"errors":{"generic":"Something went wrong"}})").object();
        });
        m_tr->start(nullptr, QStringLiteral("tr"));
        m_container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                     std::make_unique<QSettings>(m_dir.filePath("p.ini"), QSettings::IniFormat),
                                                     m_tr.get());
        // This store is not f.store, so what signInOwner puts there does not reach the container's
        // client.
        m_container->setSecureStore(new MemorySecureStore);
        // The toast controller is shared by the whole process. A toast left by one test would
        // otherwise be taken for a toast of the next.
        ToastController::instance()->dismiss();
        ToastController::instance()->setManualClock(true);
    }
    void cleanup()
    {
        // The container goes first: it holds a plain pointer to the translator, and its user
        // source reads m_user through this object. The server stops after the client that talks to
        // it is gone.
        m_container.reset();
        m_tr.reset();
        m_user.reset();
        f.stop();
    }

    void loadMoreFailure_data()
    {
        QTest::addColumn<bool>("screenStays");
        QTest::newRow("screen still shown") << true;
        QTest::newRow("screen closed meanwhile") << false;
    }
    void loadMoreFailure()
    {
        QFETCH(bool, screenStays);
        ActivityServices *services = signedInServices(49);
        ActivityLogHolder *log = services->activityLog();
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 50);
        QVERIFY(log->hasMore());

        QQuickWindow window;
        // The item is on the heap because one row deletes it while the request is on its way. In
        // the other row it stays a child of the window's content item, which deletes it at the
        // end.
        auto *view = new QQuickItem(window.contentItem());
        f.fault({{"path", "/v1/audit-logs"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 3}});
        services->onLoadMoreActivity(view);
        // The flag must be up as soon as the call returns. If it rose later, the wait below for it
        // to drop would pass at once, before the request had failed.
        QVERIFY(log->loadingMore());
        if (!screenStays)
            delete view;
        QTRY_VERIFY(!log->loadingMore());
        QCOMPARE(log->count(), 50);
        QVERIFY(log->hasMore());
        // The failure is told only to a screen that is still there. The list itself ends the same
        // way in both rows: 50 entries, with more to load.
        QCOMPARE(ToastController::instance()->shown(), screenStays);
        if (screenStays) {
            QCOMPARE(ToastController::instance()->message(), QStringLiteral("Something went wrong"));
            QVERIFY(ToastController::instance()->isError());
        }
    }

    void loadMoreToTheEndShowsNothing()
    {
        ActivityServices *services = signedInServices(49);
        ActivityLogHolder *log = services->activityLog();
        QTRY_VERIFY(log->isReady());
        QQuickWindow window;
        // Declared after the window so that it is destroyed before it; otherwise the window's
        // content item would try to delete an item on the stack.
        QQuickItem view(window.contentItem());
        services->onLoadMoreActivity(&view);
        // The 50 entries all fit in the first page, but the log cannot know that, so hasMore stays
        // true until a second page brings nothing. Reaching the end this way leaves the count at
        // 50 and is not reported as a failure.
        QTRY_VERIFY(!log->hasMore());
        QCOMPARE(log->count(), 50);
        QVERIFY(!ToastController::instance()->shown());
    }

    void refreshKeepsTheListOnFailure()
    {
        ActivityServices *services = signedInServices(2);
        ActivityLogHolder *log = services->activityLog();
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 3);
        f.fault({{"path", "/v1/audit-logs"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 3}});
        services->refreshActivityLog();
        // The first load is request one and the refresh is request two. Waiting for the second
        // keeps the next check from passing before the refresh has even begun.
        QTRY_COMPARE(f.requests("/v1/audit-logs").size(), 2);
        QTRY_VERIFY(!log->isRefreshing());
        QVERIFY(log->isReady());
        QCOMPARE(log->count(), 3);
        // A failed refresh keeps the three old entries and leaves no error on the log, unlike a
        // failed first page, which has nothing to show.
        QVERIFY(!log->error());

        // The fault was armed for three requests and may not be used up, so it is removed before
        // the refresh that has to succeed. The waiter's login makes the fourth entry.
        f.http->send("DELETE", QStringLiteral("/_sandbox/faults"));
        f.login(QStringLiteral("waiter@demo.pelvo.test"));
        services->refreshActivityLog();
        QTRY_COMPARE(log->count(), 4);
    }

    // Another person signing in on this client sees neither the list nor the filter of the one before.
    void anotherUserDropsTheListAndTheFilter_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("another user signs in") << false;
        QTest::newRow("signed out") << true;
    }
    void anotherUserDropsTheListAndTheFilter()
    {
        QFETCH(bool, signOut);
        ActivityServices *services = signedInServices(1);
        ActivityLogHolder *log = services->activityLog();
        // Filtered to the owner, the log still has both entries, since both logins were the
        // owner's. The filter matters later, when it must not carry over to the next user.
        services->actorFilter()->setActorId(m_user->id());
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 2);
        // Setting the filter may already have caused more than one request, so the later checks
        // compare with this number and not with a fixed one.
        const qsizetype asked = f.requests("/v1/audit-logs").size();

        // The manager, without two-step sign-in for this test.
        QJsonObject m = *f.server->auth().userById(QStringLiteral("us_2"));
        m.insert(QStringLiteral("totp_enabled"), false);
        f.server->auth().saveUser(m);
        const QJsonObject manager = f.login(QStringLiteral("manager@demo.pelvo.test"));
        if (signOut) {
            m_user.reset();
        } else {
            m_user = AppUser::fromJson(manager.value("user").toObject()).value();
            m_container->apiClient()->setAccessToken(manager.value("session").toObject().value("access_token").toString());
        }
        // The user and the token are changed before this call, because the reload it causes must
        // already go out as the new person. The list and the filter are checked without waiting:
        // they must be gone when the call returns.
        m_container->notifyCurrentUserChanged();
        QVERIFY(!log->hasData());
        QVERIFY(!services->actorFilter()->hasActor());
        if (signOut) {
            // That no request went out can only be judged once the client has nothing left to do;
            // an earlier count could miss one still on its way.
            QTRY_VERIFY(requestsSettled(m_container->apiClient()));
            QCOMPARE(f.requests("/v1/audit-logs").size(), asked);
            return;
        }
        QTRY_VERIFY(log->isReady());
        // One new first page, for everyone.
        const QJsonArray requests = f.requests("/v1/audit-logs");
        QCOMPARE(requests.size(), asked + 1);
        QVERIFY(!requests.last().toObject().value("query").toObject().contains("actor_id"));
    }

    // The person sheet: everyone first, then the staff by name whatever the letter case, with the
    // signed-in user listed even when the staff list cannot be loaded.
    void personSheet_data()
    {
        QTest::addColumn<bool>("staffFails");
        QTest::newRow("staff listed") << false;
        QTest::newRow("staff list fails") << true;
    }
    void personSheet()
    {
        QFETCH(bool, staffFails);
        // A name in lower case sorts among the others, not after them.
        QJsonObject waiter = *f.server->auth().userById(QStringLiteral("us_3"));
        waiter.insert(QStringLiteral("name"), QStringLiteral("bora Kaya"));
        f.server->auth().saveUser(waiter);
        if (staffFails)
            f.fault({{"path", "/v1/staff"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 5}});
        signedInServices(0);
        StaffListHolder *staff = m_container->staffList();
        ActivityViewModel model;
        model.attach(m_container.get());
        QTRY_VERIFY(staffFails ? staff->isError() : staff->isReady());

        const QVariantList options = model.personOptions();
        QStringList labels;
        for (const QVariant &o : options)
            labels.append(o.toMap().value("label").toString());
        QCOMPARE(options.first().toMap().value("value").toString(), QString());
        QCOMPARE(labels.first(), QStringLiteral("activity.everyone"));
        if (staffFails) {
            // With no staff list the sheet still offers two rows, everyone and the signed-in user.
            QCOMPARE(labels.mid(1), QStringList{m_user->name()});
            return;
        }
        QStringList sorted = labels.mid(1);
        QVERIFY(sorted.contains(QStringLiteral("bora Kaya")));
        QVERIFY(sorted.contains(m_user->name()));
        // The expected order compares lower-case forms. A plain comparison puts every capital
        // before the small letters, so bora Kaya would end up behind names starting with Z.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
        QCOMPARE(labels.mid(1), sorted);
        // The extra row is the one for everyone, which is not a member of staff.
        QCOMPARE(labels.size(), staff->count() + 1);

        // Choosing a person filters the log; choosing everyone ("") clears it.
        model.choosePerson(QStringLiteral("us_3"));
        QCOMPARE(model.personChoice(), QStringLiteral("bora Kaya"));
        model.choosePerson(QString());
        QVERIFY(!model.hasPerson());
    }

    // What the page body shows, and the next page started from scrolling near the end only once.
    void screenBody()
    {
        ActivityServices *services = signedInServices(49);
        ActivityViewModel model;
        model.attach(m_container.get());
        QCOMPARE(model.state(), ActivityViewModel::State::loading);
        QTRY_COMPARE(model.state(), ActivityViewModel::State::list);
        QVERIFY(model.hasMore());
        QQuickWindow window;
        QQuickItem view(window.contentItem());
        // At 900 no page may be asked for yet. The three calls that follow are all near the end,
        // the last one even past it, and together they may cause a single request, which brings
        // the total from one to two.
        model.scrolled(900, &view);
        QCOMPARE(f.requests("/v1/audit-logs").size(), 1);
        model.scrolled(399, &view);
        model.scrolled(10, &view);
        model.scrolled(-20, &view);
        QTRY_VERIFY(!model.hasMore());
        QCOMPARE(f.requests("/v1/audit-logs").size(), 2);

        // A person without entries: the empty state says so.
        services->actorFilter()->setActorId(QStringLiteral("us_4"));
        QTRY_COMPARE(model.state(), ActivityViewModel::State::empty);
        QCOMPARE(model.emptyText(), QStringLiteral("activity.empty_person"));
        QVERIFY(model.hasPerson());

        // A first page that fails: the error with its text; retry loads it.
        f.fault({{"path", "/v1/audit-logs"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 1}});
        // The fault is armed before the filter is cleared, because clearing it starts the load
        // that has to fail. With a count of one, the retry finds the route working again.
        services->actorFilter()->clear();
        QTRY_COMPARE(model.state(), ActivityViewModel::State::error);
        QCOMPARE(model.errorText(), QStringLiteral("Something went wrong"));
        model.retry();
        QTRY_COMPARE(model.state(), ActivityViewModel::State::list);
    }

    void personFilterLoadsAgain()
    {
        ActivityServices *services = signedInServices(0);
        f.login(QStringLiteral("waiter@demo.pelvo.test"));
        ActivityLogHolder *log = services->activityLog();
        QTRY_VERIFY(log->isReady());
        // One entry from the owner's login and one from the waiter's; the filter on us_3, the
        // waiter, leaves one.
        QCOMPARE(log->count(), 2);
        services->actorFilter()->setActorId(QStringLiteral("us_3"));
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 1);
        QCOMPARE(log->data()->items().first().actorId(), std::optional<QString>(QStringLiteral("us_3")));
        const QJsonArray requests = f.requests("/v1/audit-logs");
        // The request must carry the person's id, which shows that the service did the filtering
        // and not the client on entries it already had.
        QCOMPARE(requests.last().toObject().value("query").toObject().value("actor_id").toString(), QStringLiteral("us_3"));
    }
};

// A GUI application object is needed here, since several tests create a QQuickWindow.
QTEST_MAIN(TestActivityServices)
#include "tst_activity_services.moc"
