// bench_floor: how much longer it takes to read a floor of 300 tables in 12 areas, build the
// tiles' model and lay out the grid than to parse the same reply with QJsonDocument alone (the
// ratio); then the real floor screen of those 300 tables (the program on the in-process sandbox)
// scrolled down and up, in turns with a bare GridView of the same cards: frame intervals, their
// ratio and the frames over 16 ms (aim: median at most 1.3x bare, no more frames over 16 ms).
// Run under a display: xvfb-run -a build/bench/floor/bench_floor
#include "container/appcontainer.h"
#include "e2ehost.h"
#include "floorviewmodel.h"
#include "glass/glassquality.h"
#include "i18n/translator.h"
#include "records/records.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace pelvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The baseline: a bare grid of the same 300 names and totals in cards of the same size.
const char *kBare = R"(
import QtQuick
GridView {
    property real tileWidth: 210
    property real tileHeight: 194
    width: 1280; height: 820
    cellWidth: tileWidth + 12; cellHeight: tileHeight + 12
    model: 300
    delegate: Rectangle {
        required property int index
        width: GridView.view.tileWidth; height: GridView.view.tileHeight
        radius: 24
        color: index % 3 === 0 ? "#33D9733B" : "#22FFFFFF"
        Text { x: 16; y: 16; text: "Masa " + (index + 1); font.pixelSize: 17 }
        Text { x: 16; y: parent.height - 40; text: index % 3 === 0 ? "₺" + (12.5 * (index % 17 + 1)).toFixed(2) : "Free"; font.pixelSize: 24 }
    }
}
)";

const QDateTime kNow = QDateTime::currentDateTimeUtc();

QByteArray floorReply(int tables, int areas)
{
    QJsonArray items;
    for (int i = 0; i < tables; ++i) {
        QJsonObject t{{u"id"_s, u"tb_%1"_s.arg(i)}, {u"branch_id"_s, u"br_1"_s}, {u"name"_s, u"Masa %1"_s.arg(i + 1)},
                      {u"area"_s, u"Bölüm %1"_s.arg(i % areas + 1)}, {u"is_active"_s, i % 29 != 0},
                      {u"qr_code"_s, u"qr%1demo"_s.arg(i)}, {u"capacity"_s, 2 + i % 6}};
        if (i % 3 == 0)
            t.insert(u"session"_s, QJsonObject{{u"id"_s, u"se_%1"_s.arg(i)}, {u"total"_s, 1250 * (i % 17 + 1)},
                                               {u"item_count"_s, i % 9 + 1},
                                               {u"opened_at"_s, kNow.addSecs(-60 * (i % 90)).toString(Qt::ISODateWithMs)}});
        items.append(t);
    }
    return QJsonDocument(QJsonObject{{u"items"_s, items}}).toJson(QJsonDocument::Compact);
}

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

volatile qsizetype sink = 0;

// Frame intervals while `step` moves a view on by a fixed distance each frame until it says done.
template <typename Step>
QList<double> scrollFrames(QQuickWindow *window, Step step)
{
    QList<double> intervals;
    QElapsedTimer wall;
    bool done = false;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (wall.isValid())
            intervals.append(wall.nsecsElapsed() / 1e6);
        wall.start();
        done = step();
        window->update();
    });
    window->update();
    QElapsedTimer guard;
    guard.start();
    while (!done && guard.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    QObject::disconnect(c);
    return intervals;
}

// Down to the end and back to the top, 40 px a frame.
auto scroller(QQuickItem *flick)
{
    return [flick, down = true]() mutable {
        const qreal end = std::max<qreal>(0, flick->property("contentHeight").toReal() - flick->height());
        const qreal y = flick->property("contentY").toReal() + (down ? 40 : -40);
        flick->setProperty("contentY", std::clamp<qreal>(y, 0, end));
        if (down && y >= end)
            down = false;
        return !down && y <= 0;
    };
}

// The demo data with the first branch grown to `tables` tables in 12 areas.
QJsonObject floorSeed(int tables)
{
    QJsonObject seed = sandbox::SandboxServer::demoSeed();
    QJsonArray all = seed.value(u"tables"_s).toArray();
    int inBranch = 0;
    for (const auto &t : all)
        inBranch += t.toObject().value(u"branch_id"_s).toString() == u"br_1";
    for (int i = inBranch; i < tables; ++i)
        all.append(QJsonObject{{u"id"_s, u"tb_b%1"_s.arg(i)}, {u"branch_id"_s, u"br_1"_s}, {u"name"_s, u"Masa %1"_s.arg(i + 1)},
                               {u"area"_s, u"Bölüm %1"_s.arg(i % 12 + 1)}, {u"capacity"_s, 2 + i % 6}, {u"is_active"_s, true},
                               {u"qr_code"_s, u"qrb%1demo"_s.arg(i)}, {u"sort"_s, i + 1}});
    seed.insert(u"tables"_s, all);
    return seed;
}

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(std::min<qsizetype>(v.size() - 1, qsizetype(p * (v.size() - 1))));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    {
    QTemporaryDir dir;
    Translator translator;
    auto prefs = std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    translator.start(prefs.get(), QStringLiteral("tr"));
    AppContainer container(AppContainer::Options{}, std::move(prefs), &translator);

    // Reading, model and layout against parsing alone.
    const QByteArray reply = floorReply(300, 12);
    constexpr int runs = 15;
    FloorViewModel model(&container, nullptr);
    model.setNow(kNow);
    model.setThreshold(45min);
    model.setWindowWidth(1280);
    model.setAvailableWidth(1000);
    auto parseOnly = [&] { sink = sink + QJsonDocument::fromJson(reply).object().size(); };
    auto readModelLayout = [&] {
        auto tables = readItems<TableInfo>(QJsonDocument::fromJson(reply).object(), &TableInfo::fromJson);
        if (!tables.ok())
            qFatal("read failed: %s", qPrintable(tables.error()));
        // From nothing each run, as a first load builds it.
        model.setTableList({});
        model.setTableList(std::move(tables).value());
        sink = sink + model.tiles()->rowCount();
    };
    parseOnly();
    readModelLayout();
    const double base = medianMs(runs, parseOnly);
    const double full = medianMs(runs, readModelLayout);
    // A reload where one table changed: the common case after an event.
    auto tables = readItems<TableInfo>(QJsonDocument::fromJson(reply).object(), &TableInfo::fromJson).value();
    const double again = medianMs(runs, [&] {
        model.setTableList(tables);
        sink = sink + model.tiles()->rowCount();
    });

    std::printf("floor: 300 tables in 12 areas (%lld KiB), %d shown tiles in %d columns\n", qlonglong(reply.size() / 1024),
                model.shownCount(), model.columns());
    std::printf("  QJsonDocument parse only: median of %d runs %.3f ms = 1.00\n", runs, base);
    std::printf("  parse + read + tiles' model + grid layout: %.3f ms, ratio %.2f\n", full, base > 0 ? full / base : 0.0);
    std::printf("  the same list again (model and layout, no change): %.3f ms\n", again);
    }

    // Scrolling the real floor screen of 300 tables against a bare grid, in turns.
    E2EHost host;
    if (!host.startSandbox(floorSeed(300)))
        return 1;
    for (int i = 0; i < 300; i += 3) // a bill on every third table
        (void)host.http().sendJson("POST", u"/_sandbox/bills"_s,
                                   {{u"table_id"_s, i < 10 ? u"tb_%1"_s.arg(i + 1) : u"tb_b%1"_s.arg(i)},
                                    {u"items"_s, QJsonArray{QJsonObject{{u"product_id"_s, u"pr_5"_s}, {u"quantity"_s, 1 + i % 3}}}}});
    if (qEnvironmentVariableIsSet("GLASS"))
        (void)host.http().sendJson("PUT", u"/_sandbox/config"_s,
                                   {{u"settings"_s, QJsonObject{{u"display"_s, QJsonObject{{u"glass_quality"_s, qEnvironmentVariable("GLASS")}}}}}});
    auto app = host.launchSignedIn(demo::waiter(), u"bench-floor"_s);
    if (!app)
        return 2;
    QQuickWindow *window = app->window();
    window->resize(1280, 820);
    // GLASS=full|reduced|solid holds the glass at that quality, as the configuration does (the
    // governor then stands by); unset, the governor steps down on slow frames as in service.
    auto *glass = GlassQualityHolder::of(app->container());
    if (qEnvironmentVariableIsSet("GLASS"))
        QTest::qWaitFor([&] { return glass->isForced(); }, 10000);
    const QString glassAtStart = GlassQualityHolder::qualityName(glass->quality());
    QQuickItem *floor = nullptr;
    QTest::qWaitFor([&] {
        floor = e2e::shown(window->contentItem(), u"floorScreen"_s);
        return floor && e2e::allNamed(floor, u"tableTile"_s).size() > 20;
    }, 20000);
    QQuickItem *flick = floor ? e2e::shown(floor, u"pageFlickable"_s) : nullptr;
    if (!flick)
        return 3;
    QObject *vm = floor->findChild<QObject *>(u"floorViewModel"_s);

    QQuickView bare;
    QQmlComponent component(bare.engine());
    component.setData(kBare, QUrl(QStringLiteral("qrc:/bench/BareGrid.qml")));
    auto *grid = qobject_cast<QQuickItem *>(component.create());
    if (!grid)
        return 4;
    bare.setContent(QUrl(), &component, grid);
    if (vm) {
        grid->setProperty("tileWidth", vm->property("tileWidth"));
        grid->setProperty("tileHeight", vm->property("tileHeight"));
    }
    bare.resize(1280, 820);
    bare.show();
    QTest::qWaitForWindowExposed(&bare);

    (void)scrollFrames(window, scroller(flick)); // the first pass builds every tile's glyphs and textures
    (void)scrollFrames(&bare, scroller(grid));
    QList<double> ours, theirs;
    const int rounds = qEnvironmentVariableIntValue("ROUNDS") > 0 ? qEnvironmentVariableIntValue("ROUNDS") : 3;
    for (int r = 0; r < rounds; ++r) {
        ours += scrollFrames(window, scroller(flick));
        theirs += scrollFrames(&bare, scroller(grid));
    }
    auto over = [](const QList<double> &v) { return qlonglong(std::count_if(v.begin(), v.end(), [](double d) { return d > 16.0; })); };
    const double oursMedian = percentile(ours, 0.5), bareMedian = percentile(theirs, 0.5);
    std::printf("scrolling the floor screen of 300 tables (%d tiles made) against a bare grid, %d rounds in turns (graphics api: %s):\n",
                int(e2e::allNamed(floor, u"tableTile"_s).size()), rounds,
                window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "hardware");
    std::printf("  glass: %s at the start, %s at the end (%s)\n", qPrintable(glassAtStart),
                qPrintable(GlassQualityHolder::qualityName(glass->quality())), glass->isForced() ? "held" : "governed");
    std::printf("  frame median: floor %.2f ms, bare %.2f ms, ratio %.2f\n", oursMedian, bareMedian,
                bareMedian > 0 ? oursMedian / bareMedian : 0.0);
    std::printf("  frame 95th: floor %.2f ms, bare %.2f ms\n", percentile(ours, 0.95), percentile(theirs, 0.95));
    std::printf("  frames over 16 ms: floor %lld of %lld, bare %lld of %lld\n", over(ours), qlonglong(ours.size()), over(theirs),
                qlonglong(theirs.size()));
    return 0;
}
