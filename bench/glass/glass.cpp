// bench_glass: median frame time (render thread, sync to swap, as the governor measures it, plus
// the wall time between swaps) of a page of 300 cards, as plain rectangles and as glass panels at each quality.
// Prints ratios against the plain page, then replays a machine slow enough to miss the 16 ms budget
// at full quality through the governor and shows where it settles.
// Run under a display: xvfb-run -a build/bench/glass/bench_glass
#include "container/appcontainer.h"
#include "glass/glassgovernor.h"
#include "glass/glassquality.h"
#include "i18n/translator.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace pelvo;

namespace {

// Both card kinds sit in the same Flow over the same ambient background, and the Loader picks one
// through the root's glass property, so switching it changes only the cards. The endless animation
// also keeps frames coming for the plain page, which measure() needs because it never asks the
// window for an update itself.
const char *kPage = R"(
import QtQuick
import Pelvo.Ui
Item {
    id: root
    property bool glass: true
    width: 1280; height: 820
    AmbientBackground { id: ambient; anchors.fill: parent }
    Component.onCompleted: Backdrops.ambient = ambient
    Flow {
        id: flow
        width: parent.width
        spacing: 6
        // Moves every frame so blurred panels sample a new part of the backdrop.
        NumberAnimation on y { from: 0; to: -40; duration: 1000; loops: Animation.Infinite }
        Repeater {
            model: 300
            Loader {
                width: 76; height: 46
                sourceComponent: root.glass ? glassCard : plainCard
            }
        }
    }
    Component { id: glassCard; GlassPanel { radius: 14; blur: true; blurRadius: 12; raised: true } }
    Component { id: plainCard; Rectangle { radius: 14; color: Theme.palette.surface } }
}
)";

struct Timing {
    double renderMs = 0;
    double frameMs = 0;
};

// Takes the list by value, so sorting leaves the caller's order alone. With an even count it
// returns the upper of the two middle values: 1, 2, 3, 4 gives index 2, so 3. An empty list gives
// 0, which the ratio in main() checks for before dividing by it.
double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Collects timings from the window's own signals while this thread runs the event loop, until
// enough swaps are in or the guard runs out. The handlers capture these locals by reference, so
// they must be disconnected before the function returns.
Timing measure(QQuickView &view, int frames)
{
    QMutex mutex;
    QElapsedTimer render;
    QList<double> renders;
    QList<double> swaps;
    QElapsedTimer wall;
    // A direct connection runs the handler at the moment of the signal, on the render thread if
    // there is one. Queued to this thread, it would time the event loop instead. The mutex is
    // needed because the lists and timers are then shared between two threads.
    auto c1 = QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] { QMutexLocker l(&mutex); render.start(); }, Qt::DirectConnection);
    auto c2 = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        QMutexLocker l(&mutex);
        if (render.isValid())
            renders.append(render.nsecsElapsed() / 1e6);
    }, Qt::DirectConnection);
    // The first swap only starts the clock, so 180 intervals take 181 swaps.
    auto c3 = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        QMutexLocker l(&mutex);
        if (wall.isValid())
            swaps.append(wall.nsecsElapsed() / 1e6);
        wall.start();
    }, Qt::DirectConnection);
    QElapsedTimer guard;
    guard.start();
    // After 20 seconds the medians are taken from whatever was collected, so a very slow renderer
    // still ends. The lock lasts only for the size check in each turn; held across processEvents
    // it would block the signal handlers and hang the window.
    while (guard.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QMutexLocker l(&mutex);
        if (swaps.size() >= frames)
            break;
    }
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);
    QMutexLocker l(&mutex);
    // The first frames build textures; leave them out.
    const qsizetype skip = std::min<qsizetype>(10, renders.size() / 4);
    // Skips 10 frames of a long run but at most a quarter of a short one: 181 renders lose 10, 21
    // renders lose 5.
    return Timing{median(renders.mid(skip)), median(swaps.mid(skip))};
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Translator translator;
    auto prefs = std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    // Comes before prefs is moved into the container, since a moved-from pointer would hand over
    // null.
    translator.start(prefs.get(), QStringLiteral("en"));
    AppContainer container(AppContainer::Options{}, std::move(prefs), &translator);
    GlassQualityHolder *glass = GlassQualityHolder::of(&container);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(view.engine());
    component.setData(kPage, QUrl(QStringLiteral("qrc:/bench/Page.qml")));
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(), &component, root);
    view.resize(1280, 820);
    view.show();

    const int frames = qEnvironmentVariableIntValue("FRAMES") > 0 ? qEnvironmentVariableIntValue("FRAMES") : 180;
    // Sets the card kind and the quality, then measures twice and keeps only the second result, so
    // the cost of rebuilding 300 cards stays out of the figure.
    auto run = [&](bool useGlass, const QString &quality) {
        root->setProperty("glass", useGlass);
        glass->setDisplaySection({{QStringLiteral("glass_quality"), quality}});
        (void)measure(view, 20); // settle
        return measure(view, frames);
    };

    std::printf("graphics api: %s\n", view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "hardware");
    // Measured before the glass runs because each of their ratios divides by this render time.
    const Timing plain = run(false, QStringLiteral("solid"));
    std::printf("%-22s render %7.2f ms  frame %7.2f ms\n", "300 plain rectangles", plain.renderMs, plain.frameMs);
    QHash<QString, Timing> byQuality;
    for (const QString q : {QStringLiteral("full"), QStringLiteral("reduced"), QStringLiteral("solid")}) {
        const Timing t = run(true, q);
        // The replay below looks these up by qualityName(), so the keys must be spelled as it
        // spells them; an absent key would give a default Timing and a frame costing 0 ms.
        byQuality.insert(q, t);
        std::printf("300 glass cards %-7s render %7.2f ms  frame %7.2f ms  ratio %6.2f x\n", qPrintable(q), t.renderMs,
                    t.frameMs, plain.renderMs > 0 ? t.renderMs / plain.renderMs : 0.0);
    }

    // A machine k times slower: full quality takes 30 ms. Replay it through the governor; each
    // step down switches the frame cost to the measured cost of the next quality.
    const double full = std::max(byQuality.value(QStringLiteral("full")).renderMs, 0.01);
    // If full quality measured 6 ms, k is 5, and a reduced frame of 3 ms is replayed as 15 ms,
    // inside the budget. The floor of 0.01 above avoids dividing by zero when no frame was timed.
    const double k = 30.0 / full;
    // The last run left a quality named in the display section; the empty section takes it out, so
    // that the governor can choose.
    glass->setDisplaySection({});
    QCoreApplication::processEvents();
    GlassGovernor governor;
    governor.setHolder(glass);
    int frame = 0;
    int steps = 0;
    double last = 0;
    // No frame is drawn here: the governor is fed computed times only. The quality is read before
    // feeding, so each frame is charged at the quality in force when it began.
    for (; frame < 2000; ++frame) {
        const QString q = GlassQualityHolder::qualityName(glass->quality());
        last = byQuality.value(q).renderMs * k;
        const auto before = glass->quality();
        // Milliseconds times 1000, cut to a whole number: 30 ms is fed as about 30000.
        governor.feedFrameTimes({qint64(last * 1000)});
        if (glass->quality() != before) {
            ++steps;
            std::printf("simulated slow machine: frame %4d steps %s -> %s\n", frame, qPrintable(q),
                        qPrintable(GlassQualityHolder::qualityName(glass->quality())));
        }
    }
    std::printf("simulated slow machine settles at %s: %.2f ms per frame (budget 16 ms) %s\n",
                qPrintable(GlassQualityHolder::qualityName(glass->quality())), last,
                last <= 16.0 ? "within budget" : "still over budget");
    return 0;
}
