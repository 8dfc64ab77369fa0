#pragma once

#include "glass/ambientbackground.h"

#include <QColor>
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
//
// With `drawsPanel` the piece is the whole panel instead: its fill (sheen from the top, plain from
// `sheenEnd` of the height down), its smooth edge and its border line composited over the backdrop
// in one shader, on a quad a pixel wider than the panel. Outside the edge it shows the backdrop
// itself, so it is meant for a panel lying straight on the backdrop (nothing between) with no blur:
// drawn opaque, it hides the background under it instead of being blended over it, and a screen of
// such panels costs a few draws instead of a fill and a ring of thin triangles each.
class AmbientGlass : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY changed)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(bool drawsPanel MEMBER m_drawsPanel WRITE setDrawsPanel NOTIFY changed)
    Q_PROPERTY(QColor fillTop MEMBER m_fillTop WRITE setFillTop NOTIFY changed)
    Q_PROPERTY(QColor fillBottom MEMBER m_fillBottom WRITE setFillBottom NOTIFY changed)
    Q_PROPERTY(qreal sheenEnd MEMBER m_sheenEnd WRITE setSheenEnd NOTIFY changed)
    Q_PROPERTY(QColor borderTop MEMBER m_borderTop WRITE setBorderTop NOTIFY changed)
    Q_PROPERTY(QColor borderBottom MEMBER m_borderBottom WRITE setBorderBottom NOTIFY changed)
public:
    explicit AmbientGlass(QQuickItem *parent = nullptr);
    QQuickItem *backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem *item);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal r);
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    void setDrawsPanel(bool on) { assign(m_drawsPanel, on); }
    void setFillTop(const QColor &c) { assign(m_fillTop, c); }
    void setFillBottom(const QColor &c) { assign(m_fillBottom, c); }
    void setSheenEnd(qreal v) { assign(m_sheenEnd, v); }
    void setBorderTop(const QColor &c) { assign(m_borderTop, c); }
    void setBorderBottom(const QColor &c) { assign(m_borderBottom, c); }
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
    // Bindings hand the same value back on every notify: an equal value redraws nothing.
    template <typename T>
    void assign(T &member, const T &value)
    {
        if (member == value)
            return;
        member = value;
        emit changed();
        update();
    }

    QPointer<QQuickItem> m_backdrop;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_tick;
    qreal m_blurRadius = 24;
    qreal m_radius = 0;
    bool m_drawsPanel = false;
    QColor m_fillTop, m_fillBottom, m_borderTop, m_borderBottom;
    qreal m_sheenEnd = 1;
    QRectF m_placed;
    QSizeF m_backdropSize;
};

} // namespace pelvo
