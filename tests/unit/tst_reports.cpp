/*
 * Follows a sales report from the JSON reply to the screen: reading, query building, download
 * names, the arithmetic behind percentages and charts, the range picker, and finally the holder
 * and the view model. The earlier tests call plain functions with tables or literal values. The
 * later ones build a ReportHolder or a ReportsViewModel around a replaced fetch, mostly a
 * FakeLoader whose loads are numbered from 0 and answered in the order the test chooses. There the
 * clock and the filter are set before the holder or view model is built, because building it can
 * already start a load.
 */
#include "fakeloader.h"

#include "container/appcontainer.h"
#include "format/daterangeviewmodel.h"
#include "format/datetext.h"
#include "format/money.h"
#include "providers/branchlistholder.h"
#include "providers/selectedbranchholder.h"
#include "providers/clockholder.h"
#include "realtime/realtimefeed.h"
#include "reportfilterholder.h"
#include "reportholder.h"
#include "reportsections.h"
#include "reportsservices.h"
#include "reportsviewmodel.h"
#include "repositories/reports/reportsrepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace pelvo;

namespace {
// Text that does not parse becomes an empty object, so a typo in a literal shows up as missing
// figures and not as an error here.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
// Goes straight to the constructor and past readReportResult, so bounds and days are taken as the
// test gives them, without the reader's sorting and skipping. The report itself has to be
// readable, because its value is taken unchecked.
ReportResult result(QDate from, QDate to, const QJsonObject &report = {}, QList<ReportDay> days = {})
{
    return ReportResult(from, to, DailyReport::fromJson(report).value(), std::move(days));
}
// The permission set is empty, as it is for the waiter built in sectionsFollowTheReport, who also
// has the same id. What differs between the two in the scope chips therefore rests on the role.
AppUser owner()
{
    return AppUser(QStringLiteral("us_1"), QStringLiteral("o@demo.test"), QStringLiteral("O"), Role::owner,
                   TenantInfo(QStringLiteral("tn_1"), QStringLiteral("demo"), QStringLiteral("Demo"), std::nullopt), {},
                   QDateTime(), PermissionSet());
}
} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private slots:
    // Several formatters are called without a locale; a fixed default keeps their results
    // independent of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en"))); }
    // Qt Test calls this after every test function and every row, so events still queued are
    // handled before the next one begins.
    void cleanup() { QCoreApplication::processEvents(); }

    // The summary reader: days that do not read are skipped, the rest sorted, the reply's own
    // bounds win, and a wrongly typed value fails the whole read.
    void readsReportResults_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");
        // The reply names no bounds, so the requested 1 to 30 April is kept. The two days in May
        // stay although they lie outside it: the reader does not filter days by the period.
        QTest::newRow("bad date skipped, sorted, missing revenue is 0")
            << QByteArray(R"({"days":[{"date":"bad"},{"date":"2024-05-02","revenue":7},{"date":"2024-05-01"}]})")
            << "2024-04-01..2024-04-30 2024-05-01:0 2024-05-02:7";
        // The time of day is cut off; just the date counts.
        QTest::newRow("the reply's bounds win") << QByteArray(R"({"from":"2024-05-01T10:00:00Z","to":"2024-05-03"})")
                                                << "2024-05-01..2024-05-03";
        QTest::newRow("no calendar day: 30 February") << QByteArray(R"({"days":[{"date":"2024-02-30","revenue":5}]})")
                                                      << "2024-04-01..2024-04-30";
        // Null counts as absent here, while the object in the next row is a wrong type and fails
        // the read.
        QTest::newRow("days null") << QByteArray(R"({"days":null})") << "2024-04-01..2024-04-30";
        QTest::newRow("days an object") << QByteArray(R"({"days":{}})") << "error";
        // A day that is no object fails the whole reply, in contrast to a day whose date does not
        // read, which is left out.
        QTest::newRow("a day that is null") << QByteArray(R"({"days":[null]})") << "error";
        QTest::newRow("closed bills as text") << QByteArray(R"({"days":[{"date":"2024-05-01","closed_bills":"2"}]})") << "error";
        QTest::newRow("revenue as text") << QByteArray(R"({"days":[{"date":"2024-05-01","revenue":"2"}]})") << "error";
        // The days are fine here; the failure comes from the part read as the daily report and has
        // to reach the caller.
        QTest::newRow("the report fails") << QByteArray(R"({"by_hour":[null]})") << "error";
    }
    void readsReportResults()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        const auto read = readReportResult(QJsonDocument::fromJson(reply).object(), QDate(2024, 4, 1), QDate(2024, 4, 30));
        // Returns before the value is touched, as a failed read has none.
        if (expected == QLatin1String("error")) {
            QVERIFY(!read.ok());
            return;
        }
        QVERIFY2(read.ok(), qPrintable(read.error()));
        // Renders bounds and days as one line, such as "2024-05-01..2024-05-03", so a single
        // comparison covers bounds, order and revenue.
        QStringList parts{formatReportDate(read->from()) + QStringLiteral("..") + formatReportDate(read->to())};
        for (const ReportDay &d : read->days())
            parts.append(formatReportDate(d.date()) + u':' + QString::number(d.revenue()));
        QCOMPARE(parts.join(u' '), expected);
    }

    void buildsQueriesInOrder_data()
    {
        QTest::addColumn<int>("kind"); // -1: the summary
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("expected");
        // The dates are handed over in this row too, but a preset takes the place of from and to.
        QTest::newRow("preset and branch") << -1 << "b1" << "last_7_days" << "preset=last_7_days&branch_id=b1";
        QTest::newRow("custom, all branches") << -1 << "" << "" << "from=0987-03-03&to=2024-05-07";
        QTest::newRow("pdf of today for b1") << int(ReportExport::pdf) << "b1" << "today"
                                             << "preset=today&branch_id=b1&format=pdf&kind=report&lang=tr";
        // The CSV export names a table where the PDF exports name a kind; the Excel export has
        // neither.
        QTest::newRow("products csv of a custom range") << int(ReportExport::productsCsv) << "" << ""
                                                        << "from=0987-03-03&to=2024-05-07&format=csv&table=products&lang=tr";
        QTest::newRow("z") << int(ReportExport::endOfDay) << "" << "yesterday" << "preset=yesterday&format=pdf&kind=z&lang=tr";
        QTest::newRow("xlsx") << int(ReportExport::excel) << "b2" << "today" << "preset=today&branch_id=b2&format=xlsx&lang=tr";
    }
    void buildsQueriesInOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, branch);
        QFETCH(QString, preset);
        QFETCH(QString, expected);
        // An empty text in the table stands for no value, so the parameter must be missing from
        // the query and not merely be empty.
        const std::optional<QString> b = branch.isEmpty() ? std::nullopt : std::optional<QString>(branch);
        const std::optional<QString> p = preset.isEmpty() ? std::nullopt : std::optional<QString>(preset);
        // The year 987 checks that years are padded to four digits, giving 0987-03-03.
        const QDate first(987, 3, 3), last(2024, 5, 7);
        const QUrlQuery q = kind < 0 ? reportRangeQuery(b, first, p, last)
                                     : reportExportQuery(ReportExport(kind), b, first, QStringLiteral("tr"), p, last);
        // Compared as text, since the order of the parameters is part of what is tested.
        QCOMPARE(q.toString(), expected);
    }

    // The reply's name is a suggestion: decoded only in its extended form, then cut down to a
    // plain name that cannot leave the folder.
    void fileNames_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // The kind matters just where nothing usable is left of a name and the fallback needs an
        // extension.
        const int pdf = int(ReportExport::pdf), csv = int(ReportExport::productsCsv);
        QTest::newRow("quoted") << "attachment; filename=\"z.pdf\"" << pdf << "z.pdf";
        // The bytes C3 BC are ü in UTF-8 and 20 is a space, so the escapes give "rüya raporu.pdf".
        QTest::newRow("extended, decoded") << "attachment; filename*=UTF-8''r%C3%BCya%20raporu.pdf" << pdf << "rüya raporu.pdf";
        QTest::newRow("extended form before the plain") << "attachment; filename*=UTF-8''b.pdf; filename=\"a.pdf\"" << pdf << "b.pdf";
        QTest::newRow("extended form after the plain") << "attachment; filename=\"a.pdf\"; filename*=UTF-8''r%C3%BCya.pdf" << pdf << "rüya.pdf";
        QTest::newRow("upper case") << "attachment; FILENAME=\"X.csv\"" << csv << "X.csv";
        // The fallback for a missing header comes from the header reader, and the cleaning step
        // then leaves it without an extension.
        QTest::newRow("no header") << "" << pdf << "download";
        QTest::newRow("plain name is not decoded") << "attachment; filename=\"a%20b.pdf\"" << pdf << "a%20b.pdf";
        // Of a path, the part after the last separator is kept.
        QTest::newRow("path segments") << "attachment; filename=\"../../etc/passwd\"" << pdf << "passwd";
        // Decoding gives "../../.bashrc". Cleaning has to come after decoding to see these
        // slashes; it keeps the last part and also removes its leading dot, so no hidden file is
        // created.
        QTest::newRow("encoded slash") << "attachment; filename*=UTF-8''..%2F..%2F.bashrc" << pdf << "bashrc";
        // The escape is U+202E, which makes the text after it display from right to left, so the
        // name would look as if it had another extension. It is removed and the real ending stays
        // visible.
        QTest::newRow("encoded override") << "attachment; filename*=UTF-8''report%E2%80%AEfdp.exe" << pdf << "reportfdp.exe";
        // After the C++ escapes the header holds two backslashes. They count as separators too,
        // even where the platform allows them in names.
        QTest::newRow("backslashes") << "attachment; filename=\"..\\\\x.pdf\"" << pdf << "x.pdf";
        QTest::newRow("NUL and controls") << "attachment; filename*=UTF-8''a%00b%0A.pdf" << pdf << "ab.pdf";
        // Nothing is left of this name, so it becomes "report" with the extension of the export;
        // the next row gets .csv in the same way.
        QTest::newRow("dot dot") << "attachment; filename=\"..\"" << pdf << "report.pdf";
        QTest::newRow("only a slash") << "attachment; filename*=UTF-8''%2F" << csv << "report.csv";
        // The mark "!" stands for no name at all: an escape that is cut short, or bytes that are
        // not UTF-8, is refused and not repaired.
        QTest::newRow("broken escape") << "attachment; filename*=UTF-8''a%2" << pdf << "!";
        QTest::newRow("escape not UTF-8") << "attachment; filename*=UTF-8''%FF.pdf" << pdf << "!";
    }
    void fileNames()
    {
        QFETCH(QString, header);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // Two steps: the first reads and decodes the header and may refuse it, the second makes
        // the name fit for a folder and needs the kind of export for its fallback.
        const auto name = fileNameFromDisposition(header);
        if (expected == QLatin1String("!")) {
            QVERIFY(!name);
            return;
        }
        QVERIFY(name);
        QCOMPARE(safeReportFileName(*name, ReportExport(kind)), expected);
    }

    void longFileNamesKeepTheirExtension()
    {
        // The letter takes two bytes in UTF-8, so the name has 605 bytes with its extension.
        // Counting characters instead of bytes would leave it far over the limit.
        const QString name = QString(300, QChar(0x00FC)) + QStringLiteral(".xlsx");
        const QString safe = safeReportFileName(name, ReportExport::excel);
        QVERIFY(safe.toUtf8().size() <= 255);
        QVERIFY(safe.endsWith(QStringLiteral(".xlsx")));
        // With 5 bytes for ".xlsx", 250 remain for 125 letters. The lower bound makes sure that no
        // more is cut off than necessary.
        QVERIFY(safe.toUtf8().size() > 250);
    }

    void repeatedDispositionHeaders()
    {
        QCOMPARE(dispositionCount(QString()), 0);
        // The comma stands inside quotes and does not begin a second header value.
        QCOMPARE(dispositionCount(QStringLiteral("attachment; filename=\"a, b.pdf\"")), 1);
        QCOMPARE(dispositionCount(QStringLiteral("attachment; filename=a.pdf, attachment; filename=b.pdf")), 2);
    }

    void percentsAndShares_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("share");
        QTest::newRow("up 20") << qint64(120) << qint64(100) << "20" << qint64(120);
        QTest::newRow("down 20") << qint64(80) << qint64(100) << "-20" << qint64(80);
        QTest::newRow("flat") << qint64(100) << qint64(100) << "0" << qint64(100);
        // There is no percentage of 0, so the change is absent and the share is 0 instead of a
        // division by zero.
        QTest::newRow("nothing before") << qint64(5) << qint64(0) << "none" << qint64(0);
        // The change is (1 - 3) / 3, or -66.7, and the share 1 / 3, or 33.3; both are rounded to
        // whole percents.
        QTest::newRow("1 of 3") << qint64(1) << qint64(3) << "-67" << qint64(33);
        QTest::newRow("2 of 3") << qint64(2) << qint64(3) << "-33" << qint64(67);
        // The change is -112.5 and the share -12.5. Both round away from zero, to -113 and -13,
        // where rounding half up would give -112 and -12.
        QTest::newRow("half away from zero") << qint64(-1) << qint64(8) << "-113" << qint64(-13);
    }
    void percentsAndShares()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, previous);
        QFETCH(QString, change);
        QFETCH(qint64, share);
        const auto p = percentChange(current, previous);
        QCOMPARE(p ? QString::number(*p) : QStringLiteral("none"), change);
        QCOMPARE(sharePercent(current, previous), share);
    }

    // Turkish has a dotted and a dotless i, and plain lower-casing does not bring them together.
    // Someone typing "isik" on another keyboard still has to find IŞIK, so both sides are reduced
    // to plain letters.
    void productSearchFoldsTurkish()
    {
        const QList<TopProduct> products{{QStringLiteral("IŞIK ÇAYI"), 1, 1, QStringLiteral("Sıcak")},
                                         {QStringLiteral("Menemen"), 1, 1, QStringLiteral("Kahvaltı")},
                                         {QStringLiteral("Su"), 1, 1, QStringLiteral("İçecek")}};
        QCOMPARE(filterProducts(products, QStringLiteral("isik")).size(), 1);
        // This word is in the product's last field and not in its name, so the search covers both.
        QCOMPARE(filterProducts(products, QStringLiteral("kahvalti")).first().name(), QStringLiteral("Menemen"));
        QCOMPARE(filterProducts(products, QStringLiteral("icecek")).first().name(), QStringLiteral("Su"));
        // A search text of spaces counts as none and keeps the whole list.
        QCOMPARE(filterProducts(products, QStringLiteral("  ")).size(), 3);
        QCOMPARE(filterProducts(products, QStringLiteral("zzz")).size(), 0);
    }

    void dailySeriesWalksTheRange()
    {
        const QDate d(2024, 5, 1);
        // Both ends count, so the first day plus 6 makes 7 days. The one sale is on 3 May, which
        // is index 2.
        DailySeries s = dailySeries(result(d, d.addDays(6), {}, {ReportDay(d.addDays(2), 500)}));
        QCOMPARE(s.days.size(), 7);
        QCOMPARE(s.bestIndex, 2);
        QVERIFY(s.hasSales);
        s = dailySeries(result(d, d.addDays(29), {}, {ReportDay(d, 1), ReportDay(d.addDays(5), 9), ReportDay(d.addDays(9), 9)}));
        QCOMPARE(s.days.size(), 30);
        QCOMPARE(s.bestIndex, 5); // the earlier of two equal days
        // 2 May is missing from the reply and is filled in with 0, so that bars and dates stay in
        // step.
        QCOMPARE(s.days.at(1).revenue(), 0);
        s = dailySeries(result(d, d.addDays(3)));
        QVERIFY(!s.hasSales);
        // Across the clock change at the end of March, and from February into March of a leap year.
        QCOMPARE(dailySeries(result(QDate(2024, 3, 30), QDate(2024, 4, 1))).days.size(), 3);
        QCOMPARE(dailySeries(result(QDate(2024, 2, 28), QDate(2024, 3, 1))).days.at(1).date(), QDate(2024, 2, 29));
        // A reply with absurd bounds does not make the walk endless.
        QCOMPARE(dailySeries(result(QDate(1, 1, 1), QDate(9999, 1, 1))).days.size(), kMaxSeriesDays);
        // An end before the start gives an empty series and no error.
        QCOMPARE(dailySeries(result(d, d.addDays(-1))).days.size(), 0);
        // Pointer positions map to bars and stay inside.
        QCOMPARE(seriesIndexAt(-5, 100, 7), 0);
        // Each of 7 bars is about 14.3 wide, so 99.9 falls into the seventh, index 6. Positions
        // beyond either edge are held at the nearest bar.
        QCOMPARE(seriesIndexAt(99.9, 100, 7), 6);
        QCOMPARE(seriesIndexAt(150, 100, 7), 6);
        // Without width or without bars there is no index to give, and nothing is divided by zero.
        QVERIFY(!seriesIndexAt(10, 0, 7));
        QVERIFY(!seriesIndexAt(10, 100, 0));
    }

    void heatGridRules()
    {
        // 1 January 2024 is a Monday, and weekdays are numbered from 1 for Monday to 7 for Sunday.
        const QDate mon(2024, 1, 1);
        QCOMPARE(heatGrid({}, mon, mon.addDays(9)).weekdays, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        // Friday to Sunday: in weekday order.
        QCOMPARE(heatGrid({}, QDate(2024, 1, 5), QDate(2024, 1, 7)).weekdays, (QList<int>{5, 6, 7}));
        // The arguments begin with weekday, hour and revenue. The rows with 999 would be the
        // busiest if they counted, but weekdays 0 and 9 and hour 24 do not exist, and weekday 3 is
        // outside the two days asked for.
        const HeatGrid g = heatGrid({HourStat(1, 9, 100, 1), HourStat(1, 17, 300, 2), HourStat(2, 12, 0, 0),
                                     HourStat(2, 13, 0, 2), HourStat(9, 10, 999, 1), HourStat(1, 24, 999, 1),
                                     HourStat(0, 10, 999, 1), HourStat(3, 5, 999, 1)},
                                    mon, mon.addDays(1));
        QCOMPARE(g.weekdays, (QList<int>{1, 2}));
        QCOMPARE(g.hours.first(), 9);
        // The hours run without gaps from the first to the last one in use, 9 to 17, so hours
        // without sales still get a column.
        QCOMPARE(g.hours.size(), 9);
        // The steps tested here fit the number of hours divided by six and rounded up: 9 gives 2,
        // 6 gives 1 and 13 gives 3.
        QCOMPARE(heatLabelStep(int(g.hours.size())), 2);
        QVERIFY(!g.cells.contains({2, 12}));
        // No revenue, but the last number is 2, so the cell is kept; the row for 12 o'clock has 0
        // in both and is dropped.
        QVERIFY(g.cells.contains({2, 13}));
        QVERIFY(!g.cells.contains({3, 5})); // Wednesday is not in a Monday-Tuesday grid
        QCOMPARE(g.busiest, (QPair<int, int>{1, 17}));
        QCOMPARE(heatLabelStep(6), 1);
        QCOMPARE(heatLabelStep(13), 3);
        // The later of two rows of one cell is drawn and counts.
        const HeatGrid twice = heatGrid({HourStat(1, 9, 500, 1), HourStat(1, 10, 200, 1), HourStat(1, 9, 100, 1)}, mon, mon);
        QCOMPARE(twice.cells.value({1, 9}).revenue(), 100);
        // The row with 500 was replaced by the one with 100, so the 200 at 10 o'clock wins.
        // Looking for the maximum before the replacement would wrongly name 9 o'clock.
        QCOMPARE(twice.busiest, (QPair<int, int>{1, 10}));
        QVERIFY(heatGrid({HourStat(1, 9, 0, 0)}, mon, mon).hours.isEmpty());
        // Points: the gutter and outside do nothing.
        QVERIFY(!heatCellAt(20, 10, 400, 2, 4));
        // The pair is row and column, both from 0. The point at x 36 is already in the first
        // column, while 20 was still in the gutter.
        QCOMPARE(heatCellAt(36, 0, 400, 2, 4), (QPair<int, int>{0, 0}));
        QCOMPARE(heatCellAt(399, 47, 400, 2, 4), (QPair<int, int>{1, 3}));
        // Two rows end at y 48, and that edge no longer belongs to the grid; 47 above was still in
        // the second row.
        QVERIFY(!heatCellAt(100, 48, 400, 2, 4));
    }

    void datesBySkeleton()
    {
        QCOMPARE(formatDateSkeleton(QDate(2024, 3, 1), QStringLiteral("MMMd"), QStringLiteral("en")), QStringLiteral("Mar 1"));
        // The skeleton just names the parts wanted; their order and punctuation come from the
        // locale, so the German day stands first with a dot.
        QCOMPARE(formatDateSkeleton(QDate(2024, 3, 1), QStringLiteral("yMMMd"), QStringLiteral("de")), QStringLiteral("1. März 2024"));
        QCOMPARE(formatDateSkeleton(QDate(2024, 1, 7), QStringLiteral("E"), QStringLiteral("en")), QStringLiteral("Sun"));
        // The letter j asks for the hour in the form the locale prefers, which in German comes
        // with "Uhr".
        QCOMPARE(formatDateTimeSkeleton(QDateTime(QDate(2024, 1, 1), QTime(17, 0)), QStringLiteral("j"), QStringLiteral("de")),
                 QStringLiteral("17 Uhr"));
        // A range of one day is written as a single date. The locale is left out on both sides and
        // so is the default set in initTestCase.
        QCOMPARE(formatReportRange(QDate(2024, 3, 1), QDate(2024, 3, 1), QStringLiteral("MMMd")), formatDateSkeleton(QDate(2024, 3, 1), QStringLiteral("MMMd")));
        QVERIFY(formatReportRange(QDate(2024, 2, 1), QDate(2024, 3, 1)).contains(QStringLiteral(" \u2013 ")));
    }

    void rangePickerPicksInEitherOrder()
    {
        DateRangeViewModel m;
        // Days from 1 March 2021 to 1 March 2024 can be picked, and 20 to 26 February is already
        // chosen, so the picker starts out complete.
        m.setup(QDate(2024, 3, 1), QDate(2021, 3, 1), QDate(2024, 3, 1), QDate(2024, 2, 20), QDate(2024, 2, 26));
        QVERIFY(m.complete());
        // A pick on a complete range begins a new one, which stays incomplete until the second day
        // is picked.
        QVERIFY(m.pick(QDate(2024, 2, 10)));
        QVERIFY(!m.complete());
        QVERIFY(m.pick(QDate(2024, 2, 5)));
        // The second pick was the earlier day; the two are put in order, so first is never after
        // last.
        QCOMPARE(m.chosen().toMap().value("first").toDate(), QDate(2024, 2, 5));
        QCOMPARE(m.chosen().toMap().value("last").toDate(), QDate(2024, 2, 10));
        QVERIFY(!m.pick(QDate(2024, 3, 2))); // tomorrow
        QVERIFY(!m.pick(QDate(2021, 2, 28)));
        // The jump goes far past the last allowed day and is held there, so March 2024 is shown
        // and there is no next month.
        m.moveFocus(10000);
        QCOMPARE(m.monthTitle(), formatDateSkeleton(QDate(2024, 3, 1), QStringLiteral("yMMMM")));
        QVERIFY(!m.canNext());
    }

    // The picker's weekday headers tell every day apart: narrow names where they already do,
    // the locale's short ones where narrow ones repeat.
    void weekdayHeadersAreDistinct_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("narrow");
        // The Turkish narrow letters repeat P and Ç or C, as shown in the row's name, so the short
        // names are used.
        QTest::newRow("tr: P S Ç P C C P") << "tr" << false;
        QTest::newRow("en: M T W T F S S") << "en" << false;
        QTest::newRow("de") << "de" << false;
        QTest::newRow("zh") << "zh" << true;
        QTest::newRow("ja") << "ja" << true;
    }
    void weekdayHeadersAreDistinct()
    {
        QFETCH(QString, locale);
        QFETCH(bool, narrow);
        const QStringList names = DateRangeViewModel::weekdayNamesFor(locale);
        QCOMPARE(names.size(), 7);
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 7);
        // 1 January 2024 is a Monday, the first header. Five letters E ask for the narrow name and
        // six for the short one.
        QCOMPARE(names.first(), formatDateSkeleton(QDate(2024, 1, 1), narrow ? QStringLiteral("EEEEE") : QStringLiteral("EEEEEE"), locale));
        if (locale == u"tr")
            QCOMPARE(names.first(), QStringLiteral("Pt"));
    }

    // A load that started before the filter changed is dropped; only the newest result shows.
    void staleResultsAreDropped()
    {
        FakeLoader<ReportResult> loader;
        ReportFilterHolder filter;
        filter.setAllBranches(true);
        ClockHolder clock;
        // Fixed before the holder is built, since its constructor starts the first load. In 2024
        // the day before 1 March is 29 February, which the yesterday preset has to find.
        clock.setNowFunction([] { return QDateTime(QDate(2024, 3, 1), QTime(10, 0)); });
        // Branch, first day, preset and last day of each load, in the order the loads began, so an
        // index here matches the loader's number.
        QList<std::tuple<std::optional<QString>, QDate, std::optional<QString>, QDate>> asked;
        ReportHolder holder([&](std::optional<QString> b, QDate f, std::optional<QString> p, QDate l) {
            asked.append({b, f, p, l});
            return loader.next();
        }, {&filter, nullptr, nullptr, &clock, nullptr, {}});
        QCOMPARE(loader.started(), 1);
        filter.setPreset(ReportPreset::yesterday);
        QCOMPARE(loader.started(), 2);
        QCOMPARE(std::get<1>(asked.at(1)), QDate(2024, 2, 29));
        QCOMPARE(std::get<2>(asked.at(1)), QStringLiteral("yesterday"));
        QVERIFY(!std::get<0>(asked.at(1)));
        // Load 0 belongs to today, but the filter has moved to yesterday since, so its late answer
        // must not appear.
        loader.succeed(0, result(QDate(2024, 3, 1), QDate(2024, 3, 1)));
        QVERIFY(!holder.hasData());
        loader.succeed(1, result(QDate(2024, 2, 29), QDate(2024, 2, 29)));
        QCOMPARE(holder.data()->from(), QDate(2024, 2, 29));
        // The same filter again asks for nothing; a custom range sends no preset.
        filter.setPreset(ReportPreset::yesterday);
        QCOMPARE(loader.started(), 2);
        // This begins load 2, which is failed below.
        filter.setCustomRange(DateRange(QDate(2024, 2, 1), QDate(2024, 2, 7)));
        QVERIFY(!std::get<2>(asked.last()));
        // Another period drops the report at once; its failure is an error, not the old figures.
        QVERIFY(!holder.hasData());
        loader.fail(2, ApiError::networkError(QStringLiteral("timeout")));
        QVERIFY(!holder.hasData());
        QVERIFY(holder.isError());
        // A failed reload of the same period keeps what is shown.
        holder.reload();
        // Load 3 is the reload that follows the error. Once it succeeds, the holder has figures
        // for this period that the next failure must not take away.
        loader.succeed(3, result(QDate(2024, 2, 1), QDate(2024, 2, 7)));
        QCOMPARE(holder.shownQuery()->first, QDate(2024, 2, 1));
        holder.reload();
        loader.fail(4, ApiError::networkError(QStringLiteral("timeout")));
        QVERIFY(holder.hasData());
        // While older figures of the same period stay on show, a failed reload does not turn the
        // holder into an error.
        QVERIFY(!holder.isError());
        loader.releaseAll();
    }

    // The screen never shows one period's figures under another's heading, nor downloads them.
    void anotherPeriodNeverShowsTheOldFigures()
    {
        AppContainer container({QUrl(QStringLiteral("http://127.0.0.1:1/v1")), {}},
                               std::make_unique<QSettings>(QString(), QSettings::IniFormat), nullptr);
        container.setCurrentUserSource([] { return std::optional<AppUser>(owner()); });
        ReportsServices *services = ReportsServices::of(&container);
        services->clock()->setNowFunction([] { return QDateTime(QDate(2024, 12, 31), QTime(12, 0)); });
        FakeLoader<ReportResult> loader;
        // Replaced before the view model is built, because that already loads, as the Loading
        // state right after it shows.
        services->setReportFetch([&loader](auto, auto, auto, auto) { return loader.next(); });
        services->filter()->setAllBranches(true);
        ReportsViewModel vm(&container, nullptr);
        QCOMPARE(vm.bodyState(), ReportsViewModel::BodyState::Loading);
        // Addresses the latest load without an answer, so the test does not depend on how many
        // loads were started before.
        loader.succeed(loader.newestOpen(), result(QDate(2024, 12, 31), QDate(2024, 12, 31), json(R"({"revenue":26000})"),
                                                   {ReportDay(QDate(2024, 12, 31), 26000)}));
        QCOMPARE(vm.bodyState(), ReportsViewModel::BodyState::Report);
        QVERIFY(vm.canDownload());
        // Kept to prove at the end that the second period shows its own figure and not this one.
        const QString today = vm.overview().value("revenue").toString();

        // Read now, because the check further down needs proof that the chart did have sales
        // before the period changed.
        const bool hadSales = vm.chart()->hasSales();
        services->filter()->setCustomRange(DateRange(QDate(2024, 12, 2), QDate(2024, 12, 31)));
        QCOMPARE(vm.bodyState(), ReportsViewModel::BodyState::Loading);
        QVERIFY(vm.overview().isEmpty());
        QVERIFY(!vm.canDownload());
        // The chart names no best day of a report it no longer shows (it read past its empty days).
        QVERIFY(hadSales);
        QVERIFY(!vm.chart()->hasSales());
        QCOMPARE(vm.chart()->header(), QString());
        loader.fail(loader.newestOpen(), ApiError::serverError(404, QStringLiteral("not_found"), QString()));
        QCOMPARE(vm.bodyState(), ReportsViewModel::BodyState::Error);
        QVERIFY(vm.overview().isEmpty());
        QVERIFY(!vm.canDownload());
        // Retry loads the period named in the heading.
        vm.refresh();
        QCOMPARE(vm.bodyState(), ReportsViewModel::BodyState::Loading);
        loader.succeed(loader.newestOpen(), result(QDate(2024, 12, 2), QDate(2024, 12, 31), json(R"({"revenue":90000})")));
        QCOMPARE(vm.bodyState(), ReportsViewModel::BodyState::Report);
        // 90000 against 26000: an equal text would mean that the first period's figure was still
        // shown.
        QVERIFY(vm.overview().value("revenue").toString() != today);
        QVERIFY(vm.canDownload());
        loader.releaseAll();
    }

    // Closed bills reload a period that reaches today, at once; another period, another event, nothing.
    void closedBillsReloadTodayOnly()
    {
        FakeLoader<ReportResult> loader;
        ReportFilterHolder filter;
        filter.setAllBranches(true);
        ClockHolder clock;
        clock.setNowFunction([] { return QDateTime(QDate(2024, 3, 1), QTime(10, 0)); });
        RealtimeFeed feed;
        ReportHolder holder([&](auto, auto, auto, auto) { return loader.next(); }, {&filter, nullptr, nullptr, &clock, &feed, {}});
        // Stands for a screen that shows the report; without it a closed bill would not reload at
        // once.
        holder.watch();
        loader.succeed(0, result(QDate(2024, 3, 1), QDate(2024, 3, 1)));
        // The event names a branch that appears nowhere else in this test; with all branches
        // chosen it counts all the same.
        emit feed.eventReceived(RealtimeEvent{QStringLiteral("session.closed"), QStringLiteral("br_9"), {}});
        QCOMPARE(loader.started(), 2);
        emit feed.eventReceived(RealtimeEvent{QStringLiteral("order.created"), std::nullopt, {}});
        QCOMPARE(loader.started(), 2);
        // Changing the filter is load number 3. Yesterday is over, so the closed bill after it
        // starts nothing.
        filter.setPreset(ReportPreset::yesterday);
        QCOMPARE(loader.started(), 3);
        emit feed.eventReceived(RealtimeEvent{QStringLiteral("session.closed"), std::nullopt, {}});
        QCOMPARE(loader.started(), 3);
        // The last seven days reach today again: the filter change makes 4 loads and the closed
        // bill makes 5.
        filter.setPreset(ReportPreset::last7);
        emit feed.eventReceived(RealtimeEvent{QStringLiteral("session.closed"), std::nullopt, {}});
        QCOMPARE(loader.started(), 5);
        // Nobody looking: the bills only mark it stale, once, until a screen shows it again.
        holder.unwatch();
        // Two bills while nobody watches leave the count at 5, and the next watch makes up for
        // both with one load.
        emit feed.eventReceived(RealtimeEvent{QStringLiteral("session.closed"), std::nullopt, {}});
        emit feed.eventReceived(RealtimeEvent{QStringLiteral("session.closed"), std::nullopt, {}});
        QCOMPARE(loader.started(), 5);
        holder.watch();
        QCOMPARE(loader.started(), 6);
        holder.unwatch();
        // The reload has cleared the mark, so coming back without a new bill loads nothing.
        holder.watch();
        QCOMPARE(loader.started(), 6);
        loader.releaseAll();
    }

    // A branch report waits for the branch list; the list failing is the report's failure, not a spinner.
    void waitsForTheBranchList()
    {
        FakeLoader<ReportResult> reports;
        FakeLoader<QList<ManagedBranch>> lists;
        BranchListHolder list([&] { return lists.next(); }, [] { return std::optional<AppUser>(owner()); });
        SelectedBranchHolder selected(&list);
        ReportFilterHolder filter;
        ClockHolder clock;
        // A text no branch has, so that "asked without a branch" can be told from "not asked at
        // all".
        std::optional<QString> askedBranch = QStringLiteral("unset");
        ReportHolder holder([&](std::optional<QString> b, auto, auto, auto) {
            askedBranch = b;
            return reports.next();
        }, {&filter, &list, &selected, &clock, nullptr, {}});
        // Without a branch list there is no branch to ask for. The holder shows loading although
        // no report request is running.
        QCOMPARE(reports.started(), 0);
        QVERIFY(holder.isLoading());
        lists.fail(0, ApiError::networkError(QStringLiteral("timeout")));
        // The failure travels from the list to the report through the event loop, so the test has
        // to wait for it.
        QTRY_VERIFY(holder.isError());
        QCOMPARE(reports.started(), 0);
        QVERIFY(holder.error()->isNetworkError());
        // All branches do not wait for it, and name no branch.
        filter.setAllBranches(true);
        // Choosing all branches leads out of the error by itself, without a retry.
        QCOMPARE(reports.started(), 1);
        QVERIFY(!askedBranch);
        reports.releaseAll();
        lists.releaseAll();
    }

    // The dashboard's blocks and their rules, from a reply as the service would send it.
    void sectionsFollowTheReport()
    {
        AppContainer container({QUrl(QStringLiteral("http://127.0.0.1:1/v1")), {}},
                               std::make_unique<QSettings>(QString(), QSettings::IniFormat), nullptr);
        container.setCurrentUserSource([] { return std::optional<AppUser>(owner()); });
        ReportsServices *services = ReportsServices::of(&container);
        services->clock()->setNowFunction([] { return QDateTime(QDate(2024, 5, 7), QTime(12, 0)); });
        // The fetch below reads this by reference, so each load answers with what it holds at that
        // moment. It must be filled before the view model is built and changed before the filter
        // is.
        QJsonObject reply;
        services->setReportFetch([&reply](auto, QDate first, auto, QDate last) -> QCoro::Task<ApiResult<ReportResult>> {
            auto read = readReportResult(reply, first, last);
            co_return ApiResult<ReportResult>::ok(read.value());
        });
        services->filter()->setAllBranches(true);
        QJsonArray products;
        // Eleven is one more than the list shows at first, and the names P0 to P10 give the search
        // below two matches.
        for (int i = 0; i < 11; ++i)
            products.append(QJsonObject{{"name", QStringLiteral("P%1").arg(i)}, {"quantity", 1}, {"revenue", 100}});
        reply = json(R"({"revenue":300,"by_method":{"cash":100,"card":300,"other":-100},"closed_bills":3,
            "compare":{"from":"2024-04-30","to":"2024-05-06","revenue":240,"closed_bills":3,"until":"12:00"},
            "discounts":50,"gross_sales":350,"net_revenue":300,
            "adjustments_by_reason":[{"kind":"discount","reason":"auto","count":3,"amount":50}],
            "by_branch":[{"name":"A","bills":1,"revenue":1},{"name":"B","bills":2,"revenue":2}],
            "by_area":[{"area":"","bills":1,"revenue":1}],
            "prep":[{"station":"bar","items":4,"avg_minutes":6}]})");
        // Last addition before the first load; products inserted after the view model is built
        // could miss it.
        reply.insert("products", products);
        ReportsViewModel vm(&container, nullptr);
        QTRY_COMPARE(vm.bodyState(), ReportsViewModel::BodyState::Report);
        const QVariantMap o = vm.overview();
        // 300 against 240 in the compared period is 25 percent more, hence up.
        QCOMPARE(o.value("badge").toMap().value("kind").toString(), QStringLiteral("up"));
        QVERIFY(o.value("badge").toMap().value("text").toString().startsWith(QStringLiteral("▲ ")));
        // The labels in this test come out as their text keys, so the checks do not depend on any
        // translation.
        QCOMPARE(o.value("compareText").toString(), QStringLiteral("reports.vs_previous_until"));
        // The bar divides by what was paid in, so a refund does not stretch it past the end.
        const QVariantList segments = o.value("segments").toList();
        QCOMPARE(segments.size(), 2);
        // Cash is 100 of the 400 paid in and card 300 of 400. Dividing by the revenue of 300 would
        // give card the full width already.
        QCOMPARE(segments.at(0).toMap().value("fraction").toDouble(), 0.25);
        QCOMPARE(segments.at(1).toMap().value("fraction").toDouble(), 0.75);
        QCOMPARE(o.value("legend").toList().size(), 2); // cash and card; "other" is below 0
        QVERIFY(o.value("showAdjustments").toBool());
        QCOMPARE(o.value("reasonLines").toList().first().toMap().value("label").toString(),
                 QStringLiteral("reports.kind_discount · reports.auto_rounding ×3"));
        QCOMPARE(o.value("branches").toList().size(), 2);
        // Branch B has 2 of 3 in revenue, 66.7 percent, rounded to 67.
        QCOMPARE(o.value("branches").toList().at(1).toMap().value("percent").toLongLong(), 67);
        QVERIFY(vm.hours().value("areas").toList().isEmpty()); // one row without an area
        QCOMPARE(vm.hours().value("prep").toList().first().toMap().value("label").toString(), QStringLiteral("reports.station_bar"));
        QCOMPARE(vm.payments().value("bars").toList().size(), 2);
        // Eleven products: ten, and a button for all eleven.
        QCOMPARE(vm.products().value("rows").toList().size(), 10);
        QVERIFY(vm.products().value("showAllVisible").toBool());
        vm.toggleShowAllProducts();
        QCOMPARE(vm.products().value("rows").toList().size(), 11);
        QCOMPARE(vm.products().value("showAllLabel").toString(), QStringLiteral("reports.show_less"));
        vm.setProductQuery(QStringLiteral("p1"));
        // "p1" finds P1 and P10, whatever the case. With so few rows the button for all products
        // disappears.
        QCOMPARE(vm.products().value("rows").toList().size(), 2);
        QVERIFY(!vm.products().value("showAllVisible").toBool());
        vm.setProductQuery(QStringLiteral("zz"));
        QCOMPARE(vm.products().value("emptyText").toString(), QStringLiteral("reports.no_match"));

        // Everything empty: no bar, cash and card at 0, no adjustments, "no sales" where lists are.
        reply = json(R"({"from":"2024-05-01","to":"2024-05-07"})");
        // Switching the preset sets off the load that picks up the new reply.
        services->filter()->setPreset(ReportPreset::last7);
        QTRY_VERIFY(vm.overview().value("showChart").toBool());
        QVERIFY(vm.overview().value("segments").toList().isEmpty());
        QCOMPARE(vm.overview().value("legend").toList().size(), 2);
        QVERIFY(!vm.overview().value("showAdjustments").toBool());
        QCOMPARE(vm.overview().value("tiles").toList().size(), 2); // no guests row
        // The second tile of the second row has no figure without bills and shows a dash instead
        // of 0.
        QCOMPARE(vm.overview().value("tiles").toList().at(1).toList().at(1).toMap().value("value").toString(), QString(QChar(0x2014)));
        QCOMPARE(vm.products().value("emptyText").toString(), QStringLiteral("reports.no_sales"));
        QVERIFY(vm.payments().value("noSales").toBool());
        QVERIFY(!vm.chart()->hasSales());
        // One value for each day from 1 to 7 May, although the reply lists no days.
        QCOMPARE(vm.chart()->values().size(), 7);
        QCOMPARE(vm.chart()->header(), QString());
        QVERIFY(vm.overview().value("badge").toMap().isEmpty());

        // The custom range check: too long or in the future changes nothing.
        QSignalSpy toasts(&vm, &ReportsViewModel::toast);
        // 1 January 2023 to 2 January 2024 is 367 days with both ends counted, one more than the
        // accepted range below.
        QVERIFY(!vm.applyCustomRange(QDate(2023, 1, 1), QDate(2024, 1, 2)));
        // Ends on 8 May while the clock stands at 7 May.
        QVERIFY(!vm.applyCustomRange(QDate(2024, 5, 1), QDate(2024, 5, 8)));
        QCOMPARE(toasts.size(), 2);
        QCOMPARE(services->filter()->preset(), ReportPreset::last7);
        // Exactly 366 days, as 29 February 2024 lies in between, and ending today: the longest
        // range these checks show as allowed.
        QVERIFY(vm.applyCustomRange(QDate(2023, 5, 8), QDate(2024, 5, 7)));
        QCOMPARE(services->filter()->preset(), ReportPreset::custom);
        // The picker opens three years back, 29 February turning into 28 February.
        services->clock()->setNowFunction([] { return QDateTime(QDate(2024, 2, 29), QTime(12, 0)); });
        QCOMPARE(vm.customPickerSetup().toMap().value("min").toDate(), QDate(2021, 2, 28));
        // The end-of-day export only for one day.
        QVERIFY(!vm.files()->entries().at(2).toMap().value("enabled").toBool());
        QVERIFY(!vm.files()->hint().isEmpty());
        // Scope chips: an owner always, a waiter only with more than one branch listed.
        QVERIFY(vm.showScopeChips());
        container.setCurrentUserSource([] {
            return std::optional<AppUser>(AppUser(QStringLiteral("us_1"), QStringLiteral("w@demo.test"), QStringLiteral("W"), Role::waiter,
                                                  TenantInfo(QStringLiteral("tn_1"), QStringLiteral("demo"), QStringLiteral("Demo"), std::nullopt),
                                                  {}, QDateTime(), PermissionSet()));
        });
        // The source is just a function to be asked; without this call the view model would not
        // learn that the user has changed.
        container.notifyCurrentUserChanged();
        QVERIFY(!vm.showScopeChips());
        // Another user starts again from today.
        container.setCurrentUserSource([] { return std::optional<AppUser>(); });
        container.notifyCurrentUserChanged();
        // The custom range chosen above is gone, so one user's filter does not carry over to the
        // next.
        QCOMPARE(services->filter()->filter(), ReportFilter());
    }
};

QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
