/*
 * Checks the layout arithmetic and the geometry that the painters draw from, without painting
 * anything. Window widths map to a class, paddings and tile grids; values map to bar rectangles,
 * heat cell colours and positions; and radii map to rounded outlines. Most tests are tables whose
 * rows sit on either side of a limit, so a changed constant shows up as a failing row. Nothing is
 * shared between the tests, and their order does not matter.
 */
#include "layout/textutil.h"
#include "layout/windowclass.h"
#include "painters/painters.h"
#include "theme/apppalette.h"

#include <QTest>

using namespace pelvo;

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void windowClasses_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("klass");
        QTest::addColumn<qreal>("bottom");
        QTest::addColumn<qreal>("left");
        QTest::addColumn<qreal>("right");
        // Fractional widths are not rounded up: 599.5 is still Compact, and Medium starts at
        // exactly 600.
        QTest::newRow("599.5") << 599.5 << int(WindowClass::Compact) << 112.0 << 16.0 << 16.0;
        QTest::newRow("599") << 599.0 << int(WindowClass::Compact) << 112.0 << 16.0 << 16.0;
        QTest::newRow("600") << 600.0 << int(WindowClass::Medium) << 24.0 << 8.0 << 24.0;
        QTest::newRow("1023") << 1023.0 << int(WindowClass::Medium) << 24.0 << 8.0 << 24.0;
        QTest::newRow("1024") << 1024.0 << int(WindowClass::Expanded) << 24.0 << 8.0 << 24.0;
        // A width of 0, as when there is no window yet, falls into the narrowest class.
        QTest::newRow("no window") << 0.0 << int(WindowClass::Compact) << 112.0 << 16.0 << 16.0;
    }
    void windowClasses()
    {
        QFETCH(qreal, width);
        QFETCH(int, klass);
        QFETCH(qreal, bottom);
        QFETCH(qreal, left);
        QFETCH(qreal, right);
        QCOMPARE(int(windowClassOf(width)), klass);
        QCOMPARE(WindowClass::shellBottomPadding(width), bottom);
        const PagePadding p = WindowClass::pagePadding(width);
        QCOMPARE(p.left, left);
        QCOMPARE(p.right, right);
        QCOMPARE(p.top, 16.0);
        QCOMPARE(p.bottom, 0.0);
        // A right-to-left page has the rail, and so the narrow side, on its right.
        const PagePadding mirrored = WindowClass::pagePadding(width, true);
        // Mirroring swaps left and right only. For Medium the pair 8 and 24 becomes 24 and 8,
        // while Compact has 16 on both sides and looks the same.
        QCOMPARE(mirrored.left, right);
        QCOMPARE(mirrored.right, left);
        QCOMPARE(mirrored.top, 16.0);
        // Sheets become dialogs from Medium upwards, so this limit must move together with the 600
        // breakpoint.
        QCOMPARE(WindowClass::sheetIsDialog(width), klass != WindowClass::Compact);
    }

    void responsiveGrid_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("aspect");
        QTest::addColumn<qreal>("minHeight");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("tileWidth");
        QTest::addColumn<qreal>("tileHeight");
        // The column counts fit width / 222 rounded up, with at least one column: 222 gives 1, 223
        // gives 2 and 900 gives 5.
        QTest::newRow("222 is one column") << 222.0 << 2.0 << 10.0 << 1 << 222.0 << 111.0;
        // Tiles share what the gaps of 12 leave over: (223 - 12) / 2 = 105.5.
        QTest::newRow("223 is two") << 223.0 << 1.0 << 10.0 << 2 << 105.5 << 105.5;
        // Four gaps leave (900 - 48) / 5 = 170.4 per tile. The aspect of 4 would make it 42.6
        // high, so the minimum of 120 takes over.
        QTest::newRow("minimum height wins") << 900.0 << 4.0 << 120.0 << 5 << 170.4 << 120.0;
        // Still one column, so the width is divided by 1 and never by 0.
        QTest::newRow("zero width") << 0.0 << 1.0 << 50.0 << 1 << 0.0 << 50.0;
    }
    void responsiveGrid()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, aspect);
        QFETCH(qreal, minHeight);
        QFETCH(int, columns);
        QFETCH(qreal, tileWidth);
        QFETCH(qreal, tileHeight);
        const TileGrid g = WindowClass::responsiveGrid(width, aspect, minHeight);
        QCOMPARE(g.columns, columns);
        QVERIFY(qAbs(g.tileWidth - tileWidth) < 1e-9);
        QVERIFY(qAbs(g.tileHeight - tileHeight) < 1e-9);
    }

    void emojiGrid_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("cell");
        // Seven gaps of 6 leave (394 - 42) / 8 = 44 for each cell.
        QTest::newRow("394") << 394.0 << 8 << 44.0;
        QTest::newRow("44") << 44.0 << 1 << 44.0;
        // Columns stop at 12, so on very wide areas the cells grow instead: 66 is the eleven gaps
        // of 6.
        QTest::newRow("very wide") << 5000.0 << 12 << (5000.0 - 66) / 12;
    }
    void emojiGrid()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, cell);
        const TileGrid g = WindowClass::emojiGrid(width);
        QCOMPARE(g.columns, columns);
        QVERIFY(qAbs(g.tileWidth - cell) < 1e-9);
    }

    void graphemes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five pizzas") << QStringLiteral("🍕🍕🍕🍕🍕") << QStringLiteral("🍕🍕🍕🍕");
        // The flag is two code points and four UTF-16 units but one visible character, so the text
        // has three of them and fits the limit of 4. Cutting by QChar would split it.
        QTest::newRow("flag counts once") << QStringLiteral("🇹🇷ab") << QStringLiteral("🇹🇷ab");
        QTest::newRow("empty") << QString() << QString();
    }
    void graphemes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextUtil::firstGraphemes(text, 4), expected);
    }

    void barChart_data()
    {
        QTest::addColumn<QList<qint64>>("values");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<QRectF>>("rects");
        QTest::addColumn<qreal>("radius");
        // Each value owns a slot of 300 / 3 = 100, and its bar keeps 3 free on either side. Zeros
        // take up a slot but yield no bar, so the list of bars can be shorter than the list of
        // values.
        QTest::newRow("0 0 5") << QList<qint64>{0, 0, 5} << QSizeF(300, 100) << false
                               << QList<QRectF>{QRectF(203, 0, 94, 100)} << 4.0;
        // In proportion the first bar would be 0.1 high; it is raised to 2 so that a value above
        // zero stays visible.
        QTest::newRow("1 and 1000") << QList<qint64>{1, 1000} << QSizeF(200, 100) << false
                                    << QList<QRectF>{QRectF(3, 98, 94, 2), QRectF(103, 0, 94, 100)} << 4.0;
        // In a slot of 4 the usual gap of 6 would leave nothing, so the bar takes 70% of the slot,
        // 2.8. The corner radius drops to half of that, 1.4.
        QTest::newRow("one value in 4") << QList<qint64>{7} << QSizeF(4, 50) << false
                                        << QList<QRectF>{QRectF(0.6, 0, 2.8, 50)} << 1.4;
        // The first value belongs to the rightmost slot, so the bar starts at 100 + 3.
        QTest::newRow("right to left") << QList<qint64>{5, 0} << QSizeF(200, 100) << true
                                       << QList<QRectF>{QRectF(103, 0, 94, 100)} << 4.0;
        // With a largest value of zero there is nothing to scale by, and the result is empty. The
        // radius in this row is then never compared.
        QTest::newRow("all zero") << QList<qint64>{0, 0} << QSizeF(200, 100) << false << QList<QRectF>{} << 0.0;
        QTest::newRow("empty") << QList<qint64>{} << QSizeF(200, 100) << false << QList<QRectF>{} << 0.0;
    }
    void barChart()
    {
        QFETCH(QList<qint64>, values);
        QFETCH(QSizeF, size);
        QFETCH(bool, rtl);
        QFETCH(QList<QRectF>, rects);
        QFETCH(qreal, radius);
        const QList<BarGeometry> bars = barChartGeometry(values, size, rtl);
        // A difference in count ends the test here, which keeps rects.at(i) below within range.
        QCOMPARE(bars.size(), rects.size());
        for (qsizetype i = 0; i < bars.size(); ++i) {
            const QRectF r = bars.at(i).rect;
            const QRectF e = rects.at(i);
            QVERIFY2(qAbs(r.x() - e.x()) < 1e-9 && qAbs(r.y() - e.y()) < 1e-9 && qAbs(r.width() - e.width()) < 1e-9
                         && qAbs(r.height() - e.height()) < 1e-9,
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
            QVERIFY(qAbs(bars.at(i).radius - radius) < 1e-9);
        }
    }

    void heatCells()
    {
        const QColor base(0x202020), high(0xE0A040);
        QCOMPARE(heatCellColour(10, 10, base, high), lerpColor(base, high, 1.0));
        // The blend runs from 0.2 to 1.0, so a cell with a count of zero still differs from the
        // plain base colour.
        QCOMPARE(heatCellColour(0, 10, base, high), lerpColor(base, high, 0.2));
        // A maximum of 0 must not lead to a division by zero; it gives the same colour as a count
        // of zero.
        QCOMPARE(heatCellColour(0, 0, base, high), lerpColor(base, high, 0.2));
        // A cell without any value is not the same as zero: it gets the base colour at 35%
        // opacity.
        QCOMPARE(heatCellColour(std::nullopt, 10, base, high).alphaF(), withAlphaF(base, 0.35).alphaF());
        // 236 wide, 4 columns of 50: the first column starts after the label column on either side.
        QCOMPARE(heatCellX(0, 4, 236, false), 36.0);
        // The label column of 36 moves to the right edge, so the cells fill 0 to 200 and the first
        // one starts at 3 * 50 = 150.
        QCOMPARE(heatCellX(0, 4, 236, true), 150.0);
        QCOMPARE(heatCellX(3, 4, 236, true), 0.0);
    }

    void roundedPathWithLargeRadius()
    {
        // A radius larger than half the height still gives a closed, bounded outline.
        const QPainterPath p = roundedPath(QRectF(0.5, 0.5, 99, 19), 40, 40, 40, 40);
        QVERIFY(!p.isEmpty());
        QVERIFY(QRectF(0, 0, 100, 20).contains(p.boundingRect()));
        // Negative radii must not break the outline either.
        QVERIFY(!roundedPath(QRectF(0, 0, 10, 10), -3, -3, -3, -3).isEmpty());
    }

    void borderContours_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("panel") << QSizeF(420, 300) << qreal(32);
        QTest::newRow("pill: radius past half the height") << QSizeF(200, 52) << qreal(999);
        QTest::newRow("square corners") << QSizeF(40, 40) << qreal(0);
        // The insets of 1.0 and 1.5 exceed this radius, so the corner radius left for the inner
        // rings would be negative if it were simply reduced by the inset.
        QTest::newRow("radius under the inset") << QSizeF(40, 40) << qreal(0.75);
    }
    void borderContours()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, radius);
        const QList<qreal> insets{0.0, 0.5, 1.0, 1.5};
        const auto rings = roundedContours(size, radius, radius, radius, radius, insets);
        QCOMPARE(rings.size(), insets.size());
        for (int k = 0; k < rings.size(); ++k) {
            // Rings are stitched point by point: they must have the same count.
            QCOMPARE(rings.at(k).size(), rings.constFirst().size());
            const qreal d = insets.at(k);
            // The allowed box shrinks by the inset on all four sides and is widened by a millionth
            // to absorb rounding.
            const QRectF band(d - 1e-6, d - 1e-6, size.width() - 2 * d + 2e-6, size.height() - 2 * d + 2e-6);
            qreal minX = size.width(), minY = size.height();
            for (const QPointF &p : rings.at(k)) {
                QVERIFY2(band.contains(p), qPrintable(QStringLiteral("(%1, %2) outside inset %3").arg(p.x()).arg(p.y()).arg(d)));
                minX = std::min(minX, p.x());
                minY = std::min(minY, p.y());
            }
            // Each ring reaches its inset line: the border hugs the box on every side.
            QCOMPARE(qRound(minX * 1000), qRound(d * 1000));
            QCOMPARE(qRound(minY * 1000), qRound(d * 1000));
        }
    }
};

QTEST_MAIN(TestLayout)
#include "tst_ui_layout.moc"
