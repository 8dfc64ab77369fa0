/*
 * Keeps the state of one toast and the list of areas it must avoid. Every toast goes through
 * show(), which restarts the display time; dismiss() ends it, called by the timer, by advance()
 * under the manual clock, or directly. placement() collects the visible areas in the host's window
 * and leaves the geometry to placeToast().
 */
#include "feedback/toastcontroller.h"

#include "feedback/toastavoidarea.h"
#include "feedback/toastplacement.h"
#include "layout/kitscope.h"

#include <QQuickWindow>

#include <QCoreApplication>
#include <QJSEngine>

namespace pelvo {

namespace {
ToastController *s_instance = nullptr;
}

ToastController::ToastController(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastController::dismiss);
}

ToastController *ToastController::instance()
{
    if (!s_instance) {
        s_instance = new ToastController(QCoreApplication::instance());
        // Clearing the pointer on destruction makes existing() return null afterwards instead of a
        // dangling address.
        QObject::connect(s_instance, &QObject::destroyed, [] { s_instance = nullptr; });
    }
    return s_instance;
}

ToastController *ToastController::existing()
{
    return s_instance;
}

ToastController *ToastController::create(QQmlEngine *, QJSEngine *)
{
    ToastController *c = instance();
    // Without this the QML engine would own the singleton and delete it, though C++ callers share
    // it.
    QJSEngine::setObjectOwnership(c, QJSEngine::CppOwnership);
    return c;
}

void ToastController::setManualClock(bool manual)
{
    if (m_manual == manual)
        return;
    m_manual = manual;
    m_timer.stop();
    // Back on the real clock, the toast gets what advance() left: after advance(1500), 4000 - 1500
    // = 2500 ms.
    if (m_shown && !m_manual)
        m_timer.start(m_remaining);
    emit manualClockChanged();
}

void ToastController::showFrom(QQuickItem *view, const QString &message, bool isError)
{
    show(message, isError, readBottomBarHeight(view));
}

void ToastController::show(const QString &message, bool isError, qreal bottomBarHeight)
{
    // The shown toast goes at once; the new one gets its full time.
    m_message = message;
    m_isError = isError;
    m_barHeight = bottomBarHeight;
    m_shown = true;
    // Grows with each show(), so a repeated message can still be told from the one before.
    ++m_serial;
    m_remaining = kDisplayMs;
    if (!m_manual)
        m_timer.start(kDisplayMs);
    emit toastChanged();
}

void ToastController::dismiss()
{
    m_timer.stop();
    if (!m_shown)
        return;
    m_shown = false;
    m_remaining = 0;
    emit toastChanged();
}

void ToastController::advance(int ms)
{
    if (!m_manual || !m_shown)
        return;
    m_remaining -= ms;
    if (m_remaining <= 0)
        dismiss();
}

QRectF ToastController::placement(QQuickItem *host, qreal preferredWidth, qreal height, qreal bottomMargin) const
{
    if (!host)
        return {};
    QList<QRectF> avoid;
    for (const QPointer<QQuickItem> &item : m_avoid) {
        auto *area = qobject_cast<ToastAvoidArea *>(item.data());
        // Areas in other windows are skipped, as are destroyed ones, whose QPointer reads null.
        if (area && area->window() == host->window()) {
            const QRectF r = area->sceneRect();
            if (!r.isEmpty())
                avoid << host->mapRectFromScene(r);
        }
    }
    return placeToast(QSizeF(host->width(), host->height()), preferredWidth, height, bottomMargin, avoid);
}

void ToastController::addAvoidArea(QQuickItem *area)
{
    // Drops entries whose items have been destroyed.
    m_avoid.removeAll(nullptr);
    m_avoid.append(area);
    avoidAreasMoved();
}

void ToastController::removeAvoidArea(QQuickItem *area)
{
    m_avoid.removeAll(area);
    m_avoid.removeAll(nullptr);
    avoidAreasMoved();
}

void ToastController::avoidAreasMoved()
{
    // placement() is a plain call without a notify signal; a binding can read this number to run
    // again when areas change.
    ++m_avoidRevision;
    emit avoidAreasChanged();
}

void showToast(QQuickItem *view, const QString &message, bool isError)
{
    ToastController::instance()->showFrom(view, message, isError);
}

} // namespace pelvo
