/*
 * Pins the plain functions of ordergrid to worked numbers: column counts from width, density and
 * text scale, then tile width, name lines and tile height, and last the pair and letter picked
 * from a product's name. They are called directly, with no view and no state shared between tests.
 */
#include "orderviewmodel.h"

#include <QTest>

using namespace pelvo;

// The order page's grid and the placeholder of a product without a photo.
class TestOrderLayout : public QObject
{
    Q_OBJECT

private slots:
    void columns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<qreal>("textScale");
        QTest::addColumn<int>("columns");
        // Compact layouts stay within 2 and 3 columns, wide ones within 2 and 8.
        QTest::newRow("compact 468 clamps 4 to 3") << qreal(468) << true << qreal(1) << 3;
        QTest::newRow("compact 220") << qreal(220) << true << qreal(1) << 2;
        QTest::newRow("compact 100 never below 2") << qreal(100) << true << qreal(1) << 2;
        QTest::newRow("compact large text") << qreal(360) << true << qreal(1.6) << 2;
        QTest::newRow("wide 700") << qreal(700) << false << qreal(1) << 4;
        QTest::newRow("wide 3000 clamps 16 to 8") << qreal(3000) << false << qreal(1) << 8;
        QTest::newRow("wide 200") << qreal(200) << false << qreal(1) << 2;
    }
    void columns()
    {
        QFETCH(qreal, width);
        QFETCH(bool, compact);
        QFETCH(qreal, textScale);
        QFETCH(int, columns);
        QCOMPARE(ordergrid::columns(width, compact, textScale), columns);
    }

    void tiles()
    {
        // Four tiles of 166 take 664 and leave 36, which is three gaps of 12.
        QCOMPARE(ordergrid::tileWidth(700, 4), qreal(166));
        QCOMPARE(ordergrid::nameLines(140), 3);
        QCOMPARE(ordergrid::nameLines(139.9), 2);
        // (t − 20) × 0.78 + 10 + 10 + n × L + 4 + P + 4 + 10 + 2
        QCOMPARE(ordergrid::tileHeight(120, 18, 17), qreal(100 * 0.78 + 20 + 2 * 18 + 4 + 17 + 4 + 12));
        // 220 is past the limit of 140, so n is 3 here, while the width of 120 above gives 2.
        QCOMPARE(ordergrid::tileHeight(220, 18, 17), qreal(200 * 0.78 + 20 + 3 * 18 + 4 + 17 + 4 + 12));
    }

    void placeholder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pair");
        QTest::addColumn<QString>("letter");
        QTest::newRow("Çay: 199 + 97 + 121 = 417") << QStringLiteral("Çay") << 1 << QStringLiteral("Ç");
        QTest::newRow("empty name") << QString() << 0 << QString();
        // The codes add up to 539, and 539 % 4 is 3; the letter comes back upper-cased.
        QTest::newRow("lower-case i") << QStringLiteral("ayran") << (97 + 121 + 114 + 97 + 110) % 4 << QStringLiteral("A");
        QTest::newRow("emoji first") << QStringLiteral("🍕 Pizza") << -1 << QStringLiteral("🍕");
    }
    void placeholder()
    {
        QFETCH(QString, name);
        QFETCH(int, pair);
        QFETCH(QString, letter);
        // A pair of -1 means the row checks the letter only.
        if (pair >= 0)
            QCOMPARE(ordergrid::placeholderPair(name), pair);
        QCOMPARE(ordergrid::placeholderLetter(name), letter);
    }
};

QTEST_GUILESS_MAIN(TestOrderLayout)
#include "tst_order_layout.moc"
