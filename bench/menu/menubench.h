// What the two menu benchmarks share: the large catalogue, the bare list they are measured
// against, and the frame timing.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickWindow>
#include <QStringList>
#include <algorithm>

namespace menubench {

inline constexpr int kCategories = 40;
inline constexpr int kPerCategory = 50;
inline const QStringList kWords{"Izgara", "Köfte", "Çorba", "Salata", "Pide", "Lahmacun", "Baklava", "Ayran", "Kebap", "Dolma"};

// The two words repeat across the catalogue, but the trailing number keeps each name distinct: 15
// gives kWords[5], kWords[2] and the number, "Lahmacun Çorba 15".
inline QString productName(int i) { return kWords[i % kWords.size()] + QLatin1Char(' ') + kWords[(i / 7) % kWords.size()] + QStringLiteral(" %1").arg(i); }

inline QJsonObject catalogue()
{
    QJsonArray categories, products;
    for (int c = 0; c < kCategories; ++c) {
        categories.append(QJsonObject{{"id", QStringLiteral("ca_%1").arg(c)}, {"name", QStringLiteral("Kategori %1").arg(c)},
                                      {"icon", "🍽️"}, {"station", "kitchen"}, {"sort", c}, {"is_active", true}});
        for (int p = 0; p < kPerCategory; ++p) {
            // Runs on through the whole catalogue, while "sort" restarts in each category:
            // category 2, position 5 is pr_105 at price 1105.
            const int i = c * kPerCategory + p;
            products.append(QJsonObject{{"id", QStringLiteral("pr_%1").arg(i)}, {"category_id", QStringLiteral("ca_%1").arg(c)},
                                        {"name", productName(i)}, {"price", 1000 + i}, {"is_active", true}, {"sort", p}});
        }
    }
    return {{"categories", categories}, {"products", products}};
}

// Sorts its own copy, so the caller's list keeps its order. With an even count it takes the upper
// of the two middle values: index 2 of four.
inline double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Milliseconds from `start` to the first frame swapped after `ready` holds.
template <typename Ready>
double untilFrame(QQuickWindow *window, const QElapsedTimer &start, Ready ready)
{
    // Stays -1 if no frame comes within the guard's 30 seconds, so callers can tell a timeout from
    // a time.
    double at = -1;
    bool armed = false;
    // Frames swapped before `ready` held are ignored: they may still show the old state.
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (armed && at < 0)
            at = start.nsecsElapsed() / 1e6;
    });
    QElapsedTimer guard;
    guard.start();
    while (at < 0 && guard.elapsed() < 30000) {
        if (!armed && ready()) {
            armed = true;
            // Asks for a frame, since an idle scene would not swap one. From here on `ready` is
            // not called again.
            window->update();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    QObject::disconnect(c);
    return at;
}

// Frame intervals while `step` moves the list by one screen-fraction per frame until it says done.
template <typename Step>
QList<double> scrollFrames(QQuickWindow *window, Step step)
{
    QList<double> intervals;
    QElapsedTimer wall;
    bool done = false;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        // The first swap only starts the clock, so n frames give n - 1 intervals.
        if (wall.isValid())
            intervals.append(wall.nsecsElapsed() / 1e6);
        // Restarted before the step, so that the step's own cost falls into the next interval.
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

inline const char *kBare = R"(
import QtQuick
ListView {
    property var all: []
    property string needle: ""
    width: 1280; height: 820
    model: needle === "" ? all : all.filter(n => n.toLowerCase().indexOf(needle) >= 0)
    delegate: Text { text: modelData; height: 40; width: ListView.view.width }
}
)";

} // namespace menubench
