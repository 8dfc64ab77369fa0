#include "glass/glassgovernor.h"

#include "container/appcontainer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlEngine>
#include <QQuickWindow>

namespace pelvo {

namespace {

void finishOpenGLFrame(QQuickWindow *window)
{
    if (window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
        return; // the software renderer draws while it renders
    // Beginning external commands executes what the frame has queued so far; the finish waits
    // until the driver (or the software rasteriser) has drawn it.
    window->beginExternalCommands();
    if (QOpenGLContext *context = QOpenGLContext::currentContext())
        context->functions()->glFinish();
    window->endExternalCommands();
}

} // namespace

GlassGovernor::GlassGovernor(QQuickItem *parent)
    : QQuickItem(parent)
    , m_finisher(finishOpenGLFrame)
{
}

void GlassGovernor::componentComplete()
{
    QQuickItem::componentComplete();
    if (!m_holder)
        setHolder(GlassQualityHolder::of(AppContainer::of(qmlEngine(this))));
}

void GlassGovernor::setFrameFinisher(FrameFinisher finisher)
{
    QMutexLocker lock(&m_mutex);
    m_finisher = std::move(finisher);
}

void GlassGovernor::updateMeasuring()
{
    m_measuring = m_holder && !m_holder->isForced() && m_holder->quality() != GlassQualityHolder::Solid;
}

GlassGovernor::~GlassGovernor()
{
    watch(nullptr);
}

void GlassGovernor::setHolder(GlassQualityHolder *holder)
{
    if (m_holder == holder)
        return;
    if (m_holder)
        disconnect(m_holder, nullptr, this, nullptr);
    m_holder = holder;
    if (m_holder) {
        connect(m_holder, &GlassQualityHolder::qualityChanged, this, &GlassGovernor::qualityChanged);
        connect(m_holder, &GlassQualityHolder::qualityChanged, this, &GlassGovernor::updateMeasuring);
    }
    updateMeasuring();
    emit holderChanged();
    emit qualityChanged();
}

GlassQualityHolder::Quality GlassGovernor::quality() const
{
    return m_holder ? m_holder->quality() : GlassQualityHolder::Full;
}

void GlassGovernor::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void GlassGovernor::watch(QQuickWindow *window)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_window = window;
    if (!window)
        return;
    // Direct connections: these run on the render thread with the threaded render loop. A frame
    // counts from the start of its rendering (offscreen passes such as layers and blurs included)
    // until its drawing is done, which with OpenGL happens only once its commands are executed:
    // the finisher waits for that. The swap after it waits for the display's refresh, which says
    // nothing about how heavy the glass is, and is left out.
    m_connections << connect(window, &QQuickWindow::beforeRendering, this, [this] {
        QMutexLocker lock(&m_mutex);
        m_frameClock.start();
    }, Qt::DirectConnection);
    m_connections << connect(window, &QQuickWindow::afterRendering, this, [this, window] {
        QMutexLocker lock(&m_mutex);
        if (!m_frameClock.isValid())
            return;
        if (m_measuring && m_finisher)
            m_finisher(window);
        m_pending.append(m_frameClock.nsecsElapsed() / 1000);
        m_frameClock.invalidate();
        if (!m_flushQueued) {
            m_flushQueued = true;
            QMetaObject::invokeMethod(this, &GlassGovernor::flush, Qt::QueuedConnection);
        }
    }, Qt::DirectConnection);
}

void GlassGovernor::flush()
{
    QList<qint64> batch;
    {
        QMutexLocker lock(&m_mutex);
        batch.swap(m_pending);
        m_flushQueued = false;
    }
    feedFrameTimes(batch);
}

void GlassGovernor::feedFrameTimes(const QList<qint64> &micros)
{
    if (micros.isEmpty() || !m_holder || m_holder->isForced())
        return;
    for (qint64 us : micros) {
        ++m_framesSeen;
        if (m_monitor.feed(us))
            m_holder->stepDownGlassQuality();
    }
    emit framesSeenChanged();
}

} // namespace pelvo
