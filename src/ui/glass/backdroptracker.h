/*
 * Publishes a target's rectangle in backdrop coordinates as a property that QML can bind to.
 * Setting either item, the active flag or the window refreshes it, and a per-frame connection
 * covers movement in between. The tracked items are held by guarded pointers, so they may be
 * destroyed first.
 */
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>

namespace pelvo {

// Where an item lies over a backdrop item, kept current every frame while active (panels move with
// scrolling and animations, which no binding sees).
class BackdropTracker : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)
public:
    explicit BackdropTracker(QQuickItem *parent = nullptr);
    QQuickItem *backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem *item);
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *item);
    bool active() const { return m_active; }
    void setActive(bool active);
    QRectF rect() const { return m_rect; }
    Q_INVOKABLE void recompute();
signals:
    void backdropChanged();
    void targetChanged();
    void activeChanged();
    void rectChanged();
protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
private:
    void rewire();
    QPointer<QQuickItem> m_backdrop;
    // While null, the tracker's parent item is measured instead.
    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    // Connected only while active and in a window.
    QMetaObject::Connection m_tick;
    bool m_active = true;
    // In backdrop coordinates; keeps its last value while inactive.
    QRectF m_rect;
};

} // namespace pelvo
