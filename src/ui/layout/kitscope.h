#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// Marks a region whose controls stand on a glass bar already: they paint a flat tint instead.
class OnGlassScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onGlass READ onGlass WRITE setOnGlass NOTIFY onGlassChanged)
public:
    using QQuickItem::QQuickItem;
    bool onGlass() const { return m_onGlass; }
    void setOnGlass(bool v) { if (m_onGlass != v) { m_onGlass = v; emit onGlassChanged(); } }
signals:
    void onGlassChanged();
private:
    bool m_onGlass = true;
};

// Marks a region whose bottom is covered by a bar of `barHeight`; toasts keep above it.
class BottomBarInset : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal barHeight READ barHeight WRITE setBarHeight NOTIFY barHeightChanged)
public:
    using QQuickItem::QQuickItem;
    qreal barHeight() const { return m_height; }
    void setBarHeight(qreal v) { if (m_height != v) { m_height = v; emit barHeightChanged(); } }
signals:
    void barHeightChanged();
private:
    qreal m_height = 0;
};

// Attached to any item: the values of the nearest enclosing scopes (false and 0 without one).
class KitScopeAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool onGlass READ onGlass NOTIFY changed)
    Q_PROPERTY(qreal bottomBarHeight READ bottomBarHeight NOTIFY changed)
public:
    explicit KitScopeAttached(QObject *owner);
    bool onGlass() const { return m_glass && m_glass->onGlass(); }
    qreal bottomBarHeight() const { return m_inset ? m_inset->barHeight() : 0; }
    Q_INVOKABLE void refresh();
signals:
    void changed();
private:
    void watchAncestors();
    QPointer<QQuickItem> m_item;
    QPointer<OnGlassScope> m_glass;
    QPointer<BottomBarInset> m_inset;
    QList<QMetaObject::Connection> m_links;
};

class KitScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached only")
    QML_ATTACHED(KitScopeAttached)
public:
    static KitScopeAttached *qmlAttachedProperties(QObject *object) { return new KitScopeAttached(object); }
};

[[nodiscard]] bool isOnGlass(const QQuickItem *view);
[[nodiscard]] qreal readBottomBarHeight(const QQuickItem *view);

} // namespace pelvo
