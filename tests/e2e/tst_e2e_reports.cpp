/*
 * Drives the reports dashboard in the running program and compares it with what the sandbox server
 * reports for the same period and branch. A test launches the app, signs in through the login
 * form, opens the page and then works it by pointer and keyboard. Bills are closed straight on the
 * server, as another terminal would do, and the expected figures come from a separate signed-in
 * request. A change of period starts a load, so the tests wait until the report is neither loading
 * nor refreshing before they rely on its figures. The downloads go to a temporary folder, where
 * the written files are checked.
 */
#include "e2ehost.h"
#include "container/appcontainer.h"
#include "format/datetext.h"
#include "format/money.h"
#include "i18n/translator.h"
#include "providers/clockholder.h"
#include "reportfilterholder.h"
#include "reportholder.h"
#include "reportsservices.h"
#include "reportsviewmodel.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "theme/theme.h"

#include <QDir>
#include <QJSValue>
#include <QJsonArray>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace pelvo;

// The reports dashboard driven through the real program against the sandbox: its figures follow
// the bills the sandbox closes, its periods and its downloads.
class TestE2EReports : public QObject
{
    Q_OBJECT

    E2EHost m_host;
    // Removed together with the test object. It holds the download folder and, when the
    // environment names none, the config folder.
    QTemporaryDir m_downloads;

    static QQuickItem *page(AppStartup &app) { return e2e::currentPage(app); }
    static QQuickItem *find(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    // Null while the reports screen is not shown, so waiting code tests the pointer before using
    // it.
    static ReportsViewModel *vm(AppStartup &app)
    {
        QQuickItem *screen = e2e::shown(app.window()->contentItem(), QStringLiteral("reportsScreen"));
        return screen ? screen->findChild<ReportsViewModel *>(QStringLiteral("reportsViewModel")) : nullptr;
    }
    static ReportsServices *services(AppStartup &app) { return ReportsServices::of(app.container()); }

    // Walks the whole visual tree, so each flickable of that name is reset, also one inside
    // another page.
    static void toTop(QQuickItem *at)
    {
        if (at->objectName() == QLatin1String("pageFlickable"))
            at->setProperty("contentY", 0);
        for (QQuickItem *child : at->childItems())
            toTop(child);
    }
    static void bringIntoView(QQuickItem *target) { QVERIFY(e2e::bringIntoView(target)); }
    // Waits for the item, scrolls it into view and then clicks, since an item outside the window
    // cannot be hit. A failed check leaves this helper only, and the calling test carries on.
    static void press(AppStartup &app, const QString &name)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = find(app, name)), qPrintable(name));
        bringIntoView(target);
        QVERIFY2(e2e::click(target), qPrintable(name + QStringLiteral(" cannot be pressed")));
    }
    static QString textOf(AppStartup &app, const QString &name)
    {
        QQuickItem *item = find(app, name);
        return item ? item->property("text").toString() : QString();
    }

    static void shot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }

    void signIn(AppStartup &app, const DemoUser &user)
    {
        // The current page may still be null during startup; the empty name then simply fails to
        // match and the wait goes on.
        QTRY_COMPARE_WITH_TIMEOUT(page(app) ? page(app)->objectName() : QString(), QStringLiteral("loginScreen"), 15000);
        auto type = [&](const QString &field, const QString &text) {
            QQuickItem *input = nullptr;
            QTRY_VERIFY((input = find(app, field)));
            // Key events go to the window, which hands them to the focused item, so the focus has
            // to arrive before the first character is typed.
            input->forceActiveFocus();
            QTRY_VERIFY(input->hasActiveFocus());
            // Each character is narrowed to Latin-1, so the credentials typed here must stay
            // within that set.
            for (const QChar c : text)
                QTest::keyClick(app.window(), c.toLatin1());
        };
        // The tenant field is optional. It is looked for once, without waiting, because the login
        // screen is already the current page.
        if (find(app, QStringLiteral("tenantFieldInput")))
            type(QStringLiteral("tenantFieldInput"), demo::tenant());
        type(QStringLiteral("emailFieldInput"), user.email);
        type(QStringLiteral("passwordFieldInput"), user.password);
        press(app, QStringLiteral("loginSubmit"));
        QTRY_COMPARE_WITH_TIMEOUT(app.window()->findChild<AppRouter *>(QStringLiteral("appRouter"))->currentRoute(),
                                  QStringLiteral("HomeShellRoute"), 15000);
    }

    void openReports(AppStartup &app)
    {
        press(app, QStringLiteral("navItem_ReportsRoute"));
        QTRY_VERIFY(find(app, QStringLiteral("reportsScreen")));
        // The report can be on screen while a refresh is still running, hence the second wait for
        // the load to be idle. Without it a later figure could change under a test.
        QTRY_VERIFY_WITH_TIMEOUT(vm(app) && vm(app)->bodyState() == ReportsViewModel::BodyState::Report, 10000);
        QTRY_VERIFY(!services(app)->report()->isLoading() && !services(app)->report()->isRefreshing());
    }

    // The sandbox's own figures for the same period and branch.
    QJsonObject sandboxSummary(AppStartup &app, const QString &query)
    {
        // Signs in on its own over HTTP with each call and uses that token, so the expected
        // figures do not pass through the app's session or its parsing.
        const HttpAnswer login = m_host.http().sendJson("POST", QStringLiteral("/v1/auth/login"),
                                                        {{"tenant", demo::tenant()}, {"email", demo::owner().email}, {"password", demo::owner().password}});
        const QString token = login.json.value("session").toObject().value("access_token").toString();
        Q_UNUSED(app)
        return m_host.http().send("GET", QStringLiteral("/v1/reports/summary?") + query, {},
                                  {{"Authorization", "Bearer " + token.toLatin1()}}).json;
    }

    // Opens a bill on the table and pays it; its total.
    qint64 closeBill(const QString &tableId, const QString &productId, int quantity)
    {
        const HttpAnswer opened = m_host.http().sendJson("POST", QStringLiteral("/_sandbox/bills"),
            {{"table_id", tableId}, {"items", QJsonArray{QJsonObject{{"product_id", productId}, {"quantity", quantity}}}}});
        // The close below needs the id that the server gave the newly opened session.
        const QString id = opened.json.value("session").toObject().value("id").toString();
        // A reply without a total gives -1, so a failed close cannot be taken for a bill of zero.
        return m_host.http().sendJson("POST", QStringLiteral("/_sandbox/bills/%1/close").arg(id), {{"method", "card"}})
            .json.value("session").toObject().value("total").toInteger(-1);
    }

    // The page follows the window's width with a delay, so both widths are awaited, and then the
    // revenue figure has to stop moving. Otherwise a picture could catch the layout halfway.
    void resize(AppStartup &app, int width)
    {
        toTop(app.window()->contentItem());
        app.window()->resize(width, 820);
        QTRY_COMPARE(app.window()->width(), width);
        QTRY_COMPARE(page(app)->width(), qreal(width));
        QVERIFY(e2e::waitSettled(find(app, QStringLiteral("reportsRevenue"))));
    }

    // Called last in a test, while the app still exists. It leaves the page at the top and the
    // pointer in the corner, and the zero wait lets pending events run before the app is
    // destroyed.
    void beforeExit(AppStartup &app)
    {
        toTop(app.window()->contentItem());
        QTest::mouseMove(app.window(), QPoint(1, 1));
        QTest::qWait(0);
    }

private slots:
    void init()
    {
        // The sandbox is reset before each test, so bills closed by one do not count in the
        // figures of the next.
        QVERIFY(m_host.startSandbox());
        QVERIFY(m_host.resetSandbox());
        m_host.freshSettings();
    }

    // Today, the last seven days and a custom range show the sandbox's figures of its bills, and
    // a bill closed while the dashboard shows today appears without a reload by hand.
    void figuresFollowTheClosedBills()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, demo::owner());
        // Closed before the page is opened, so the first load already includes it.
        closeBill(QStringLiteral("tb_1"), QStringLiteral("pr_1"), 2);
        openReports(*app);
        ReportsViewModel *model = vm(*app);
        QVERIFY(model);

        // The server is asked instead of using the bill's own total, because the day may hold
        // other sales too.
        const QJsonObject today = sandboxSummary(*app, QStringLiteral("preset=today&branch_id=br_1"));
        QCOMPARE(textOf(*app, QStringLiteral("reportsRevenue")), formatMoney(app->container(), today.value("revenue").toInteger(), "TRY"));
        // The tiles are a list of rows; the first tile of the first row is the number of closed
        // bills.
        QCOMPARE(model->overview().value("tiles").toList().at(0).toList().at(0).toMap().value("value").toString(),
                 QString::number(today.value("closed_bills").toInteger()));
        // A single day offers no chart.
        QVERIFY(!model->overview().value("showChart").toBool());

        // Another terminal closes a bill: the open dashboard follows, twice.
        for (int round = 0; round < 2; ++round) {
            // The load count and the revenue are both taken before the bill is closed. The higher
            // count proves that the app reloaded by itself, and the revenue must then grow by
            // exactly the new total: 10000 and a bill of 2500 give 12500. The second round shows
            // that the page keeps following after its first update.
            const int loads = services(*app)->report()->loadsStarted();
            const qint64 before = services(*app)->report()->data()->report().revenue();
            const qint64 total = closeBill(QStringLiteral("tb_%1").arg(3 + round), QStringLiteral("pr_2"), 1);
            QTRY_VERIFY_WITH_TIMEOUT(services(*app)->report()->loadsStarted() > loads, 5000);
            QTRY_COMPARE(textOf(*app, QStringLiteral("reportsRevenue")), formatMoney(app->container(), before + total, "TRY"));
        }

        press(*app, QStringLiteral("reportsPreset_2"));
        QTRY_COMPARE(services(*app)->filter()->preset(), ReportPreset::last7);
        // The filter changes at once but its figures come later, so the load has to finish before
        // the two sides are compared.
        QTRY_VERIFY(!services(*app)->report()->isLoading() && !services(*app)->report()->isRefreshing());
        const QJsonObject week = sandboxSummary(*app, QStringLiteral("preset=last_7_days&branch_id=br_1"));
        QTRY_COMPARE(textOf(*app, QStringLiteral("reportsRevenue")), formatMoney(app->container(), week.value("revenue").toInteger(), "TRY"));
        QTRY_VERIFY(find(*app, QStringLiteral("revenueChart")));
        // One value for each day, whether or not it had sales.
        QCOMPARE(model->chart()->values().size(), 7);
        // The period before had sales, so the revenue says how it changed.
        QTRY_VERIFY(find(*app, QStringLiteral("reportsRevenueBadge")));
        QVERIFY(!textOf(*app, QStringLiteral("reportsCompare")).isEmpty());
        // The chart's values must add up to the headline revenue, so the two cannot drift apart.
        qint64 sum = 0;
        for (qint64 v : model->chart()->values())
            sum += v;
        QCOMPARE(sum, week.value("revenue").toInteger());
        shot(*app, QStringLiteral("reports-1280-light"));

        // Pressing on the chart names the day under the pointer; letting go goes back to the best day.
        QQuickItem *area = find(*app, QStringLiteral("revenueChartArea"));
        // The press below is sent to a point in the window, so the chart has to be visible and at
        // rest before that point is worked out.
        bringIntoView(area);
        QVERIFY(e2e::waitSettled(area));
        shot(*app, QStringLiteral("reports-1280-chart"));
        const QString best = model->chart()->header();
        // A fourteenth of the width is the middle of the first of seven equal columns: at 700 wide
        // a column takes 100 and its middle is at 50.
        const QPointF first = area->mapToScene(QPointF(area->width() / 14, area->height() / 2));
        QTest::mousePress(app->window(), Qt::LeftButton, {}, first.toPoint());
        // The day stays selected only while the button is held; after the release the index is -1
        // and the earlier header returns.
        QTRY_COMPARE(model->chart()->selectedIndex(), 0);
        QVERIFY(model->chart()->header().contains(formatMoney(app->container(), model->chart()->values().at(0), "TRY")));
        QTest::mouseRelease(app->window(), Qt::LeftButton, {}, first.toPoint());
        QTRY_COMPARE(model->chart()->selectedIndex(), -1);
        QCOMPARE(model->chart()->header(), best);

        // A custom range through our own picker: the first day and the last day, then save.
        toTop(app->window()->contentItem());
        press(*app, QStringLiteral("reportsCustom"));
        QTRY_VERIFY(find(*app, QStringLiteral("dateRangePicker")));
        // Cell 0 is the first cell of the grid, which may belong to the month before.
        press(*app, QStringLiteral("dateRangeDay_0"));
        QQuickItem *picker = find(*app, QStringLiteral("dateRangePicker"));
        // The grid opens on the month of the last day of the shown range; pick the week's last day by keyboard.
        picker->forceActiveFocus();
        // Right moves one day on from the pressed day and Space picks it, so the range covers two
        // days and its ends are 1 apart.
        QTest::keyClick(app->window(), Qt::Key_Right);
        QTest::keyClick(app->window(), Qt::Key_Space);
        press(*app, QStringLiteral("dateRangeConfirm"));
        QTRY_COMPARE(services(*app)->filter()->preset(), ReportPreset::custom);
        const ReportFilter custom = services(*app)->filter()->filter();
        // The range is absent for the presets, so it is checked before it is dereferenced.
        QVERIFY(custom.customRange());
        QCOMPARE(custom.customRange()->first().daysTo(custom.customRange()->last()), 1);
        QTRY_VERIFY(!services(*app)->report()->isLoading() && !services(*app)->report()->isRefreshing());
        // The server is asked for the dates the app's filter holds, so the comparison does not
        // depend on which month the grid showed.
        const QJsonObject range = sandboxSummary(*app, QStringLiteral("from=%1&to=%2&branch_id=br_1")
                                                           .arg(formatReportDate(custom.customRange()->first()),
                                                                formatReportDate(custom.customRange()->last())));
        QTRY_COMPARE(textOf(*app, QStringLiteral("reportsRevenue")), formatMoney(app->container(), range.value("revenue").toInteger(), "TRY"));
        QVERIFY(model->customChipSelected());

        // All branches: the subtitle says so and the request names no branch.
        press(*app, QStringLiteral("reportsAllBranches"));
        // The overview also gains its list of branches, which is polled because it arrives with
        // the new load.
        QTRY_VERIFY(model->subtitle().endsWith(app->container()->translator()->t(QStringLiteral("reports.all_branches"))));
        QTRY_VERIFY(!model->overview().value("branches").toList().isEmpty());
        beforeExit(*app);
    }

    // The range picker opens on the range shown: after "Last 7 days" those seven days are picked,
    // today is marked, tomorrow and days before the three-year limit cannot be picked.
    void pickerOpensOnTheShownRange()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, demo::owner());
        openReports(*app);
        press(*app, QStringLiteral("reportsPreset_2"));
        QTRY_COMPARE(services(*app)->filter()->preset(), ReportPreset::last7);
        press(*app, QStringLiteral("reportsCustom"));
        QTRY_VERIFY(find(*app, QStringLiteral("dateRangePicker")));
        // Today comes from the app's own clock, the one the page works with.
        const QDate today = services(*app)->clock()->now().date();
        const QDate firstOfMonth(today.year(), today.month(), 1);
        // The grid begins on the Monday on or before the first of the month. Qt counts Monday as
        // 1, so a month starting on a Wednesday, 3, goes back two days.
        const QDate gridStart = firstOfMonth.addDays(1 - firstOfMonth.dayOfWeek());
        // Cells are named by their distance from the grid's start: in a month starting on a
        // Wednesday the 1st is cell 2 and the 10th is cell 11. A day before the grid gives a
        // negative number and so no item.
        auto cell = [&](QDate d) { return find(*app, QStringLiteral("dateRangeDay_%1").arg(gridStart.daysTo(d))); };
        // The cell's data can arrive as a script value or as a plain map, and both end up as a map
        // here.
        auto data = [](QQuickItem *item) {
            const QVariant v = item->property("modelData");
            return v.canConvert<QJSValue>() ? v.value<QJSValue>().toVariant().toMap() : v.toMap();
        };
        QTRY_VERIFY(!textOf(*app, QStringLiteral("dateRangeText")).isEmpty());
        // Today is one of the seven days, so the range starts six days back.
        QCOMPARE(textOf(*app, QStringLiteral("dateRangeText")),
                 formatDateSkeleton(today.addDays(-6), QStringLiteral("yMMMd")) + QStringLiteral(" – ") + formatDateSkeleton(today, QStringLiteral("yMMMd")));
        // A full range is already picked when the picker opens, so it can be confirmed without
        // another tap.
        QTRY_VERIFY(find(*app, QStringLiteral("dateRangeConfirm"))->isEnabled());
        QQuickItem *last = cell(today);
        QVERIFY(last);
        QVERIFY(last->property("checked").toBool());
        QVERIFY(data(last).value("today").toBool());
        bool marked = false;
        for (QQuickItem *child : last->childItems())
            marked = marked || (child->objectName() == u"dateRangeTodayMark" && child->isVisible());
        QVERIFY(marked);
        shot(*app, QStringLiteral("reports-range-picker"));
        // These are the five days strictly between the two ends. Early in a month some of them lie
        // before the grid and have no cell, so those are passed over.
        for (int back = 1; back < 6; ++back)
            if (QQuickItem *inside = cell(today.addDays(-back)))
                QVERIFY(data(inside).value("inRange").toBool());
        if (QQuickItem *start = cell(today.addDays(-6)))
            QVERIFY(start->property("checked").toBool());
        QQuickItem *tomorrow = cell(today.addDays(1));
        QVERIFY(tomorrow);
        // The item itself and the data behind it must both refuse the day.
        QVERIFY(!tomorrow->isEnabled());
        QVERIFY(!data(tomorrow).value("enabled").toBool());
        // Tapping tomorrow picks nothing; the range shown stays.
        e2e::click(tomorrow);
        QVERIFY(last->property("checked").toBool());
        // Three years back is the limit: the month before it cannot be shown.
        QQuickItem *picker = find(*app, QStringLiteral("dateRangePicker"));
        picker->forceActiveFocus();
        // Three years are at most 1096 days, fewer than 157 weeks, so 170 steps of one week run
        // past the limit and have to stop there.
        for (int i = 0; i < 170; ++i)
            QTest::keyClick(app->window(), Qt::Key_Up);
        // A disabled button for the previous month shows that the grid has reached the month of
        // the limit.
        QVERIFY(!find(*app, QStringLiteral("dateRangePrevious"))->isEnabled());
        const QDate limit = today.addYears(-3);
        const QDate limitMonth(limit.year(), limit.month(), 1);
        const QDate limitGrid = limitMonth.addDays(1 - limitMonth.dayOfWeek());
        // When the limit is a Monday and the first of its month, it is the grid's first cell and
        // there is no earlier cell to check.
        if (limit > limitGrid) {
            QQuickItem *before = find(*app, QStringLiteral("dateRangeDay_%1").arg(limitGrid.daysTo(limit.addDays(-1))));
            QVERIFY(before);
            QVERIFY(!before->isEnabled());
        }
        // The limit itself can still be picked; only the days before it are shut off.
        QVERIFY(find(*app, QStringLiteral("dateRangeDay_%1").arg(limitGrid.daysTo(limit)))->isEnabled());
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(*app, QStringLiteral("dateRangePicker")));
        beforeExit(*app);
    }

    // Each download writes a real file into the folder the saver is given and names it in a toast.
    void downloadsWriteTheFiles()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, demo::owner());
        // Gives today's report at least one sale to export.
        closeBill(QStringLiteral("tb_1"), QStringLiteral("pr_2"), 2);
        // The real saver, into a downloads folder of the desktop's own settings.
        const QString folder = m_downloads.filePath(QStringLiteral("Downloads"));
        QDir().mkpath(folder);
        // ctest gives every test its own config folder; a run by hand gets one here.
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty()) {
            config = m_downloads.filePath(QStringLiteral("config"));
            // The app runs in this same process, so it sees the changed variable.
            qputenv("XDG_CONFIG_HOME", config.toUtf8());
        }
        QDir().mkpath(config);
        // Qt looks up the desktop's download folder in this file on Linux. It has to be written
        // and closed before the first download, or the files would land elsewhere.
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + folder.toUtf8() + "\"\n");
        dirs.close();
        openReports(*app);
        ReportsViewModel *model = vm(*app);
        QVERIFY(model);
        const QString day = formatReportDate(QDate::currentDate());
        // The reports and the product list carry the first and last day in their names, which are
        // the same for today; one argument fills both places. The end-of-day file carries a single
        // date. The order matters, since the third entry is picked by its index further down.
        const QList<QPair<int, QString>> kinds{{int(ReportExport::excel), QStringLiteral("pelvo-report-%1_%1.xlsx").arg(day)},
                                               {int(ReportExport::pdf), QStringLiteral("pelvo-report-%1_%1.pdf").arg(day)},
                                               {int(ReportExport::endOfDay), QStringLiteral("pelvo-z-%1.pdf").arg(day)},
                                               {int(ReportExport::productsCsv), QStringLiteral("pelvo-products-%1_%1.csv").arg(day)}};
        for (const auto &[kind, name] : kinds) {
            // A new spy for each file starts counting at zero, and it exists before the press, so
            // the signal cannot be missed.
            QSignalSpy finished(model->files(), &ReportExportViewModel::downloadFinished);
            press(*app, QStringLiteral("reportsDownload"));
            QTRY_VERIFY(find(*app, QStringLiteral("reportExportMenu")));
            // The hint belongs to a period longer than one day, so it must be absent for today.
            QVERIFY(!find(*app, QStringLiteral("reportExportHint")));
            if (kind == int(ReportExport::excel))
                shot(*app, QStringLiteral("reports-download-menu"));
            press(*app, QStringLiteral("reportExport_%1").arg(kind));
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
            // The signal's first argument is the full path of the written file.
            QCOMPARE(finished.first().first().toString(), QDir(folder).filePath(name));
            // Qt gives size 0 for a file that does not exist, so this covers a missing file as
            // well as an empty one.
            QVERIFY(QFileInfo(QDir(folder).filePath(name)).size() > 0);
            // The menu has to be gone before the next round presses the download button again.
            QTRY_VERIFY(!find(*app, QStringLiteral("reportExportMenu")));
        }
        // The same file again is written beside the first, not over it.
        QSignalSpy again(model->files(), &ReportExportViewModel::downloadFinished);
        press(*app, QStringLiteral("reportsDownload"));
        press(*app, QStringLiteral("reportExport_%1").arg(int(ReportExport::productsCsv)));
        QTRY_COMPARE_WITH_TIMEOUT(again.size(), 1, 10000);
        // The number goes before the extension, so the copy is still a CSV file.
        QCOMPARE(again.first().first().toString(), QDir(folder).filePath(QStringLiteral("pelvo-products-%1_%1 (2).csv").arg(day)));
        QTRY_VERIFY(!find(*app, QStringLiteral("reportExportMenu")));
        QProcess pdf;
        // The third entry is the end-of-day PDF, and the dash sends its text to standard output.
        // The test needs pdftotext on the machine: if it cannot start, the wait below fails. The
        // words looked for are English, so the app has to be in that language.
        pdf.start("pdftotext", {QDir(folder).filePath(kinds.at(2).second), "-"});
        QVERIFY(pdf.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(pdf.readAllStandardOutput()).contains(QStringLiteral("End of day")));

        // Over seven days the end-of-day entry is off and says why.
        press(*app, QStringLiteral("reportsPreset_2"));
        // Lets the load for the new period finish before the menu is opened.
        QTRY_VERIFY(!services(*app)->report()->isLoading() && !services(*app)->report()->isRefreshing());
        press(*app, QStringLiteral("reportsDownload"));
        QTRY_VERIFY(find(*app, QStringLiteral("reportExportHint")));
        // The entry stays in the menu but is disabled.
        QVERIFY(!find(*app, QStringLiteral("reportExport_%1").arg(int(ReportExport::endOfDay)))->isEnabled());
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(*app, QStringLiteral("reportExportMenu")));
        beforeExit(*app);
    }

    // The dashboard at the three window widths, light and dark, and once right to left.
    void looksRightAtEveryWidth()
    {
        // Skips before anything is launched, since this test is there for its pictures.
        if (qgetenv("PELVO_SCREENSHOT_DIR").isEmpty())
            QSKIP("screenshots only when PELVO_SCREENSHOT_DIR is set");
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, demo::owner());
        openReports(*app);
        press(*app, QStringLiteral("reportsPreset_2"));
        QTRY_VERIFY(!services(*app)->report()->isLoading() && !services(*app)->report()->isRefreshing());
        // Two sets, so the heat grid's pictures get names of their own beside those of the page
        // top.
        e2e::Shots shots(*app, QStringLiteral("reports")), hours(*app, QStringLiteral("reports-hours"));
        for (int width : {1280, 800, 420}) {
            resize(*app, width);
            for (bool dark : {false, true})
                QVERIFY2(shots.take({0, 820, dark}), qPrintable(shots.error()));
            // The heat grid has to be scrolled to and come to rest before its picture is taken;
            // afterwards the page goes back to the top for the next width.
            QQuickItem *heat = find(*app, QStringLiteral("heatGrid"));
            bringIntoView(heat);
            QVERIFY(e2e::waitSettled(heat));
            QVERIFY2(hours.take({0, 820, true}), qPrintable(hours.error()));
            toTop(app->window()->contentItem());
            // Undoes what the set changed for its pictures before the next width is applied.
            shots.restore();
        }
        // Arabic turns the layout right to left. The resize after it also waits for the page to
        // settle in the new direction, and English is set again before the test ends.
        app->container()->translator()->setLanguage(QStringLiteral("ar"));
        resize(*app, 1280);
        QVERIFY2(shots.take({0, 820, false, QStringLiteral("ar")}), qPrintable(shots.error()));
        shots.restore();
        hours.restore();
        app->container()->translator()->setLanguage(QStringLiteral("en"));
        beforeExit(*app);
    }
};

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestE2EReports)
#include "tst_e2e_reports.moc"
