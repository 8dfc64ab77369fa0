/*
 * Checks the rules behind table and branch administration: grouping tables by area, limits on
 * typed fields, slugs, and the file names, images and saved files of table QR codes. Most tests
 * pass a row's text straight to a rule function and compare the answer. The QR tests go further
 * and decode the rendered picture from disk, so the drawing is judged by what a reader gets out of
 * it. The export test also points the home folder at a temporary one and inspects which table owns
 * each file left there.
 */
#include "qrdecode.h"
#include "branchrules.h"
#include "tablesadminrules.h"

#include "api/apierror.h"
#include "platform/filesaver.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {

// Names and ids come from the position in the list, counted from 1, so an expected group such as
// "Terrace=T1,T2" says which inputs landed together. Everything but the area is irrelevant to
// grouping and kept constant in kind.
QList<TableInfo> tablesIn(const QStringList &areas)
{
    QList<TableInfo> out;
    int n = 0;
    for (const QString &area : areas) {
        ++n;
        out.append(TableInfo(QStringLiteral("tb_%1").arg(n), QStringLiteral("br_1"), QStringLiteral("T%1").arg(n), area, true,
                             QString(), std::nullopt, std::nullopt));
    }
    return out;
}

// What a QR reader sees in the image; fails the test when no reader is installed.
using testsupport::decodeQr;

} // namespace

class TestVenueRules : public QObject
{
    Q_OBJECT

private slots:
    void grouping_data()
    {
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("known");
        // Groups as "area=names"; the order is first appearance.
        QTest::newRow("spaces around one area") << QStringList{QStringLiteral("Terrace"), QStringLiteral(" Terrace "), QStringLiteral("Hall")}
                                                << QStringList{QStringLiteral("Terrace=T1,T2"), QStringLiteral("Hall=T3")}
                                                << QStringList{QStringLiteral("Terrace"), QStringLiteral("Hall")};
        // Blank and null areas fall into one group with an empty key, written "=T1,T3". It keeps
        // its place by first appearance, but the empty area is not listed among the known ones.
        QTest::newRow("blank area is no area") << QStringList{QStringLiteral("   "), QStringLiteral("Bahçe"), QString(), QStringLiteral("Bahçe")}
                                               << QStringList{QStringLiteral("=T1,T3"), QStringLiteral("Bahçe=T2,T4")}
                                               << QStringList{QStringLiteral("Bahçe")};
        QTest::newRow("empty") << QStringList{} << QStringList{} << QStringList{};
    }
    void grouping()
    {
        QFETCH(QStringList, areas);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, known);
        const QList<TableInfo> tables = tablesIn(areas);
        QStringList got;
        for (const TableGroup &g : groupTablesByArea(tables)) {
            QStringList names;
            for (const TableInfo &t : g.tables)
                names.append(t.name());
            // Flattening each group to one string lets a single compare check the group order, the
            // area text after trimming and the order of tables inside the group.
            got.append(g.area + u'=' + names.join(u','));
        }
        QCOMPARE(got, groups);
        QCOMPARE(knownAreas(tables), known);
    }

    void tableInputs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<bool>("nameOk");
        QTest::addColumn<bool>("areaOk");
        QTest::addColumn<bool>("capacityOk");
        QTest::addColumn<qint64>("sent"); // -1: no capacity sent
        const QString forty(40, u'a');
        QTest::newRow("40 characters") << forty << forty << QStringLiteral("100") << true << true << true << qint64(100);
        // The empty capacity is valid yet sends nothing, so capacity is optional. Both
        // 41-character texts are refused.
        QTest::newRow("41 characters") << forty + u'a' << forty + u'b' << QString() << false << false << true << qint64(-1);
        // Spaces alone fail as a name but pass as an area, because a table needs a name and may go
        // without an area. The padded capacity is trimmed to 12.
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("  ") << QStringLiteral(" 12 ") << false << true << true << qint64(12);
        // Forty emoji are forty characters, not eighty code units.
        QTest::newRow("emoji count once") << QString::fromUtf8("🍷").repeated(40) << QString() << QStringLiteral("1") << true << true << true << qint64(1);
        QTest::newRow("zero") << QStringLiteral("A") << QString() << QStringLiteral("0") << true << true << false << qint64(-1);
        QTest::newRow("101") << QStringLiteral("A") << QString() << QStringLiteral("101") << true << true << false << qint64(-1);
        QTest::newRow("letters") << QStringLiteral("A") << QString() << QStringLiteral("abc") << true << true << false << qint64(-1);
        QTest::newRow("sign and decimals") << QStringLiteral("A") << QString() << QStringLiteral("+4") << true << true << false << qint64(-1);
        QTest::newRow("decimal") << QStringLiteral("A") << QString() << QStringLiteral("4.0") << true << true << false << qint64(-1);
        // Leading zeros are accepted and dropped, so "007" is sent as 7. The sign, the decimal
        // point and the non-ASCII digit in the neighbouring rows are refused.
        QTest::newRow("leading zero") << QStringLiteral("A") << QString() << QStringLiteral("007") << true << true << true << qint64(7);
        QTest::newRow("Arabic digits") << QStringLiteral("A") << QString() << QString::fromUtf8("٤") << true << true << false << qint64(-1);
    }
    void tableInputs()
    {
        QFETCH(QString, name);
        QFETCH(QString, area);
        QFETCH(QString, capacity);
        QFETCH(bool, nameOk);
        QFETCH(bool, areaOk);
        QFETCH(bool, capacityOk);
        QFETCH(qint64, sent);
        QCOMPARE(isValidTableName(name), nameOk);
        QCOMPARE(isValidTableArea(area), areaOk);
        QCOMPARE(isValidCapacityText(capacity), capacityOk);
        // An empty text and an invalid one both give nullopt, so this result alone can't tell "no
        // capacity" from "wrong capacity". isValidCapacityText makes that distinction: true for
        // "", false for "0".
        QCOMPARE(capacityFromText(capacity), sent < 0 ? std::nullopt : std::optional<qint64>(sent));
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("Turkish letters") << QStringLiteral("Bahçe 3") << QStringLiteral("bahce-3-qr.png");
        QTest::newRow("capitals") << QStringLiteral("Şömine Önü") << QStringLiteral("somine-onu-qr.png");
        QTest::newRow("dotted and dotless I") << QStringLiteral("İç Bahçe ILIK") << QStringLiteral("ic-bahce-ilik-qr.png");
        QTest::newRow("circumflex") << QStringLiteral("Kâşif Îlk Ûst") << QStringLiteral("kasif-ilk-ust-qr.png");
        QTest::newRow("symbols only") << QStringLiteral("***") << QStringLiteral("table-qr.png");
        QTest::newRow("Arabic") << QStringLiteral("طاولة ٣") << QStringLiteral("table-qr.png");
        // Letters with no Latin counterpart here are dropped, and what remains is used: "Стол 5"
        // leaves "5". When nothing remains, as for "***", the name falls back to "table".
        QTest::newRow("Cyrillic") << QStringLiteral("Стол 5") << QStringLiteral("5-qr.png");
        QTest::newRow("Chinese") << QStringLiteral("露台") << QStringLiteral("table-qr.png");
        // Dots and slashes act as separators, and leading ones leave no dash, so a table name
        // can't steer the file into another folder.
        QTest::newRow("path parts stay out") << QStringLiteral("../../etc/passwd") << QStringLiteral("etc-passwd-qr.png");
        QTest::newRow("a dash") << QStringLiteral("—") << QStringLiteral("table-qr.png");
    }
    void fileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(qrFileName(name), file);
    }

    void qrImage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("modules");
        // A QR code of version v has 17 + 4v modules a side: 21 for version 1 and 29 for version
        // 3.
        QTest::newRow("version 1") << QStringLiteral("https://ab.cd/xyz") << 21;
        QTest::newRow("version 3") << QStringLiteral("https://demo.pelvo.app/moda?table=AbCd1234") << 29;
        // With -1 the module count is left unchecked; the row still has to render and decode like
        // the others.
        QTest::newRow("long link") << QStringLiteral("https://demo.pelvo.app/") + QString(300, u'x') + QStringLiteral("?table=Q") << -1;
    }
    // Decoded back by a real reader: the quiet zone, the module size and the size hold together.
    void qrImage()
    {
        QFETCH(QString, link);
        QFETCH(int, modules);
        const auto n = qrModuleCount(link);
        // The optional must hold a value before *n is read below; QVERIFY leaves the test function
        // when it doesn't.
        QVERIFY(n);
        if (modules > 0)
            QCOMPARE(*n, modules);
        const auto png = renderQrPng(link);
        QVERIFY(png);
        QImage image;
        QVERIFY(image.loadFromData(*png, "PNG"));
        QCOMPARE(image.size(), QSize(1024, 1024));
        // The quiet zone is white up to the margin; the top-left finder starts right after it.
        const double margin = 4096.0 / (*n + 8);
        // Rounding away from the edge and stepping one pixel further avoids the boundary pixel,
        // whose colour depends on rounding. For 21 modules, pixel 143 must be black and pixel 140
        // white.
        const int inside = int(std::ceil(margin)) + 1;
        const int outside = int(std::floor(margin)) - 1;
        QCOMPARE(QColor(image.pixel(outside, outside)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(inside, inside)), QColor(Qt::black));
        // The opposite corner is checked for white alone, as a QR code has no finder pattern at
        // the bottom right and its last module may be either colour.
        QCOMPARE(QColor(image.pixel(1023 - outside, 1023 - outside)), QColor(Qt::white));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qr.png"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(*png);
        // Closing flushes the bytes to disk before the decoder opens the file by path.
        f.close();
        QCOMPARE(decodeQr(path), link);
    }

    // Fault: two tables whose names are only symbols both export as "table-qr.png", and the
    // second export replaced the first table's code. Only the same table's earlier file is
    // replaced now; another table's file keeps its name and the new one takes the next free one.
    void qrExportReplacesOnlyItsOwnTable_data()
    {
        QTest::addColumn<QStringList>("exports"); // the tables exported, in order, as "id=name"
        QTest::addColumn<QStringList>("files");   // the folder afterwards, as "file=id"
        QTest::newRow("same table twice") << QStringList{"tb_1=T1", "tb_1=T1"} << QStringList{"t1-qr.png=tb_1"};
        QTest::newRow("two symbol-only tables") << QStringList{"tb_1=**", "tb_2=##"}
                                                << QStringList{"table-qr (2).png=tb_2", "table-qr.png=tb_1"};
        // The first two exports create table-qr.png and table-qr (2).png. The repeats overwrite
        // those in place, and tb_3 then finds both taken by others and gets (3).
        QTest::newRow("each again, in turn") << QStringList{"tb_1=**", "tb_2=##", "tb_1=**", "tb_2=##", "tb_3=!!"}
                                             << QStringList{"table-qr (2).png=tb_2", "table-qr (3).png=tb_3", "table-qr.png=tb_1"};
        // The "=" entry has no id and stands for a file that isn't an export. It must survive,
        // while the second export of tb_1 reuses the numbered file of the first.
        QTest::newRow("a file of the user's under the name") << QStringList{"=", "tb_1=**", "tb_1=**"}
                                                            << QStringList{"table-qr (2).png=tb_1", "table-qr.png="};
    }
    void qrExportReplacesOnlyItsOwnTable()
    {
        QFETCH(QStringList, exports);
        QFETCH(QStringList, files);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // The desktop folders are looked up from the environment, so redirecting HOME and dropping
        // XDG_CONFIG_HOME keeps the exports out of the real Downloads folder.
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        QVERIFY(QDir().mkpath(home.filePath("Downloads")));
        for (const QString &entry : exports) {
            const QString id = entry.section('=', 0, 0);
            const QString name = entry.section('=', 1);
            if (id.isEmpty()) {
                QFile own(home.filePath("Downloads/table-qr.png"));
                QVERIFY(own.open(QIODevice::WriteOnly));
                own.write("not a code");
                continue;
            }
            const QString link = "https://demo.pelvo.app/moda?table=" + id;
            // The id is given to the renderer as well as to the lambda below, because symbol-only
            // tables share a file name and the name can't say whose code a file holds.
            const auto png = renderQrPng(link, id);
            QVERIFY(png);
            const auto path = saveToDesktopFolder(qrFileName(name), *png, ExistingFile::replace,
                                                  [id](const QString &p) { return isQrExportOf(p, id); });
            QVERIFY(path);
            // Decoding right after each save proves that the returned path holds this table's
            // code, before a later export could touch it.
            QCOMPARE(decodeQr(*path), link);
        }
        QStringList found;
        const QDir downloads(home.filePath("Downloads"));
        // Sorting by name puts "table-qr (2).png" before "table-qr.png", since a space sorts
        // before a dot. The expected lists follow that order.
        for (const QString &file : downloads.entryList(QDir::Files, QDir::Name)) {
            // The owner stays empty when no id matches, which gives "table-qr.png=" for the user's
            // own file.
            QString owner;
            for (const QString &id : {QStringLiteral("tb_1"), QStringLiteral("tb_2"), QStringLiteral("tb_3")})
                if (isQrExportOf(downloads.filePath(file), id))
                    owner = id;
            found << file + "=" + owner;
        }
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(found, files);
    }

    void tooLongForAnyVersion()
    {
        // Lower-case text needs byte mode, where the largest QR version holds at most 2953 bytes.
        // This link has 3023, so both functions must report failure through an empty optional.
        const QString link = QStringLiteral("https://demo.pelvo.app/") + QString(3000, u'x');
        QVERIFY(!qrModuleCount(link));
        QVERIFY(!renderQrPng(link));
    }

    void slugs_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("valid");
        for (const char *s : {"a", "a1", "a-b", "downtown-2"})
            QTest::newRow(s) << QString::fromLatin1(s) << true;
        // The rule neither trims nor folds case: " a" and "Downtown" are refused, so callers have
        // to normalise typed text first. The empty string gets a row name of its own because a
        // test row needs a non-empty one.
        for (const char *s : {"-a", "a-", "a--b", "a_b", "a b", "", "Downtown", " a"})
            QTest::newRow(s[0] ? s : "empty") << QString::fromLatin1(s) << false;
        QTest::newRow("40 letters") << QString(40, u'a') << true;
        QTest::newRow("41 letters") << QString(41, u'a') << false;
        QStringList forty(40, QStringLiteral("a"));
        // This slug is 79 characters long with its 39 hyphens and still valid, so the limit of 40
        // is not a limit on the whole length.
        QTest::newRow("40 letters hyphenated") << forty.join(u'-') << true;
        QTest::newRow("dotless i") << QStringLiteral("kadıköy") << false;
    }
    void slugs()
    {
        QFETCH(QString, slug);
        QFETCH(bool, valid);
        QCOMPARE(isValidBranchSlug(slug), valid);
    }

    void branchFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("nameOk");
        QTest::addColumn<bool>("addressOk");
        QTest::newRow("limits") << QString(120, u'n') << QString(500, u'a') << true << true;
        QTest::newRow("over") << QString(121, u'n') << QString(501, u'a') << false << false;
        // Limits apply after trimming: the address is 504 characters as typed and 500 without its
        // outer spaces.
        QTest::newRow("trimmed") << QStringLiteral("  Moda  ") << QStringLiteral("  ") + QString(500, u'a') + QStringLiteral("  ") << true << true;
        // A name is required and an address is not, so blank text fails the first rule and empty
        // text passes the second.
        QTest::newRow("blank name, empty address") << QStringLiteral("   ") << QString() << false << true;
    }
    void branchFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(bool, nameOk);
        QFETCH(bool, addressOk);
        QCOMPARE(isValidBranchName(name), nameOk);
        QCOMPARE(isValidBranchAddress(address), addressOk);
    }
};

QTEST_MAIN(TestVenueRules)
#include "tst_venue_rules.moc"
