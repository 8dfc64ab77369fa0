// Renders the kit gallery at the three window classes in light and dark. With PELVO_SCREENSHOT_DIR
// set, the images are written there for a person to look at.
#include "kitsetup.h"
#include "settledgrab.h"
#include "theme/theme.h"
#include "feedback/toastcontroller.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace pelvo;

class TestKitShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<KitEnvironment>(); }

    void shots_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        for (int w : {420, 800, 1280})
            for (bool dark : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(w).arg(dark ? u"dark"_qs : u"light"_qs)))
                    << w << dark;
    }
    void shots()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        Theme::instance()->setThemeMode(dark ? ThemeModeHolder::Dark : ThemeModeHolder::Light);
        ToastController::instance()->setManualClock(true);
        ToastController::instance()->show(QStringLiteral("Order sent to the kitchen"), false, 0);

        QQuickView view;
        KitEnvironment::prepare(view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(width, 900);
        view.setSource(QUrl::fromLocalFile(QStringLiteral(PELVO_GALLERY)));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The theme's fade and the first frames are over once the picture stops changing.
        const QImage image = e2e::settledGrab(&view, QSize(width, 900));
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), int(width * view.devicePixelRatio()));
        // The page background of the chosen brightness shows at the bottom right corner.
        const QColor corner = image.pixelColor(image.width() - 2, image.height() - 2);
        QVERIFY2(dark ? corner.lightness() < 80 : corner.lightness() > 180, qPrintable(corner.name()));
        const QString dir = qEnvironmentVariable("PELVO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(image.save(QDir(dir).filePath(QStringLiteral("kit-%1-%2.png").arg(width).arg(dark ? u"dark"_qs : u"light"_qs))));
        }
        ToastController::instance()->dismiss();
    }

private:
    std::unique_ptr<KitEnvironment> m_env;
};

QTEST_MAIN(TestKitShots)
#include "tst_kit_shots.moc"
