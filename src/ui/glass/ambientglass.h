#pragma once

#include "glass/ambientbackground.h"

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>

namespace pelvo {

// The ambient image blurred with a Gaussian of `radius` layout pixels, computed once per image
// and radius and kept for the few keys in use (sizes, palettes and qualities come and go).
[[nodiscard]] QImage blurAmbientImage(const QImage &image, int radius);

class BlurredAmbientCache
{
public:
    static constexpr int kCapacity = 4;
    static BlurredAmbientCache &shared();

    [[nodiscard]] QImage lookup(const AmbientKey &key, int radius);
    int renders() const { return m_renders; }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        AmbientKey key;
        int radius = 0;
        QImage image;
    };
    QList<Entry> m_entries; // most recent last
    int m_renders = 0;
};

// The blurred backdrop of a glass panel that lies on the ambient background: the panel's piece of
// one shared blurred copy of that background, drawn as a textured rounded rectangle. Nothing is
// captured or blurred per panel or per frame; moving panels only move their texture coordinates.
class AmbientGlass : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY changed)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
public:
    explicit AmbientGlass(QQuickItem *parent = nullptr);
    QQuickItem *backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem *item);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal r);
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    // Where the item lies on the backdrop, in the backdrop's coordinates.
    QRectF placement() const;

signals:
    void changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void follow();
    void track();

    QPointer<QQuickItem> m_backdrop;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_tick;
    qreal m_blurRadius = 24;
    qreal m_radius = 0;
    QRectF m_placed;
    QSizeF m_backdropSize;
};

} // namespace pelvo
