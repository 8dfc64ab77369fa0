#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "e2ehost.h"
#include "feedback/toastcontroller.h"
#include "pelvo/buildconfig.h"
#include "router/approuter.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

using namespace pelvo;

class TestE2EStartup : public QObject
{
    Q_OBJECT

private:
    E2EHost m_host;

    static void saveShot(QQuickWindow *window, const QString &name)
    {
        const QByteArray dir = qgetenv("PELVO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        window->grabWindow().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase() { QVERIFY(m_host.startSandbox()); }

    void windowComesUpWithTheSplashPage()
    {
        m_host.http().sendJson("POST", "/_sandbox/faults",
                               {{"path", "/v1/auth/refresh"}, {"action", "delay"}, {"delay_ms", 800}});
        // A stale session: the restore asks the server, which takes a moment here and refuses.
        E2EHost::Launch launch;
        launch.deviceLocale = QStringLiteral("tr_TR.UTF-8");
        launch.secrets.insert(QString::fromLatin1(SecureStore::kRefreshToken), QStringLiteral("stale-token"));
        const auto app = m_host.startApp(launch);
        QVERIFY(app);
        AppStartup &startup = *app;
        QQuickWindow *window = startup.window();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Fonts are all known before the window shows: a font added later makes the window lay out
        // every text again, and load every font again on the render thread, at its next frame.
        int fontsAdded = 0;
        const auto counting = connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [&] { ++fontsAdded; },
                                      Qt::DirectConnection);

        QCOMPARE(window->title(), QStringLiteral("Pelvo"));
        // The name of the installed desktop entry, so the desktop shows its icon for this window.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(PELVO_APP_ID));
        QCOMPARE(window->size(), QSize(1280, 820));
        QCOMPARE(window->minimumSize(), QSize(420, 640));
        QVERIFY(!(window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window->position(), QPoint(area.x() + (area.width() - 1280) / 2, area.y() + (area.height() - 820) / 2));

        // The root view is built once the first frame has been taken.
        QTRY_VERIFY(window->findChild<AppRouter *>(QStringLiteral("appRouter")));
        auto *router = window->findChild<AppRouter *>(QStringLiteral("appRouter"));
        auto *stack = window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
        QVERIFY(stack);
        // The splash page is the first page; without a stored session the sign-in page follows.
        QTRY_VERIFY(stack->property("currentItem").value<QQuickItem *>());
        QCOMPARE(router->currentRoute(), QStringLiteral("SplashRoute"));
        QCOMPARE(stack->property("currentItem").value<QQuickItem *>()->objectName(), QStringLiteral("splashPage"));
        saveShot(window, QStringLiteral("startup-splash"));
        // The refused session leads to the sign-in page.
        QTRY_COMPARE_WITH_TIMEOUT(router->currentRoute(), QStringLiteral("LoginRoute"), 5000);
        QTRY_COMPARE(stack->property("currentItem").value<QQuickItem *>()->objectName(), QStringLiteral("loginScreen"));
        saveShot(window, QStringLiteral("startup-login"));
        disconnect(counting);
        QCOMPARE(fontsAdded, 0);
    }

    // The toast controller is the application's, not the window's: a start after another in the
    // same process (the tests make many) shows nothing of the last window's toast.
    void aLaterStartShowsNoToastOfTheLast()
    {
        // Each start settled before it goes: the sign-in page up and the configuration, which is
        // never cached, answered (it brings the announcements).
        auto settled = [](AppStartup &app) {
            auto *router = app.window()->findChild<AppRouter *>(QStringLiteral("appRouter"));
            return router && router->currentRoute() == QLatin1String("LoginRoute")
                   && !app.container()->remoteConfig()->config().announcements.isEmpty();
        };
        {
            const auto first = m_host.launch();
            QVERIFY(first);
            QTRY_VERIFY(settled(*first));
            ToastController::instance()->show(QStringLiteral("from the first window"), true);
            QVERIFY(ToastController::instance()->shown());
        }
        QVERIFY(!ToastController::instance()->shown());
        const auto second = m_host.launch();
        QVERIFY(second);
        QVERIFY(!ToastController::instance()->shown());
        QTRY_VERIFY(settled(*second));
    }
};

QTEST_MAIN(TestE2EStartup)
#include "tst_e2e_startup.moc"
