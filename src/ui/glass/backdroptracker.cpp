/*
 * Maps the target's bounds into the backdrop's coordinates and signals only when the rectangle
 * differs. The setters and a window change lead to a recompute at once, and the frame signal
 * repeats it while the item is active and in a window.
 */
#include "glass/backdroptracker.h"

#include <QQuickWindow>

namespace pelvo {

BackdropTracker::BackdropTracker(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void BackdropTracker::setBackdrop(QQuickItem *item)
{
    if (m_backdrop == item)
        return;
    m_backdrop = item;
    emit backdropChanged();
    recompute();
}

void BackdropTracker::setTarget(QQuickItem *item)
{
    if (m_target == item)
        return;
    m_target = item;
    emit targetChanged();
    recompute();
}

void BackdropTracker::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    rewire();
}

void BackdropTracker::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        m_window = data.window;
        rewire();
    }
}

void BackdropTracker::rewire()
{
    // Dropped first, so going to another window or becoming inactive leaves no old connection
    // ticking.
    disconnect(m_tick);
    if (m_active && m_window)
        m_tick = connect(m_window, &QQuickWindow::afterAnimating, this, &BackdropTracker::recompute);
    recompute();
}

void BackdropTracker::recompute()
{
    QQuickItem *target = m_target ? m_target.data() : parentItem();
    // Returning here keeps the last rectangle, so readers don't see it fall back to empty.
    if (!m_active || !target || !m_backdrop)
        return;
    const QRectF r = target->mapRectToItem(m_backdrop, QRectF(0, 0, target->width(), target->height()));
    if (r == m_rect)
        return;
    m_rect = r;
    emit rectChanged();
}

} // namespace pelvo
