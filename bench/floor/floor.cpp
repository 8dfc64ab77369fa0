// bench_floor: how much longer it takes to read a floor of 300 tables in 12 areas, build the
// tiles' model and lay out the grid than to parse the same reply with QJsonDocument alone (the
// ratio), and the frame times of a page of those 300 tiles scrolling from top to bottom
// (render thread, sync to swap; aim: no frame above 16 ms).
// Run under a display: xvfb-run -a build/bench/floor/bench_floor
#include "container/appcontainer.h"
#include "floorviewmodel.h"
#include "i18n/translator.h"
#include "records/records.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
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
using namespace std::chrono_literals;

namespace {

const char *kPage = R"(
import QtQuick
import Pelvo.Ui
import Pelvo.Floor
Item {
    id: root
    property var vm: null
    property bool scrolling: false
    width: 1280; height: 820
    AmbientBackground { id: ambient; anchors.fill: parent }
    Component.onCompleted: Backdrops.ambient = ambient
    Flickable {
        id: flick
        x: 24; width: parent.width - 48; height: parent.height
        contentHeight: root.vm ? root.vm.contentHeight : 0
        NumberAnimation on contentY {
            running: root.scrolling
            from: 0; to: Math.max(0, flick.contentHeight - flick.height)
            duration: 4000; loops: Animation.Infinite
        }
        Item {
            width: flick.width
            height: flick.contentHeight
            Repeater {
                model: root.vm ? root.vm.tiles : null
                delegate: TableTile {
                    required property var model
                    name: model.name; status: model.status; hasBill: model.hasBill; total: model.total
                    itemCount: model.itemCount; minutes: model.minutes; capacity: model.capacity
                    x: model.tileX; y: model.tileY
                    // As the floor screen culls: only tiles near the view are drawn.
                    visible: model.tileY + height >= flick.contentY - height && model.tileY <= flick.contentY + flick.height + height
                    width: root.vm.tileWidth; height: root.vm.tileHeight
                    action: () => {}
                }
            }
        }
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

struct Frames {
    QList<double> render;
    QList<double> interval;
};

Frames measure(QQuickView &view, int frames)
{
    QMutex mutex;
    QElapsedTimer render, wall;
    Frames out;
    auto c1 = QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] { QMutexLocker l(&mutex); render.start(); }, Qt::DirectConnection);
    auto c2 = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        QMutexLocker l(&mutex);
        if (render.isValid())
            out.render.append(render.nsecsElapsed() / 1e6);
        if (wall.isValid())
            out.interval.append(wall.nsecsElapsed() / 1e6);
        wall.start();
    }, Qt::DirectConnection);
    QElapsedTimer guard;
    guard.start();
    while (guard.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QMutexLocker l(&mutex);
        if (out.interval.size() >= frames)
            break;
    }
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    return out;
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
    QGuiApplication app(argc, argv);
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

    // Scrolling.
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(view.engine());
    component.setData(kPage, QUrl(QStringLiteral("qrc:/bench/FloorPage.qml")));
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(), &component, root);
    view.resize(1280, 820);
    model.setAvailableWidth(1280 - 48);
    root->setProperty("vm", QVariant::fromValue(static_cast<QObject *>(&model)));
    view.show();
    (void)measure(view, 30); // the first frames build textures
    root->setProperty("scrolling", true);
    const int frames = qEnvironmentVariableIntValue("FRAMES") > 0 ? qEnvironmentVariableIntValue("FRAMES") : 240;
    const Frames f = measure(view, frames);
    const auto over = std::count_if(f.render.begin(), f.render.end(), [](double ms) { return ms > 16.0; });
    std::printf("scrolling 300 tiles (graphics api: %s), %lld frames:\n",
                view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "hardware",
                qlonglong(f.render.size()));
    std::printf("  render median %.2f ms, 95th %.2f ms, max %.2f ms; frames over 16 ms: %lld\n", percentile(f.render, 0.5),
                percentile(f.render, 0.95), percentile(f.render, 1.0), qlonglong(over));
    std::printf("  frame interval median %.2f ms, 95th %.2f ms\n", percentile(f.interval, 0.5), percentile(f.interval, 0.95));
    return 0;
}
