#include "feedback/toastplacement.h"

#include <QTest>

using namespace pelvo;

Q_DECLARE_METATYPE(QList<QRectF>)

// The toast keeps clear of what a page pins: beside it when there is room, above it otherwise.
class TestToastPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<qreal>("bottomMargin");
        QTest::addColumn<QList<QRectF>>("avoid");
        QTest::addColumn<QRectF>("expected");
        // 560 × 48 wanted, 24 above the bottom unless said otherwise.
        QTest::newRow("nothing pinned") << QSizeF(1280, 820) << qreal(24) << QList<QRectF>{}
                                        << QRectF(360, 748, 560, 48);
        QTest::newRow("hidden area counts for nothing") << QSizeF(1280, 820) << qreal(24) << QList<QRectF>{QRectF()}
                                                        << QRectF(360, 748, 560, 48);
        QTest::newRow("area elsewhere") << QSizeF(1280, 820) << qreal(24) << QList<QRectF>{QRectF(0, 0, 200, 100)}
                                        << QRectF(360, 748, 560, 48);
        // The bill at 420: the close button pinned 12 above the bottom, 56 high, full width.
        QTest::newRow("pinned close at 420") << QSizeF(420, 760) << qreal(24) << QList<QRectF>{QRectF(16, 692, 388, 56)}
                                             << QRectF(16, 760 - 68 - 12 - 48, 388, 48);
        // The bill at 1280: the payment column at the right, the toast moves into the lines.
        QTest::newRow("payment column at 1280") << QSizeF(1280, 820) << qreal(24) << QList<QRectF>{QRectF(884, 80, 380, 740)}
                                                << QRectF(16 + (884 - 12 - 16 - 560) / 2, 748, 560, 48);
        // Too narrow beside it (less than 280 free): above it, at the side margins' width.
        QTest::newRow("narrow beside, lifted") << QSizeF(600, 820) << qreal(24) << QList<QRectF>{QRectF(200, 700, 400, 120)}
                                               << QRectF(20, 700 - 12 - 48, 560, 48);
        // Above the shell's bottom bar the margin already lifts it; an area higher up still counts.
        QTest::newRow("bottom bar and cart bar") << QSizeF(420, 760) << qreal(74 + 12) << QList<QRectF>{QRectF(12, 600, 396, 64)}
                                                 << QRectF(16, 600 - 12 - 48, 388, 48);
        // Two stacked areas: above both.
        QTest::newRow("stacked areas") << QSizeF(420, 760) << qreal(24)
                                       << QList<QRectF>{QRectF(0, 690, 420, 60), QRectF(0, 620, 420, 60)}
                                       << QRectF(16, 620 - 12 - 48, 388, 48);
    }
    void placement()
    {
        QFETCH(QSizeF, window);
        QFETCH(qreal, bottomMargin);
        QFETCH(QList<QRectF>, avoid);
        QFETCH(QRectF, expected);
        const QRectF got = placeToast(window, 560, 48, bottomMargin, avoid);
        QCOMPARE(got, expected);
        for (const QRectF &a : avoid)
            QVERIFY2(!got.intersects(a), "the toast covers an area kept clear");
    }
};

QTEST_GUILESS_MAIN(TestToastPlacement)
#include "tst_toast_placement.moc"
