// bench_report: how much longer it takes to read a year of daily figures with a full weekday ×
// hour grid, build the dashboard's blocks and paint the revenue chart and the heat map than a bare
// baseline does with the same reply: parse it, take the day and hour figures straight from the JSON
// and paint plain bars and cells of the same sizes with QPainter (the ratio; runs interleaved); then, with the pointer sweeping
// across the grid, the frame times (render thread, sync to swap) and the time our handler takes
// per pointer move (aim: nothing above 16 ms).
// Run under a display: xvfb-run -a build/bench/report/bench_report
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "painters/painters.h"
#include "providers/clockholder.h"
#include "records/report.h"
#include "reportfilterholder.h"
#include "reportholder.h"
#include "reportsservices.h"
#include "reportsviewmodel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace pelvo;
using namespace Qt::StringLiterals;

namespace {

// The column is 1280 - 48 = 1232 wide, the width at which the charts' paint is also timed alone.
// The bindings read through `vm`, so it has to be set while the page is being made.
const char *kPage = R"(
import QtQuick
import Pelvo.Ui
import Pelvo.Reports
Item {
    id: root
    property var vm: null
    width: 1280; height: 820
    AmbientBackground { id: ambient; anchors.fill: parent }
    Component.onCompleted: Backdrops.ambient = ambient
    Column {
        x: 24; y: 24; width: parent.width - 48; spacing: 12
        RevenueChart { width: parent.width; chartModel: root.vm.chart }
        HourHeatMap { objectName: "heat"; width: parent.width; grid: root.vm.heat; hint: root.vm.hours.hint || "" }
    }
}
)";

const QDate kLast(2025, 12, 31);
// Both ends count, so 364 days back gives 365 days, from 2025-01-01. It is computed from kLast and
// so must stay below it.
const QDate kFirst = kLast.addDays(-364);

// Builds the reply from fixed formulas with nothing random, so each run reads the same bytes and
// its figures can be set beside those of another run.
QByteArray yearReply()
{
    QJsonArray days, hours, products, categories, waiters;
    qint64 total = 0;
    for (QDate d = kFirst; d <= kLast; d = d.addDays(1)) {
        // Scatters the days between 200000 and 349999 without a visible slope: day 1 gives 207919,
        // day 19 gives 200000 + 150461 % 150000 = 200461.
        const qint64 revenue = 200000 + (d.dayOfYear() * 7919) % 150000;
        total += revenue;
        days.append(QJsonObject{{u"date"_s, d.toString(Qt::ISODate)}, {u"revenue"_s, revenue}, {u"closed_bills"_s, 40 + d.day()}});
    }
    // Weekday by weekday, then hour by hour. The baseline takes the cells by position (row * 24 +
    // hour), so this order must hold. The remainder is taken before the factor 100: weekday 1 at
    // hour 0 gives 1000 + 31 * 100 = 4100.
    for (int w = 1; w <= 7; ++w)
        for (int h = 0; h < 24; ++h)
            hours.append(QJsonObject{{u"weekday"_s, w}, {u"hour"_s, h}, {u"revenue"_s, 1000 + (w * 31 + h * 17) % 900 * 100},
                                     {u"bills"_s, 1 + (w + h) % 12}});
    for (int i = 0; i < 200; ++i)
        products.append(QJsonObject{{u"name"_s, u"Ürün %1"_s.arg(i)}, {u"category"_s, u"Kategori %1"_s.arg(i % 12)},
                                    {u"quantity"_s, 500 - i}, {u"revenue"_s, (500 - i) * 4500}});
    for (int i = 0; i < 12; ++i)
        categories.append(QJsonObject{{u"name"_s, u"Kategori %1"_s.arg(i)}, {u"quantity"_s, 1000 + i}, {u"revenue"_s, 900000 + i}});
    for (int i = 0; i < 15; ++i)
        waiters.append(QJsonObject{{u"name"_s, u"Garson %1"_s.arg(i)}, {u"items"_s, 900 + i}, {u"revenue"_s, 4000000 + i}});
    // The parts add up to the totals: gross less discounts is net, and card is what is left after
    // cash, so the integer division by 3 loses nothing. The compared period is the 365 days that
    // end the day before kFirst.
    QJsonObject r{{u"from"_s, kFirst.toString(Qt::ISODate)}, {u"to"_s, kLast.toString(Qt::ISODate)}, {u"currency"_s, u"TRY"_s},
                  {u"revenue"_s, total}, {u"net_revenue"_s, total}, {u"gross_sales"_s, total + 50000}, {u"discounts"_s, 50000},
                  {u"by_method"_s, QJsonObject{{u"cash"_s, total / 3}, {u"card"_s, total - total / 3}}},
                  {u"closed_bills"_s, 18000}, {u"average_bill"_s, total / 18000}, {u"guests"_s, 40000},
                  {u"days"_s, days}, {u"by_hour"_s, hours}, {u"products"_s, products}, {u"by_category"_s, categories},
                  {u"waiters"_s, waiters},
                  {u"compare"_s, QJsonObject{{u"from"_s, kFirst.addDays(-365).toString(Qt::ISODate)},
                                             {u"to"_s, kFirst.addDays(-1).toString(Qt::ISODate)}, {u"revenue"_s, total - 999}}}};
    return QJsonDocument(r).toJson(QJsonDocument::Compact);
}

template<class F> double timeMs(F f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.nsecsElapsed() / 1e6;
}

// The list must not be empty, as there is no guard for it here. With the 15 rounds used below it
// returns the eighth value in order.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// The baseline's chart: one bar per day scaled to the largest, and a weekday × hour grid of cells
// whose shade follows the revenue, with the seven row labels; what any chart of this data draws.
void paintBare(QPainter &p, const QList<qint64> &days, const QList<qint64> &cells, QSizeF chart, QSizeF grid)
{
    // At least 1, so that an empty list or a year without revenue does not divide by zero.
    const qint64 top = days.isEmpty() ? 1 : std::max<qint64>(1, *std::max_element(days.begin(), days.end()));
    // Whole pixels in opaque colours: a fractional or translucent rectangle costs ten times as much.
    const qreal w = chart.width() / std::max<qsizetype>(1, days.size());
    // Edges are cut to whole pixels and one pixel is left as a gap, but a bar never gets thinner
    // than one pixel. With 365 days on 1000 px, w is about 2.74: the first bar covers x 0 to 1,
    // the second 2 to 4.
    for (qsizetype i = 0; i < days.size(); ++i) {
        const int h = qRound(chart.height() * qreal(days[i]) / qreal(top));
        const int x = int(i * w), right = std::max(x + 1, int((i + 1) * w) - 1);
        p.fillRect(QRect(x, int(chart.height()) - h, right - x, h), QColor(170, 195, 250));
    }
    // Moves the origin 8 px below the chart, so the grid's rows count from 0. It is not undone, so
    // whatever the caller paints next with this painter is shifted too.
    p.translate(0, chart.height() + 8);
    const qint64 most = cells.isEmpty() ? 1 : std::max<qint64>(1, *std::max_element(cells.begin(), cells.end()));
    // The first 40 px are kept for the row labels. On a grid of 1000 x 168 this makes cells of 40
    // x 24.
    const qreal cw = (grid.width() - 40) / 24, ch = grid.height() / 7;
    for (int row = 0; row < 7; ++row) {
        // QLocale counts days from 1 for Monday, as the reply's weekdays do, so row 0 is weekday
        // 1.
        p.drawText(QRectF(0, row * ch, 36, ch), Qt::AlignVCenter | Qt::AlignRight, QLocale().dayName(row + 1, QLocale::ShortFormat));
        // The second condition ends the row early when there are fewer than 168 cells, instead of
        // reading past the list.
        for (int h = 0; h < 24 && row * 24 + h < cells.size(); ++h) {
            // The shade runs from 0.12 to 1, so an hour without revenue still shows as a faint
            // cell. At 1 the colour is exactly (62, 123, 250); lower values move it towards white.
            const qreal f = 0.12 + 0.88 * qreal(cells[row * 24 + h]) / qreal(most);
            const QColor c = QColor::fromRgbF(1 - f * (1 - 62 / 255.0), 1 - f * (1 - 123 / 255.0), 1 - f * (1 - 250 / 255.0));
            p.fillRect(QRect(int(40 + h * cw), int(row * ch), int(cw) - 2, int(ch) - 2), c);
        }
    }
}

// Times `f` on its own, run after run, for paints that are not compared with anything. The work
// that is compared goes through timeMs in turns instead.
template<class F> double medianMs(int runs, F f)
{
    QList<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t.at(t.size() / 2);
}

// Takes a value from the list without interpolating, rounding the position down: 0.95 of 300
// values is position 284. A `p` of 1 gives the largest. An empty list gives 0, so a sweep that
// drew no frame can still be printed.
double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(std::min<qsizetype>(v.size() - 1, qsizetype(p * (v.size() - 1))));
}

// Volatile, so the compiler has to carry out the writes and cannot drop the measured work as
// having no result.
volatile qsizetype sink = 0;

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Keeps the settings file in a directory that is removed at exit, so a run neither reads nor
    // changes the user's own settings.
    QTemporaryDir dir;
    Translator translator;
    auto prefs = std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    // Has to come before the next line, which moves `prefs` away and leaves the pointer null.
    translator.start(prefs.get(), QStringLiteral("tr"));
    AppContainer container(AppContainer::Options{}, std::move(prefs), &translator);
    // Stands in for a sign-in: a ready-made owner.
    container.setCurrentUserSource([] {
        return std::optional<AppUser>(AppUser(u"us_1"_s, u"o@b.c"_s, u"O"_s, Role::owner,
                                              TenantInfo(u"tn"_s, u"demo"_s, u"Demo"_s, std::nullopt), {}, QDateTime(), PermissionSet()));
    });

    const QByteArray reply = yearReply();
    ReportsServices *services = ReportsServices::of(&container);
    // Holds the clock at 23:00 on the last day of the data, so the result does not depend on the
    // day the benchmark is run.
    services->clock()->setNowFunction([] { return QDateTime(kLast, QTime(23, 0)); });
    services->filter()->setAllBranches(true);
    services->filter()->setCustomRange(DateRange(kFirst, kLast));
    // What the replaced fetch below hands out, whatever it is asked for. The fetch dereferences it
    // unchecked, so it is filled before the view model is made and before the event loop first
    // runs.
    std::optional<ReportResult> next;
    services->setReportFetch([&next](auto, auto, auto, auto) -> QCoro::Task<ApiResult<ReportResult>> {
        co_return ApiResult<ReportResult>::ok(*next);
    });
    next = readReportResult(QJsonDocument::fromJson(reply).object(), kFirst, kLast).value();
    ReportsViewModel vm(&container, nullptr);
    // The first load is finished here, so the timed rounds measure a reload with data already
    // present.
    while (!services->report()->hasData())
        QCoreApplication::processEvents();

    // The items are in no window: their paint() is called directly on an image. Their sizes equal
    // those bareCharts passes to paintBare, so both sides draw charts of the same area.
    BarChartItem bars;
    bars.setSize(QSizeF(1000, 132));
    HeatMapItem heat;
    heat.setSize(QSizeF(1000, 24 * 7));
    QImage canvas(1000, 200, QImage::Format_ARGB32_Premultiplied);

    // An odd number, so the median is the one middle value.
    constexpr int runs = 15;
    auto parseOnly = [&] { sink = sink + QJsonDocument::fromJson(reply).object().size(); };
    QImage bareCanvas(1000, 200 + 24 * 7, QImage::Format_ARGB32_Premultiplied);
    // Parses the whole reply as the full path does, but picks out only the two revenue lists and
    // makes no records. The cells are taken in the order in which they arrive.
    auto bareCharts = [&] {
        const QJsonObject o = QJsonDocument::fromJson(reply).object();
        QList<qint64> days, cells;
        for (const QJsonValue d : o.value("days"_L1).toArray())
            days.append(d.toObject().value("revenue"_L1).toInteger());
        for (const QJsonValue h : o.value("by_hour"_L1).toArray())
            cells.append(h.toObject().value("revenue"_L1).toInteger());
        bareCanvas.fill(Qt::transparent);
        QPainter p(&bareCanvas);
        paintBare(p, days, cells, QSizeF(1000, 132), QSizeF(1000, 24 * 7));
        sink = sink + days.size() + cells.size();
    };
    auto readBuildPaint = [&] {
        auto read = readReportResult(QJsonDocument::fromJson(reply).object(), kFirst, kLast);
        if (!read.ok())
            qFatal("read failed: %s", qPrintable(read.error()));
        // Stored before reload(), because the fetch copies `next` when it runs. The other way
        // round, the round could show the previous reading.
        next = std::move(read).value();
        services->report()->reload();
        // The reload finishes through the event loop. Without this wait the setters below could
        // take the old figures, and the building of the new ones would go untimed.
        while (services->report()->isRefreshing())
            QCoreApplication::processEvents();
        bars.setValues(vm.chart()->valueList());
        bars.setDefault(vm.chart()->bestIndex());
        heat.setRows(vm.heat()->rows());
        heat.setColumns(vm.heat()->columns());
        heat.setCounts(vm.heat()->counts());
        heat.setLabels(vm.heat()->rowLabels());
        // Both charts are painted from the same origin, one over the other. Only the time matters,
        // and the picture is not looked at.
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        bars.paint(&p);
        heat.paint(&p);
        sink = sink + vm.chart()->values().size();
    };
    // One untimed run of each, so that one-off costs such as loading fonts do not fall into the
    // first round.
    parseOnly();
    bareCharts();
    readBuildPaint();
    // Round after round, each of the three in turn (starting with another each round), so a machine
    // busy with other work weighs on all alike; the ratios are of each round's own times.
    QList<double> parseMs, bareMs, fullMs, toBare, toParse;
    for (int i = 0; i < runs; ++i) {
        double t[3] = {};
        for (int k = 0; k < 3; ++k) {
            // Round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1. Times are
            // stored by `which`, not by `k`, so each lands in its own list whatever the order.
            const int which = (i + k) % 3;
            t[which] = which == 0 ? timeMs(parseOnly) : which == 1 ? timeMs(bareCharts) : timeMs(readBuildPaint);
        }
        parseMs.append(t[0]);
        bareMs.append(t[1]);
        fullMs.append(t[2]);
        // The printed ratio is the median of these, so it can differ a little from the quotient of
        // the two printed medians.
        toBare.append(t[2] / t[1]);
        toParse.append(t[2] / t[0]);
    }
    std::printf("report: %lld days, %lld hour cells, 200 products (%lld KiB), %d interleaved rounds\n",
                qlonglong(vm.chart()->values().size()), qlonglong(vm.heat()->counts().size()), qlonglong(reply.size() / 1024), runs);
    std::printf("  QJsonDocument parse only: median %.3f ms\n", median(parseMs));
    std::printf("  baseline, parse + bare bars and grid painted: median %.3f ms = 1.00\n", median(bareMs));
    std::printf("  parse + read + sections + both charts painted: median %.3f ms, ratio %.2f to the baseline (%.2f to parsing alone)\n",
                median(fullMs), median(toBare), median(toParse));

    {
        // From here the items have the width they get on the page, with colours set by hand as no
        // QML sets them here. The timed rounds are over, so the change does not touch their
        // figures.
        heat.setSize(QSizeF(1232, 168));
        heat.setBase(QColor(0, 0, 0, 30));
        heat.setHigh(QColor(62, 123, 250));
        heat.setLabelColour(QColor(90, 90, 90));
        QImage img(1232, 168, QImage::Format_ARGB32_Premultiplied);
        // The painter is made inside the timed function, so its begin and end count as well.
        const double ms = medianMs(runs, [&] { QPainter p(&img); heat.paint(&p); });
        std::printf("  the heat map's paint alone, at 1232 x 168: %.3f ms\n", ms);
        bars.setSize(QSizeF(1232, 132));
        bars.setBar(QColor(62, 123, 250, 115));
        bars.setHighlight(QColor(62, 123, 250));
        bars.setLine(QColor(0, 0, 0, 30));
        QImage chartImage(1232, 132, QImage::Format_ARGB32_Premultiplied);
        const double chartMs = medianMs(runs, [&] { QPainter p(&chartImage); bars.paint(&p); });
        std::printf("  the daily chart's paint alone, at 1232 x 132: %.3f ms\n", chartMs);
    }

    // The pointer sweeping across the grid.
    QQuickView view;
    // The page's Pelvo modules are looked up in the resources under this path, so it must be added
    // before setData, which resolves the imports.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(view.engine());
    component.setData(kPage, QUrl(QStringLiteral("qrc:/bench/ReportPage.qml")));
    // Qt 6.4 crashes making a component that did not load, so its errors are told first.
    auto *root = component.isReady() ? qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                                           {{u"vm"_s, QVariant::fromValue(static_cast<QObject *>(&vm))}}))
                                     : nullptr;
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // The item already exists, so the view is handed the component and its root, and the URL stays
    // empty.
    view.setContent(QUrl(), &component, root);
    view.resize(1280, 820);
    view.show();
    // An object name from inside HourHeatMap, not the "heat" given in kPage. If it is renamed
    // there, the benchmark ends here with 1.
    QQuickItem *grid = root->findChild<QQuickItem *>(QStringLiteral("heatGrid"));
    if (!grid)
        return 1;

    // Guards `render` and `renders`: with a threaded render loop the two handlers below run on the
    // render thread, while the sweep clears the list and the report reads it on the main thread.
    QMutex mutex;
    QElapsedTimer render;
    QList<double> renders;
    // Connected directly, so the clock starts at the moment of the signal. A queued call would
    // wait for the main thread's event loop and measure that delay too.
    const auto c1 = QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] { QMutexLocker l(&mutex); render.start(); }, Qt::DirectConnection);
    const auto c2 = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        QMutexLocker l(&mutex);
        // A swap that comes before any sync was seen has no start time and is left out.
        if (render.isValid())
            renders.append(render.nsecsElapsed() / 1e6);
    }, Qt::DirectConnection);
    // Lets the first frames go by, with their one-off setup. What they add to `renders` is cleared
    // when a sweep starts.
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    // Moves the pointer across `target` row by row, one move a frame; our handler's times.
    const int moves = qEnvironmentVariableIntValue("MOVES") > 0 ? qEnvironmentVariableIntValue("MOVES") : 300;
    auto sweep = [&](QQuickItem *target, qreal startX, int rows, qreal rowHeight) {
        {
            // Held only for the clearing. If it were still held while events are processed, the
            // render thread could wait for it in the sync while this thread waits for the sync to
            // end.
            QMutexLocker l(&mutex);
            renders.clear();
        }
        QList<double> handlers;
        for (int i = 0; i < moves; ++i) {
            // Crosses the target in 100 steps and changes row every 7 moves, at the row's middle.
            // The 1 taken off keeps the pointer inside the right edge. With a width of 1232, a
            // startX of 40 and 7 rows of 24, move 50 is at x 40 + 1191 * 0.5 = 635.5 in row 0, y
            // 12.
            const QPointF local(startX + (target->width() - startX - 1) * (i % 100) / 100.0, (i / 7 % rows) * rowHeight + rowHeight / 2);
            const QPointF scene = target->mapToScene(local);
            QMouseEvent move(QEvent::MouseMove, scene, scene, view.mapToGlobal(scene.toPoint()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QElapsedTimer t;
            t.start();
            // sendEvent returns once the event has been delivered, so the timer holds the handling
            // of the move and not the wait for the next frame.
            QCoreApplication::sendEvent(&view, &move);
            handlers.append(t.nsecsElapsed() / 1e6);
            QElapsedTimer frame;
            frame.start();
            // Gives the scene 16 ms to draw the move before the next one is sent, so the moves do
            // not pile up into a single frame.
            while (frame.elapsed() < 16)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 4);
        }
        return handlers;
    };
    auto report = [&](const char *what, const QList<double> &handlers) {
        // The sweep passed as an argument has ended before this body begins, so its own lock is
        // already released. The mutex is not recursive.
        QMutexLocker l(&mutex);
        // Strictly above 16, so a frame of exactly 16 ms does not count as over.
        const auto over = std::count_if(renders.begin(), renders.end(), [](double ms) { return ms > 16.0; });
        const auto slow = std::count_if(handlers.begin(), handlers.end(), [](double ms) { return ms > 16.0; });
        std::printf("sweeping %s (graphics api: %s), %d moves, %lld frames:\n", what,
                    view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "hardware", moves,
                    qlonglong(renders.size()));
        std::printf("  our move handler median %.3f ms, max %.3f ms; over 16 ms: %lld\n", percentile(handlers, 0.5),
                    percentile(handlers, 1.0), qlonglong(slow));
        std::printf("  render median %.2f ms, 95th %.2f ms, max %.2f ms; frames over 16 ms: %lld\n", percentile(renders, 0.5),
                    percentile(renders, 0.95), percentile(renders, 1.0), qlonglong(over));
    };
    // Starts 40 px in, past the row labels, and steps through 7 rows of 24 px.
    report("the heat map", sweep(grid, 40, 7, 24));
    // The chart counts as a single row, so the pointer stays at half its height. A page without
    // this item just skips the second sweep.
    if (QQuickItem *chart = root->findChild<QQuickItem *>(QStringLiteral("revenueChartArea")))
        report("the daily chart", sweep(chart, 0, 1, chart->height()));
    // The render thread must not count into lists that are gone.
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    view.hide();
    return 0;
}
