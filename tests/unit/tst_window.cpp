/*
 * Puts a window into a left-over state, runs the startup preparation on it and checks that it
 * comes out in the normal state with fixed size, minimum size, title and centred position.
 */
#include "startup/appstartup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

using namespace pelvo;

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void leftOverStatesAreCleared_data()
    {
        QTest::addColumn<Qt::WindowStates>("initial");
        QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen);
        QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("minimised") << Qt::WindowStates(Qt::WindowMinimized);
        QTest::newRow("maximised and minimised") << (Qt::WindowMaximized | Qt::WindowMinimized);
    }
    void leftOverStatesAreCleared()
    {
        QFETCH(Qt::WindowStates, initial);
        QQuickWindow window;
        // Starting below the minimum of 420 by 640 makes sure the final size comes from
        // prepareWindow.
        window.resize(300, 300);
        window.setWindowStates(initial);
        AppStartup::prepareWindow(&window);
        QCOMPARE(window.windowStates(), Qt::WindowStates(Qt::WindowNoState));
        QCOMPARE(window.size(), QSize(1280, 820));
        QCOMPARE(window.minimumSize(), QSize(420, 640));
        QCOMPARE(window.title(), QStringLiteral("Pelvo"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Centring uses the available area and its origin: at 0,0 with 1920 by 1080 the window
        // lands at 320,130.
        QCOMPARE(window.position(), QPoint(area.x() + (area.width() - 1280) / 2, area.y() + (area.height() - 820) / 2));
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
