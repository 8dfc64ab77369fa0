#include "netfixture.h"

#include "activityactorfilter.h"
#include "activitylogcontroller.h"
#include "activityservices.h"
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
    QTemporaryDir m_dir;
    std::unique_ptr<Translator> m_tr;
    std::unique_ptr<AppContainer> m_container;
    std::optional<AppUser> m_user;

    // The owner signed in to the container's client, with `logins` more audit entries.
    ActivityServices *signedInServices(int logins)
    {
        const QJsonObject reply = f.login(QStringLiteral("owner@demo.pelvo.test"));
        for (int i = 0; i < logins; ++i)
            f.login(QStringLiteral("owner@demo.pelvo.test"));
        m_user = AppUser::fromJson(reply.value("user").toObject()).value();
        m_container->setCurrentUserSource([this] { return m_user; });
        m_container->apiClient()->setAccessToken(reply.value("session").toObject().value("access_token").toString());
        return ActivityServices::of(m_container.get());
    }

private slots:
    void init()
    {
        f.start();
        m_tr = std::make_unique<Translator>();
        m_tr->setTableLoader([](const QString &) {
            return QJsonDocument::fromJson(R"({"errors":{"generic":"Something went wrong"}})").object();
        });
        m_tr->start(nullptr, QStringLiteral("tr"));
        m_container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                     std::make_unique<QSettings>(m_dir.filePath("p.ini"), QSettings::IniFormat),
                                                     m_tr.get());
        m_container->setSecureStore(new MemorySecureStore);
        ToastController::instance()->dismiss();
        ToastController::instance()->setManualClock(true);
    }
    void cleanup()
    {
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
        ActivityLogController *log = services->activityLog();
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 50);
        QVERIFY(log->hasMore());

        QQuickWindow window;
        auto *view = new QQuickItem(window.contentItem());
        f.fault({{"path", "/v1/audit-logs"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 3}});
        services->onLoadMoreActivity(view);
        QVERIFY(log->loadingMore());
        if (!screenStays)
            delete view;
        QTRY_VERIFY(!log->loadingMore());
        QCOMPARE(log->count(), 50);
        QVERIFY(log->hasMore());
        QCOMPARE(ToastController::instance()->shown(), screenStays);
        if (screenStays) {
            QCOMPARE(ToastController::instance()->message(), QStringLiteral("Something went wrong"));
            QVERIFY(ToastController::instance()->isError());
        }
    }

    void loadMoreToTheEndShowsNothing()
    {
        ActivityServices *services = signedInServices(49);
        ActivityLogController *log = services->activityLog();
        QTRY_VERIFY(log->isReady());
        QQuickWindow window;
        QQuickItem view(window.contentItem());
        services->onLoadMoreActivity(&view);
        QTRY_VERIFY(!log->hasMore());
        QCOMPARE(log->count(), 50);
        QVERIFY(!ToastController::instance()->shown());
    }

    void refreshKeepsTheListOnFailure()
    {
        ActivityServices *services = signedInServices(2);
        ActivityLogController *log = services->activityLog();
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 3);
        f.fault({{"path", "/v1/audit-logs"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}, {"count", 3}});
        services->refreshActivityLog();
        QTRY_COMPARE(f.requests("/v1/audit-logs").size(), 2);
        QTRY_VERIFY(!log->isRefreshing());
        QVERIFY(log->isReady());
        QCOMPARE(log->count(), 3);
        QVERIFY(!log->error());

        f.http->send("DELETE", QStringLiteral("/_sandbox/faults"));
        f.login(QStringLiteral("waiter@demo.pelvo.test"));
        services->refreshActivityLog();
        QTRY_COMPARE(log->count(), 4);
    }

    void personFilterLoadsAgain()
    {
        ActivityServices *services = signedInServices(0);
        f.login(QStringLiteral("waiter@demo.pelvo.test"));
        ActivityLogController *log = services->activityLog();
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 2);
        services->actorFilter()->setActorId(QStringLiteral("us_3"));
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 1);
        QCOMPARE(log->data()->items().first().actorId(), std::optional<QString>(QStringLiteral("us_3")));
        const QJsonArray requests = f.requests("/v1/audit-logs");
        QCOMPARE(requests.last().toObject().value("query").toObject().value("actor_id").toString(), QStringLiteral("us_3"));
    }
};

QTEST_MAIN(TestActivityServices)
#include "tst_activity_services.moc"
