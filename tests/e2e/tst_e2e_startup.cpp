#include "router/approuter.h"
#include "sandboxserver.h"
#include "startup/appstartup.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

class TestE2EStartup : public QObject
{
    Q_OBJECT

private:
    sandbox::SandboxServer m_server;
    QTemporaryDir m_home;

    AppStartup::Options options() const
    {
        AppStartup::Options o;
        o.container.apiBaseUrl = m_server.baseUrl();
        o.container.settingsFile = m_home.filePath(QStringLiteral("pelvo.ini"));
        o.deviceLocale = QStringLiteral("tr_TR.UTF-8");
        return o;
    }

    static void saveShot(QQuickWindow *window, const QString &name)
    {
        const QByteArray dir = qgetenv("PELVO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        window->grabWindow().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start(0)); }

    void windowComesUpWithTheSplashPage()
    {
        AppStartup startup(options());
        QVERIFY(startup.start());
        QQuickWindow *window = startup.window();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QCOMPARE(window->title(), QStringLiteral("Pelvo"));
        QCOMPARE(window->size(), QSize(1280, 820));
        QCOMPARE(window->minimumSize(), QSize(420, 640));
        QVERIFY(!(window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window->position(), QPoint(area.x() + (area.width() - 1280) / 2, area.y() + (area.height() - 820) / 2));

        // The root view is built right after the first frame.
        QTRY_VERIFY(window->findChild<AppRouter *>(QStringLiteral("appRouter")));
        auto *router = window->findChild<AppRouter *>(QStringLiteral("appRouter"));
        QCOMPARE(router->stackNames().first(), QStringLiteral("SplashRoute"));
        auto *stack = window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
        QVERIFY(stack);
        QVERIFY(!window->findChild<QQuickItem *>(QStringLiteral("bootBrand"))->isVisible());
        QTRY_VERIFY(stack->property("currentItem").value<QQuickItem *>());
        auto *page = stack->property("currentItem").value<QQuickItem *>();
        QCOMPARE(page->objectName(), QStringLiteral("splashPage"));
        QTRY_VERIFY(page->isVisible());
        saveShot(window, QStringLiteral("startup-splash"));
    }
};

QTEST_MAIN(TestE2EStartup)
#include "tst_e2e_startup.moc"
