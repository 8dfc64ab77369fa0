// bench_menu: the order page over 2,000 products in 40 categories, against a bare Qt Quick grid
// of the same names and prices in cards of the same size, measured in turns in the same run: the
// time from the push to the first frame after the page is shown and settled (menu built, no
// transition running), search as you type over every name, and frame times while scrolling the
// whole menu down and up (median, its ratio, frames over 16 ms; aim: at most 1.3x bare and no
// more frames over 16 ms than bare).
// Run under a display: xvfb-run -a build/bench/menu/bench_menu
#include "e2ehost.h"
#include "glass/glassquality.h"
#include "menubench.h"
#include "navigation/navigator.h"
#include "orderviewmodel.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "repositories/catalog/catalogrepository.h"
#include "startup/appstartup.h"
#include "store/securestore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace pelvo;
using namespace menubench;

namespace {

void report(const char *what, double ours, double bare)
{
    std::printf("%-34s order page %8.1f ms   bare grid %8.1f ms   ratio %5.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
}

// The baseline: a bare grid of the same names and prices in cards of the order page's size.
const char *kBareGrid = R"(
import QtQuick
GridView {
    property var all: []
    property string needle: ""
    property real tileWidth: 180
    property real tileHeight: 240
    width: 900; height: 640
    clip: true
    cellWidth: tileWidth + 12; cellHeight: tileHeight + 12
    model: needle === "" ? all : all.filter(n => n.toLowerCase().indexOf(needle) >= 0)
    delegate: Rectangle {
        required property var modelData
        required property int index
        width: GridView.view.tileWidth; height: GridView.view.tileHeight
        radius: 22
        color: "#22FFFFFF"
        Rectangle { x: 10; y: 10; width: parent.width - 20; height: (parent.width - 20) * 0.78; radius: 18; color: "#F2C9A8" }
        Text { x: 12; y: (parent.width - 20) * 0.78 + 20; width: parent.width - 24; wrapMode: Text.Wrap; text: modelData; font.pixelSize: 15 }
        Text { x: 12; y: parent.height - 30; text: "₺" + (10 + index / 100).toFixed(2); font.pixelSize: 14 }
    }
}
)";

// Down to the end and back to the top, `step` px a frame. A list of rows of two heights moves its
// origin as it learns them, so the ends are taken from the origin each frame.
auto scroller(QQuickItem *flick, qreal step)
{
    return [flick, step, down = true]() mutable {
        const qreal top = flick->property("originY").toReal();
        const qreal end = std::max<qreal>(top, top + flick->property("contentHeight").toReal() - flick->height());
        const qreal y = flick->property("contentY").toReal() + (down ? step : -step);
        flick->setProperty("contentY", std::clamp<qreal>(y, top, end));
        if (down && y >= end)
            down = false;
        return !down && y <= top;
    };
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
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    E2EHost host;
    if (!host.startSandbox())
        return 1;
    if (host.http().sendJson("PUT", "/_sandbox/catalog", catalogue()).status != 200)
        return 2;
    if (qEnvironmentVariableIsSet("GLASS"))
        (void)host.http().sendJson("PUT", "/_sandbox/config",
                                   {{"settings", QJsonObject{{"display", QJsonObject{{"glass_quality", qEnvironmentVariable("GLASS")}}}}}});
    auto app = host.launchSignedIn(demo::waiter(), QStringLiteral("bench-menu"));
    if (!app)
        return 3;
    QQuickWindow *window = app->window();
    window->resize(1280, 820);
    Navigator *navigator = app->container()->navigator();
    QTest::qWaitFor([&] {
        QQuickItem *page = e2e::currentPage(*app);
        return page && page->objectName() == u"homeShellPage" && navigator->canOpen(QStringLiteral("OrderRoute"));
    }, 20000);
    QQuickItem *stack = e2e::shown(window->contentItem(), QStringLiteral("pageStack"));
    if (!stack)
        return 4;
    // GLASS=full|reduced|solid holds the glass at that quality, as the configuration does (the
    // governor then stands by); unset, the governor steps down on slow frames as in service.
    auto *glass = GlassQualityHolder::of(app->container());
    if (qEnvironmentVariableIsSet("GLASS"))
        QTest::qWaitFor([&] { return glass->isForced(); }, 10000);
    const QString glassAtStart = GlassQualityHolder::qualityName(glass->quality());
    const int rounds = qEnvironmentVariableIntValue("ROUNDS") > 0 ? qEnvironmentVariableIntValue("ROUNDS") : 3;

    // The products request alone, for reference (the page's time below includes whatever of it
    // the page still waits for).
    auto *catalog = app->container()->catalogServices();
    QElapsedTimer fetch;
    fetch.start();
    bool fetched = false;
    [](CatalogRepository *repo, bool *done) -> QCoro::Task<void> {
        auto task = repo->fetchBranchProducts(QStringLiteral("br_1"));
        (void)co_await std::move(task);
        *done = true;
    }(catalog->catalogRepository(), &fetched);
    QTest::qWaitFor([&] { return fetched; }, 20000);
    const double requestMs = fetch.nsecsElapsed() / 1e6;

    QQuickView bare;
    bare.resize(1280, 820);
    bare.show();
    QTest::qWaitForWindowExposed(&bare);
    QStringList names;
    for (int i = 0; i < kCategories * kPerCategory; ++i)
        names << productName(i);
    QQmlComponent component(bare.engine());
    component.setData(kBareGrid, QUrl(QStringLiteral("qrc:/bench/BareGrid.qml")));

    // 1. From the push to the first frame after the page is shown and settled: the menu's rows are
    // built, the page stack has no transition running and the page kept its place over a frame.
    // The bare side: from making the grid with the names to its first frame. The first turn of
    // each includes compiling its QML; the others are the median.
    QObject *vm = nullptr;
    QQuickItem *page = nullptr;
    QQuickItem *list = nullptr;
    QList<double> oursShows, bareShows;
    for (int r = 0; r <= rounds; ++r) {
        if (page) {
            navigator->pop();
            QTest::qWaitFor([&] { return e2e::currentPage(*app) && e2e::currentPage(*app)->objectName() == u"homeShellPage"; }, 10000);
            QTest::qWait(100);
        }
        QElapsedTimer pushed;
        pushed.start();
        navigator->push(QStringLiteral("OrderRoute"), {{"tableId", "tb_1"}, {"tableName", "Masa 1"}, {"branchId", "br_1"}});
        // Looked at once per frame, so that the page has kept its place from one frame to the next.
        QRectF seen;
        int frames = 0, lookedAt = -1;
        const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
        const double show = untilFrame(window, pushed, [&] {
            if (frames == lookedAt)
                return false;
            lookedAt = frames;
            window->update();
            page = e2e::shown(window->contentItem(), QStringLiteral("orderScreen"));
            vm = page ? page->findChild<QObject *>(QStringLiteral("orderViewModel")) : nullptr;
            if (!vm || vm->property("content").value<OrderViewModel::Content>() != OrderViewModel::Content::Sections || stack->property("busy").toBool()
                || e2e::allNamed(page, QStringLiteral("productCard-")).isEmpty()) {
                seen = {};
                return false;
            }
            const QRectF rect = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
            const bool still = rect == seen;
            seen = rect;
            return still;
        });
        QObject::disconnect(counting);
        if (show < 0 || !vm)
            return 5;
        oursShows << show;

        if (list) {
            delete list;
            QTest::qWait(100);
        }
        QElapsedTimer bareStart;
        bareStart.start();
        list = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{"all", names}, {"tileWidth", vm->property("tileWidth")}, {"tileHeight", vm->property("tileHeight")}}));
        if (!list)
            return 6;
        list->setParentItem(bare.contentItem());
        bareShows << untilFrame(&bare, bareStart, [] { return true; });
    }
    std::printf("order page of %d products in %d categories, animations off (settled at once), %d turns in turns with a bare grid\n",
                kCategories * kPerCategory, kCategories, rounds + 1);
    std::printf("the products request alone: %.1f ms\n", requestMs);
    report("show, first (QML compiled)", oursShows.first(), bareShows.first());
    report("show, median of the rest", median(oursShows.mid(1)), median(bareShows.mid(1)));

    // 2. Search as you type: each keystroke to the next frame.
    const QString typed = QStringLiteral("izgara k");
    QList<double> oursKeys, bareKeys;
    for (qsizetype i = 1; i <= typed.size(); ++i) {
        QElapsedTimer t;
        t.start();
        vm->setProperty("searchText", typed.left(i));
        oursKeys << untilFrame(window, t, [] { return true; });
        QElapsedTimer b;
        b.start();
        list->setProperty("needle", typed.left(i));
        bareKeys << untilFrame(&bare, b, [] { return true; });
    }
    report("search keystroke (median)", median(oursKeys), median(bareKeys));
    report("search keystroke (worst)", *std::max_element(oursKeys.begin(), oursKeys.end()),
           *std::max_element(bareKeys.begin(), bareKeys.end()));
    vm->setProperty("searchText", QString());
    list->setProperty("needle", QString());
    QTest::qWait(200);

    // 3. Scrolling the whole menu down and up, 120 px a frame, in turns with the bare grid of the
    // menu's size; a first pass of each builds the glyphs and textures.
    auto *menu = qobject_cast<QQuickItem *>(e2e::shown(window->contentItem(), QStringLiteral("orderMenu")));
    if (!menu)
        return 7;
    list->setWidth(menu->width());
    list->setHeight(menu->height());
    (void)scrollFrames(window, scroller(menu, 120));
    (void)scrollFrames(&bare, scroller(list, 120));
    QList<double> ours, theirs;
    for (int r = 0; r < rounds; ++r) {
        ours += scrollFrames(window, scroller(menu, 120));
        theirs += scrollFrames(&bare, scroller(list, 120));
    }
    auto over = [](const QList<double> &v) { return qlonglong(std::count_if(v.begin(), v.end(), [](double d) { return d > 16.0; })); };
    const double oursMedian = percentile(ours, 0.5), bareMedian = percentile(theirs, 0.5);
    std::printf("scrolling the menu (%.0f x %.0f, %.0f px of content; bare %.0f px) against a bare grid, %d rounds in turns\n",
                menu->width(), menu->height(), menu->property("contentHeight").toReal(), list->property("contentHeight").toReal(), rounds);
    std::printf("  glass: %s at the start, %s at the end (%s)\n", qPrintable(glassAtStart),
                qPrintable(GlassQualityHolder::qualityName(glass->quality())), glass->isForced() ? "held" : "governed");
    std::printf("  frame median: order page %.2f ms, bare %.2f ms, ratio %.2f\n", oursMedian, bareMedian,
                bareMedian > 0 ? oursMedian / bareMedian : 0.0);
    std::printf("  frame 95th: order page %.2f ms, bare %.2f ms\n", percentile(ours, 0.95), percentile(theirs, 0.95));
    std::printf("  frames over 16 ms: order page %lld of %lld, bare %lld of %lld\n", over(ours), qlonglong(ours.size()), over(theirs),
                qlonglong(theirs.size()));
    // Out without the teardown: the accessibility cache can release the kit's interfaces after
    // the ones they wrap at exit, which would crash after the figures are out.
    std::fflush(stdout);
    std::_Exit(0);
}
