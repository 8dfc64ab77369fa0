#pragma once

#include <QDeadlineTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace e2e {

// Waits until the window has the size asked for, a frame was drawn after that, and two grabs in a
// row are the same picture (a relayout, a retranslation or a theme change has reached the frame);
// null when that did not happen in time. Header-only, for the Qt Quick tests as well.
inline QImage settledGrab(QQuickWindow *window, QSize size, int timeoutMs = 10000)
{
    QPointer<QQuickWindow> guard(window);
    QDeadlineTimer deadline(timeoutMs);
    const auto left = [&] { return int(qMax<qint64>(1, deadline.remainingTime())); };
    if (!QTest::qWaitFor([&] { return guard && guard->size() == size && guard->contentItem()->size() == QSizeF(size); },
                         left()))
        return {};
    // Frames are counted on the GUI thread; the counter outlives this call for late deliveries.
    auto frames = std::make_shared<int>(0);
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; },
                                           Qt::QueuedConnection);
    const auto nextFrame = [&] {
        const int seen = *frames;
        if (guard)
            guard->update();
        return QTest::qWaitFor([&] { return !guard || *frames > seen; }, left()) && guard;
    };
    QImage result;
    if (nextFrame()) {
        QImage last = window->grabWindow();
        while (nextFrame()) {
            QImage now = window->grabWindow();
            if (!now.isNull() && now == last) {
                result = std::move(now);
                break;
            }
            last = std::move(now);
        }
    }
    QObject::disconnect(counting);
    return result;
}

} // namespace e2e
