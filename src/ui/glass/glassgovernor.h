#pragma once

#include "glass/glassquality.h"

#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QQuickItem>

namespace pelvo {

// Placed once around all pages: measures how long the window takes to draw each frame, up to the
// moment its drawing is done but before the swap's wait for the display (on the render thread,
// handed to the UI thread in batches), and steps the glass quality down on slow frames.
class GlassGovernor : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pelvo::GlassQualityHolder *holder READ holder WRITE setHolder NOTIFY holderChanged)
    Q_PROPERTY(pelvo::GlassQualityHolder::Quality quality READ quality NOTIFY qualityChanged)
    Q_PROPERTY(int framesSeen READ framesSeen NOTIFY framesSeenChanged)

public:
    explicit GlassGovernor(QQuickItem *parent = nullptr);
    ~GlassGovernor() override;

    GlassQualityHolder *holder() const { return m_holder; }
    void setHolder(GlassQualityHolder *holder);
    GlassQualityHolder::Quality quality() const;
    int framesSeen() const { return m_framesSeen; }

    // One batch of frame raster times in microseconds, in order (also used by the bench).
    Q_INVOKABLE void feedFrameTimes(const QList<qint64> &micros);

    // Runs on the render thread at the end of a frame's commands and returns once they are drawn.
    // By default, with OpenGL, it hands the queued commands to the driver and waits for them to
    // finish (OpenGL draws them only at the swap otherwise); tests put in their own.
    using FrameFinisher = std::function<void(QQuickWindow *)>;
    void setFrameFinisher(FrameFinisher finisher);

signals:
    void holderChanged();
    void qualityChanged();
    void framesSeenChanged();

protected:
    // The engine's container's holder, unless one was set.
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void watch(QQuickWindow *window);
    void flush();
    void updateMeasuring();

    QPointer<GlassQualityHolder> m_holder;
    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_connections;
    FrameBudgetMonitor m_monitor;
    int m_framesSeen = 0;

    // Render-thread side.
    QMutex m_mutex;
    QElapsedTimer m_frameClock;
    QList<qint64> m_pending;
    bool m_flushQueued = false;
    FrameFinisher m_finisher;
    // Off while nothing can step down (forced or already solid): no wait for the drawing then.
    std::atomic_bool m_measuring{true};
};

} // namespace pelvo
