/*
 * Runs the reports repository against an in-process sandbox and compares its figures and exported
 * files with bills the tests put there. Bills are opened and closed through the sandbox's control
 * routes, and the reports then come back through the ordinary API client. Most tests work on the
 * demo seed and compare a before with an after, or one block with another; one test replaces the
 * seed by a single bill and checks exact numbers. The export test hands the files to the unzip and
 * Poppler command line tools, so these must be installed.
 */
#include "netfixture.h"

#include "repositories/reports/reportsrepository.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace pelvo;

// The report calls against the in-process sandbox: figures that follow the bills it closes, the
// one-day fallback, and exports that real readers open.
class TestReportsNet : public QObject
{
    Q_OBJECT

    NetFixture f;

    // The log keeps a query as an object; the order is the query builders' unit tests' concern.
    QJsonObject lastQuery(const QString &path)
    {
        // Takes the newest request to the path; with none logged the result is an empty object.
        const QJsonArray items = f.requests(path);
        return items.isEmpty() ? QJsonObject() : items.last().toObject().value("query").toObject();
    }
    // The local calendar day, which the tests use as the end of the presets that run up to now.
    static QDate today() { return QDate::currentDate(); }

    // Opens a bill on the table with the products and pays it in full by `method`; its total.
    qint64 closeBill(const QString &tableId, const QJsonArray &items, const QString &method)
    {
        // The bill's id exists only in this reply, and the close below needs it.
        const HttpAnswer opened = f.http->sendJson("POST", QStringLiteral("/_sandbox/bills"), {{"table_id", tableId}, {"items", items}});
        const QString id = opened.json.value("session").toObject().value("id").toString();
        const HttpAnswer closed = f.http->sendJson("POST", QStringLiteral("/_sandbox/bills/%1/close").arg(id), {{"method", method}});
        // A reply without a total gives -1, which no real bill has, so a failed step shows in the
        // comparison.
        return closed.json.value("session").toObject().value("total").toInteger(-1);
    }

    // Fetches a summary and waits for it. No branch means all branches, and no preset means that
    // the two dates are sent instead. An error is logged and turned into an empty result, so that
    // the caller's comparisons fail with the reason in the output.
    ReportResult summary(std::optional<QString> branch, QDate first, std::optional<QString> preset, QDate last)
    {
        ReportsRepository repository(f.api.get());
        auto result = settle(repository.fetchReportSummary(branch, first, preset, last));
        if (result.isErr())
            qWarning() << result.error().toString();
        return result.isOk() ? result.value() : ReportResult();
    }

    // Runs a tool and returns what it printed. The exit code is not looked at: a tool that is
    // missing, fails or exceeds 20 seconds leaves output without the text the caller searches for.
    static QString run(const QString &program, const QStringList &args, const QByteArray &input = {})
    {
        QProcess p;
        p.start(program, args);
        if (!input.isEmpty()) {
            p.write(input);
            // Closing the channel gives the program its end of input; without it one that reads to
            // the end would wait until the timeout.
            p.closeWriteChannel();
        }
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void init()
    {
        f.start();
        f.signInOwner();
    }
    void cleanup() { f.stop(); }

    // A bill closed now shows in today's figures of its branch, in every block it touches.
    void closedBillsMakeTheFigures()
    {
        // The demo seed may already have sales today, so the test compares differences and not
        // absolute figures.
        const ReportResult before = summary(QStringLiteral("br_1"), today(), QStringLiteral("today"), today());
        const qint64 total = closeBill(QStringLiteral("tb_1"), {QJsonObject{{"product_id", "pr_1"}, {"quantity", 2}}}, QStringLiteral("card"));
        // Two portions of pr_1 at 65000 each.
        QCOMPARE(total, 130000);
        const ReportResult after = summary(QStringLiteral("br_1"), today(), QStringLiteral("today"), today());
        const DailyReport &a = after.report(), &b = before.report();
        QCOMPARE(a.revenue() - b.revenue(), total);
        QCOMPARE(a.closedBills() - b.closedBills(), 1);
        QCOMPARE(a.byMethod().value("card") - b.byMethod().value("card"), total);
        QCOMPARE(after.from(), today());
        QCOMPARE(after.to(), today());
        QCOMPARE(after.days().size(), 1);
        QCOMPARE(after.days().first().revenue(), a.revenue());
        auto quantityOf = [](const DailyReport &r, const QString &name) {
            for (const TopProduct &p : r.products())
                if (p.name() == name)
                    return p.quantity();
            // A product without sales has no row and counts as 0. The cast gives both returns of
            // the lambda the same type, which the deduced return type requires.
            return qint64(0);
        };
        QCOMPARE(quantityOf(a, "Serpme Kahvaltı") - quantityOf(b, "Serpme Kahvaltı"), 2);
        // The hours must add up to the day's revenue, so no bill is left out or counted in two
        // hours.
        qint64 hourRevenue = 0;
        for (const HourStat &h : a.byHour())
            hourRevenue += h.revenue();
        QCOMPARE(hourRevenue, a.revenue());
        // The other branch does not see it; all branches do, with one row per branch.
        const ReportResult other = summary(QStringLiteral("br_2"), today(), QStringLiteral("today"), today());
        const ReportResult all = summary(std::nullopt, today(), QStringLiteral("today"), today());
        // The total over all branches is the sum of the two, which also shows that the new bill
        // was counted once.
        QCOMPARE(all.report().revenue(), a.revenue() + other.report().revenue());
        QCOMPARE(all.report().byBranch().size(), 2);
        QVERIFY(a.byBranch().isEmpty());
    }

    // Seven days always give seven points, days without sales included, and a comparison.
    void lastSevenDaysSeriesAndComparison()
    {
        // Both ends count: six days back through today makes seven.
        const ReportResult r = summary(QStringLiteral("br_1"), today().addDays(-6), QStringLiteral("last_7_days"), today());
        // With a preset its name goes out and the dates stay at home, so the service decides which
        // days it covers.
        QCOMPARE(lastQuery("/v1/reports/summary"), (QJsonObject{{"preset", "last_7_days"}, {"branch_id", "br_1"}}));
        QCOMPARE(r.from(), today().addDays(-6));
        QCOMPARE(r.days().size(), 7);
        qint64 sum = 0;
        for (const ReportDay &d : r.days())
            sum += d.revenue();
        QCOMPARE(sum, r.report().revenue());
        QVERIFY(r.report().compare().has_value());
        // The comparison ends the day before the range begins: the range starts six days ago, so
        // seven days ago.
        QCOMPARE(r.report().compare()->to(), today().addDays(-7));
        // Set here, where the range runs up to today; the custom range in the next test ends in
        // the past and has none.
        QVERIFY(r.report().compare()->until().has_value());
    }

    void customRangeSendsItsDays()
    {
        const QDate first = today().addDays(-10), last = today().addDays(-3);
        const ReportResult r = summary(std::nullopt, first, std::nullopt, last);
        // Without a preset the dates themselves are sent, and without a branch there is no
        // branch_id at all.
        QCOMPARE(lastQuery("/v1/reports/summary"), (QJsonObject{{"from", formatReportDate(first)}, {"to", formatReportDate(last)}}));
        // Ten days back through three days back, both included, is eight days.
        QCOMPARE(r.days().size(), 8);
        QVERIFY(!r.report().compare()->until().has_value());
    }

    // A 404 of the summary is asked again as the daily report only for a single day.
    void oneDayFallsBackToTheDailyReport_data()
    {
        // Days are given as distances from today, since the rows cannot hold fixed dates.
        QTest::addColumn<int>("firstBack");
        QTest::addColumn<int>("lastBack");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("fallsBack");
        QTest::newRow("custom one day") << 2 << 2 << QString() << true;
        QTest::newRow("yesterday") << 1 << 1 << "yesterday" << true;
        // 29 days back through today is thirty days, which a daily report cannot stand in for.
        QTest::newRow("last 30 days") << 29 << 0 << "last_30_days" << false;
    }
    void oneDayFallsBackToTheDailyReport()
    {
        QFETCH(int, firstBack);
        QFETCH(int, lastBack);
        QFETCH(QString, preset);
        QFETCH(bool, fallsBack);
        const QDate first = today().addDays(-firstBack), last = today().addDays(-lastBack);
        // Only the summary path fails; the daily report still answers, so a fallback can succeed.
        f.fault({{"path", "/v1/reports/summary"}, {"action", "error"}, {"status", 404}, {"code", "not_found"}});
        ReportsRepository repository(f.api.get());
        const auto result = settle(repository.fetchReportSummary(QStringLiteral("br_1"), first,
                                                                 preset.isEmpty() ? std::nullopt : std::optional<QString>(preset), last));
        // The log shows whether the second request was made, which the result alone would not
        // tell.
        const QJsonArray daily = f.requests("/v1/reports/daily");
        if (!fallsBack) {
            // For a longer range the caller gets the 404 itself, and the daily report is never
            // asked.
            QVERIFY(result.isErr());
            QCOMPARE(result.error().statusCode(), 404);
            QVERIFY(daily.isEmpty());
            return;
        }
        QVERIFY2(result.isOk(), qPrintable(result.isErr() ? result.error().toString() : QString()));
        QCOMPARE(daily.size(), 1);
        // The daily report takes one date in place of a range, and the branch must be carried
        // over.
        QCOMPARE(daily.first().toObject().value("query").toObject(),
                 (QJsonObject{{"date", formatReportDate(first)}, {"branch_id", "br_1"}}));
        // The fallback still has to look like a summary: a series of one day whose revenue equals
        // the report's.
        QCOMPARE(result.value().days().size(), 1);
        QCOMPARE(result.value().days().first().date(), first);
        QCOMPARE(result.value().days().first().revenue(), result.value().report().revenue());
        QCOMPARE(result.value().from(), first);
    }

    // Each kind comes back as a real file with the range's figures and the name the service gave.
    void exportsOpenInRealReaders_data()
    {
        // The kind travels through the table as an int and is cast back where it is used.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        // arg replaces both %1 marks with the same date, as the range starts and ends today. The
        // end-of-day file has a single date in its name.
        QTest::newRow("xlsx") << int(ReportExport::excel) << "pelvo-report-%1_%1.xlsx";
        QTest::newRow("pdf") << int(ReportExport::pdf) << "pelvo-report-%1_%1.pdf";
        QTest::newRow("z") << int(ReportExport::endOfDay) << "pelvo-z-%1.pdf";
        QTest::newRow("csv") << int(ReportExport::productsCsv) << "pelvo-products-%1_%1.csv";
    }
    void exportsOpenInRealReaders()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        // Closed before the summary is read, so both the figures and the files contain Menemen.
        closeBill(QStringLiteral("tb_3"), {QJsonObject{{"product_id", "pr_2"}, {"quantity", 3}}}, QStringLiteral("cash"));
        const ReportResult shown = summary(QStringLiteral("br_1"), today(), QStringLiteral("today"), today());
        ReportsRepository repository(f.api.get());
        const auto result = settle(repository.exportReport(ReportExport(kind), QStringLiteral("br_1"), today(), QStringLiteral("tr"),
                                                           QStringLiteral("today"), today()));
        QVERIFY2(result.isOk(), qPrintable(result.isErr() ? result.error().toString() : QString()));
        QCOMPARE(result.value().fileName(), name.arg(formatReportDate(today())));
        QCOMPARE(lastQuery("/v1/reports/export").value("lang").toString(), QStringLiteral("tr"));
        QTemporaryDir dir;
        // Saved under the name the service gave, so the tools see the extension a user would.
        const QString path = dir.filePath(result.value().fileName());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(result.value().bytes());
        // Closing writes out what is still buffered; the tools open the file by its path and would
        // otherwise see a short one.
        out.close();
        // Turns the amount in hundredths into the text the files show. The remainder is padded to
        // two digits: 123405 becomes 1234.05, where plain joining would give 1234.5.
        const QString revenue = QString::number(shown.report().revenue() / 100) + QLatin1Char('.')
                                + QStringLiteral("%1").arg(shown.report().revenue() % 100, 2, 10, QLatin1Char('0'));
        switch (ReportExport(kind)) {
        case ReportExport::excel: {
            // Tests the whole archive with its checksums before single parts are read from it.
            QVERIFY(run("unzip", {"-t", path}).contains("No errors detected"));
            QVERIFY(run("unzip", {"-p", path, "xl/workbook.xml"}).contains("Products"));
            // An xlsx file keeps its shared cell texts in this part, so finding the amount here
            // means it was written as text.
            QVERIFY(run("unzip", {"-p", path, "xl/sharedStrings.xml"}).contains(revenue));
            QVERIFY(run("unzip", {"-p", path, "xl/sharedStrings.xml"}).contains("Menemen"));
            break;
        }
        case ReportExport::pdf:
        case ReportExport::endOfDay: {
            QVERIFY(run("pdfinfo", {path}).contains("Pages:"));
            // The dash makes pdftotext print the text instead of writing a file next to the PDF.
            const QString text = run("pdftotext", {path, "-"});
            QVERIFY2(text.contains(revenue), qPrintable(text));
            // The two PDFs share the revenue but not the products: the sales report lists them and
            // the end-of-day report must not.
            QCOMPARE(text.contains("Menemen"), kind == int(ReportExport::pdf));
            // Asked in Turkish, written in Turkish.
            QVERIFY(text.contains(kind == int(ReportExport::pdf) ? QStringLiteral("Satış raporu") : QStringLiteral("Gün sonu (Z) raporu")));
            break;
        }
        case ReportExport::productsCsv: {
            const QStringList lines = QString::fromUtf8(result.value().bytes()).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.first(), QStringLiteral("product,category,quantity,revenue"));
            // The header line is taken off, leaving one line for each product of the summary.
            QCOMPARE(lines.size() - 1, shown.report().products().size());
            // The first data line must be the summary's first product, so the order is checked as
            // well. A plain split is enough while the name holds no comma.
            const QStringList first = lines.at(1).split(',');
            QCOMPARE(first.at(0), shown.report().products().first().name());
            // The CSV gives the amount as a whole number of hundredths, unlike the decimal text in
            // the other files.
            QCOMPARE(first.at(3).toLongLong(), shown.report().products().first().revenue());
            break;
        }
        }
    }

    void exportFailures_data()
    {
        // Each row holds the sandbox fault itself; the test adds the path, which is the same for
        // all of them.
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("code");
        // The call expects bytes, yet an error reply is still JSON, and its code has to be read
        // out of them.
        QTest::newRow("JSON error in the byte body") << QJsonObject{{"action", "error"}, {"status", 422}, {"code", "z_one_day"}} << "z_one_day";
        // With nothing to parse, the code is built from the status: 502 gives http_502.
        QTest::newRow("a body that is not JSON") << QJsonObject{{"action", "body"}, {"status", 502}, {"raw", "<html>bad gateway</html>"}} << "http_502";
        // The status is 200, but two headers name two different files, so the call has to fail
        // instead of choosing one. The empty code in this row stands for an unknown error.
        QTest::newRow("two Content-Disposition headers")
            << QJsonObject{{"action", "body"}, {"status", 200}, {"raw", "x"},
                           {"headers", QJsonObject{{"Content-Disposition", QJsonArray{"attachment; filename=a.pdf", "attachment; filename=b.pdf"}}}}}
            << "";
    }
    void exportFailures()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, code);
        // Has to be set before the fault is handed over, or the sandbox would not know which route
        // to disturb.
        fault.insert("path", "/v1/reports/export");
        f.fault(fault);
        ReportsRepository repository(f.api.get());
        const auto result = settle(repository.exportReport(ReportExport::pdf, std::nullopt, today(), QStringLiteral("en"),
                                                           QStringLiteral("today"), today()));
        QVERIFY(result.isErr());
        if (code.isEmpty())
            QVERIFY(result.error().isUnknownError());
        else
            QCOMPARE(result.error().code(), code);
    }

    // Every block of the figures from one bill with a discount, a write-off, a tip, a cancelled
    // line and a dish the kitchen finished, on a sandbox seeded with that bill alone.
    void figuresOfOneKnownBill()
    {
        // init has already started a server on the demo seed; it is stopped so that one with the
        // prepared seed can take its place.
        f.stop();
        QJsonObject seed = sandbox::SandboxServer::demoSeed();
        // The demo seed brings an open receivable, which would show in the last figure checked
        // below.
        seed.insert("receivables", QJsonArray());
        // Replaces all seeded bills by one. Line it_a is 2 × 22000 = 44000 and counts; it_b is
        // cancelled and must stay out of the sales. The discount of 4000 leaves 40000, which is
        // what the cash payment covers. Times are minutes before the server starts, so the bill
        // falls on the current day.
        seed.insert("sessions", QJsonArray{QJsonObject{
            {"id", "se_t1"}, {"branch_id", "br_1"}, {"table_id", "tb_1"}, {"status", "closed"}, {"guest_count", 2},
            {"items", QJsonArray{QJsonObject{{"id", "it_a"}, {"product_id", "pr_2"}, {"product_name", "Menemen"}, {"unit_price", 22000},
                                             {"quantity", 2}, {"status", "active"}, {"waiter_id", "us_3"}, {"prep_status", "served"},
                                             {"created_ago_min", 20}, {"ready_ago_min", 10}},
                                 QJsonObject{{"id", "it_b"}, {"product_id", "pr_3"}, {"product_name", "Sucuklu Yumurta"}, {"unit_price", 24000},
                                             {"quantity", 1}, {"status", "cancelled"}, {"cancel_reason", "Yanlış sipariş"}, {"waiter_id", "us_3"}}}},
            {"adjustments", QJsonArray{QJsonObject{{"id", "ad_1"}, {"kind", "discount"}, {"amount", 4000}, {"reason", "Personel"}, {"created_by", "us_2"}}}},
            {"payments", QJsonArray{QJsonObject{{"id", "pa_1"}, {"method", "cash"}, {"amount", 40000}}}},
            {"writeoff", 1000}, {"tip", 500}, {"opened_by", "us_3"}, {"closed_by", "us_2"}, {"opened_ago_min", 30}, {"closed_ago_min", 0}}});
        f.server = std::make_unique<sandbox::SandboxServer>(seed);
        // Port 0 lets the system choose a free port, so the base URL is read only after the start.
        QVERIFY(f.server->start(0));
        QUrl root = f.server->baseUrl();
        // The control routes begin with /_sandbox at the root of the server, so the API's path is
        // taken off.
        root.setPath(QString());
        f.http = std::make_unique<SandboxControl>(root);
        // The client gets a bare pointer to the store, so the store is made first and must outlive
        // it.
        f.store = std::make_unique<MemorySecureStore>();
        f.api = std::make_unique<ApiClient>(f.server->baseUrl(), f.store.get(), QString());
        // The new client has no session yet, and the reports need one.
        f.signInOwner();

        const DailyReport r = summary(QStringLiteral("br_1"), today(), QStringLiteral("today"), today()).report();
        QCOMPARE(r.revenue(), 39000); // 44000 − 4000 discount − 1000 written off
        QCOMPARE(r.adjustments().grossSales(), 44000);
        QCOMPARE(r.adjustments().discounts(), 4000);
        QCOMPARE(r.adjustments().writeoffs(), 1000);
        QCOMPARE(r.adjustments().tips(), 500);
        // One row for each reason with its count and amount; the write-off has no reason text and
        // still gets a row.
        QCOMPARE(r.adjustments().byReason(), (QList<ReasonStat>{{"discount", "Personel", 1, 4000}, {"writeoff", "", 1, 1000}}));
        // A single row, because us_2 both gave the discount and closed the bill with the write-off
        // and the tip.
        QCOMPARE(r.adjustments().byStaff(), (QList<StaffAdjustStat>{{"Selin Kaya", 4000, 0, 1000, 500}}));
        // Payments are reported as taken, 40000, and are not reduced by the write-off as the
        // revenue is.
        QCOMPARE(r.byMethod().value("cash"), 40000);
        QCOMPARE(r.closedBills(), 1);
        QCOMPARE(r.guests(), 2);
        // The net revenue shared by the guests: 39000 / 2.
        QCOMPARE(r.perGuest(), 19500);
        // Opened 30 minutes ago and closed 0 minutes ago.
        QCOMPARE(r.avgTableMinutes(), 30);
        // The waiter is credited with the two portions at full price, before the discount, and not
        // with the cancelled line.
        QCOMPARE(r.waiters(), (QList<WaiterStat>{{"Emre Demir", 2, 44000}}));
        QCOMPARE(r.products(), (QList<TopProduct>{{"Menemen", 2, 44000, "Kahvaltı"}}));
        QCOMPARE(r.cancelledItems(), 1);
        // Counted at the price of the line that was dropped, 1 × 24000.
        QCOMPARE(r.cancelReasons(), (QList<CancelStat>{{"Yanlış sipariş", 1, 24000}}));
        // Created 20 minutes ago and ready 10 minutes ago, so the kitchen took 10 minutes for the
        // 2 portions.
        QCOMPARE(r.prep(), (QList<PrepStat>{{"kitchen", 2, 10}}));
        // The area shows the net revenue, unlike the waiter and product rows, which stay at 44000.
        QCOMPARE(r.byArea(), (QList<AreaStat>{{"Salon", 1, 39000}}));
        QCOMPARE(r.byHour().size(), 1);
        // The bill closes as the server starts, so its weekday is today's, with Monday as 1 in
        // Qt's count.
        QCOMPARE(r.byHour().first().weekday(), QDateTime::currentDateTime().date().dayOfWeek());
        QCOMPARE(r.receivablesOpen(), 0);
    }

    void zReportOfSeveralDaysIsRefused()
    {
        ReportsRepository repository(f.api.get());
        // Six days back through today is seven days, while an end-of-day report covers exactly
        // one.
        const auto result = settle(repository.exportReport(ReportExport::endOfDay, std::nullopt, today().addDays(-6),
                                                           QStringLiteral("en"), QStringLiteral("last_7_days"), today()));
        QVERIFY(result.isErr());
        QCOMPARE(result.error().code(), QStringLiteral("z_one_day"));
    }
};

QTEST_MAIN(TestReportsNet)
#include "tst_reports_net.moc"
