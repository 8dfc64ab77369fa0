#include "glass/ambientglass.h"

#include "theme/theme.h"

#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <cmath>
#include <memory>

namespace pelvo {

namespace {

// One pass of a box blur of width 2 * r + 1 along rows (or columns), edges clamped.
void boxPass(const QImage &src, QImage &dst, int r, bool horizontal)
{
    const int w = src.width(), h = src.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](const QImage &img, int i) -> const QRgb & {
            i = std::clamp(i, 0, length - 1);
            return horizontal ? reinterpret_cast<const QRgb *>(img.constScanLine(line))[i]
                              : reinterpret_cast<const QRgb *>(img.constScanLine(i))[line];
        };
        int sa = 0, sr = 0, sg = 0, sb = 0;
        for (int i = -r; i <= r; ++i) {
            const QRgb p = at(src, i);
            sa += qAlpha(p); sr += qRed(p); sg += qGreen(p); sb += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            QRgb &out = horizontal ? reinterpret_cast<QRgb *>(dst.scanLine(line))[i]
                                   : reinterpret_cast<QRgb *>(dst.scanLine(i))[line];
            out = qRgba(sr / window, sg / window, sb / window, sa / window);
            const QRgb gone = at(src, i - r), come = at(src, i + r + 1);
            sa += qAlpha(come) - qAlpha(gone);
            sr += qRed(come) - qRed(gone);
            sg += qGreen(come) - qGreen(gone);
            sb += qBlue(come) - qBlue(gone);
        }
    }
}

// Textures of the blurred images, one per window and image, shared by every panel that draws it
// and released with the last of them (on the render thread, where the nodes go).
struct SharedTextures {
    QMutex mutex;
    QHash<std::pair<QQuickWindow *, qint64>, std::weak_ptr<QSGTexture>> map;

    std::shared_ptr<QSGTexture> get(QQuickWindow *window, const QImage &image)
    {
        QMutexLocker lock(&mutex);
        const auto key = std::make_pair(window, image.cacheKey());
        if (auto held = map.value(key).lock())
            return held;
        for (auto it = map.begin(); it != map.end();)
            it = it->expired() ? map.erase(it) : std::next(it);
        std::shared_ptr<QSGTexture> texture(window->createTextureFromImage(image));
        texture->setFiltering(QSGTexture::Linear);
        map.insert(key, texture);
        return texture;
    }
};

SharedTextures &sharedTextures()
{
    static SharedTextures s;
    return s;
}

class AmbientGlassNode : public QSGGeometryNode
{
public:
    AmbientGlassNode() : geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0, 0, QSGGeometry::UnsignedShortType)
    {
        geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&geometry);
        setMaterial(&material);
    }
    QSGGeometry geometry;
    QSGTextureMaterial material;
    QSGOpaqueTextureMaterial opaque;
    std::shared_ptr<QSGTexture> texture;
    qint64 imageKey = 0;
};

} // namespace

QImage blurAmbientImage(const QImage &image, int radius)
{
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The image is at half size: a Gaussian of sigma = radius layout pixels is radius / 2 here,
    // made of three box passes each way.
    const double sigma = radius / 2.0;
    const int r = int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
    if (r <= 0 || a.isNull())
        return a;
    QImage b(a.size(), a.format());
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, b, r, true);
        boxPass(b, a, r, false);
    }
    return a;
}

BlurredAmbientCache &BlurredAmbientCache::shared()
{
    static BlurredAmbientCache cache;
    return cache;
}

QImage BlurredAmbientCache::lookup(const AmbientKey &key, int radius)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).radius == radius && m_entries.at(i).key == key) {
            Entry entry = m_entries.takeAt(i);
            m_entries.append(entry);
            return entry.image;
        }
    }
    ++m_renders;
    m_entries.append({key, radius, blurAmbientImage(BackgroundImageCache::shared().lookup(key), radius)});
    while (m_entries.size() > kCapacity)
        m_entries.removeFirst();
    return m_entries.constLast().image;
}

AmbientGlass::AmbientGlass(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(Theme::instance(), &Theme::paletteChanged, this, &QQuickItem::update);
}

void AmbientGlass::setBackdrop(QQuickItem *item)
{
    if (m_backdrop == item)
        return;
    m_backdrop = item;
    emit changed();
    update();
}

void AmbientGlass::setBlurRadius(qreal r)
{
    if (qFuzzyCompare(m_blurRadius, r))
        return;
    m_blurRadius = r;
    emit changed();
    update();
}

void AmbientGlass::setRadius(qreal r)
{
    if (qFuzzyCompare(m_radius, r))
        return;
    m_radius = r;
    emit changed();
    update();
}

QRectF AmbientGlass::placement() const
{
    return m_backdrop ? mapRectToItem(m_backdrop, QRectF(0, 0, width(), height())) : QRectF();
}

void AmbientGlass::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        m_window = data.window;
        follow();
    } else if (change == ItemVisibleHasChanged) {
        follow();
    }
}

void AmbientGlass::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

// Panels move with scrolling and transitions, which no property of their own tells: while shown,
// the placement is checked once a frame and the texture coordinates follow when it moved.
void AmbientGlass::follow()
{
    disconnect(m_tick);
    if (m_window && isVisible())
        m_tick = connect(m_window, &QQuickWindow::afterAnimating, this, &AmbientGlass::track);
    track();
}

void AmbientGlass::track()
{
    const QRectF placed = placement();
    const QSizeF size = m_backdrop ? m_backdrop->size() : QSizeF();
    if (placed == m_placed && size == m_backdropSize)
        return;
    m_placed = placed;
    m_backdropSize = size;
    update();
}

QSGNode *AmbientGlass::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<AmbientGlassNode *>(oldNode);
    const QSizeF area = m_backdrop ? m_backdrop->size() : QSizeF();
    const bool drawable = window() && width() > 0 && height() > 0 && std::isfinite(area.width())
                          && std::isfinite(area.height()) && area.width() > 0 && area.height() > 0;
    if (!drawable) {
        delete node;
        return nullptr;
    }
    const AmbientKey key = ambientKeyFor(area, Theme::instance()->targetPalette());
    const QImage image = BlurredAmbientCache::shared().lookup(key, int(std::lround(m_blurRadius)));
    if (!node)
        node = new AmbientGlassNode;
    // An opaque background lets the renderer draw the piece in its opaque pass, which hides what
    // lies under it instead of blending over it.
    node->setOpaqueMaterial(qAlpha(key.background) == 255 ? &node->opaque : nullptr);
    if (node->imageKey != image.cacheKey() || !node->texture) {
        auto texture = sharedTextures().get(window(), image);
        node->material.setTexture(texture.get());
        node->opaque.setTexture(texture.get());
        node->texture = std::move(texture); // the old one goes after the materials let go of it
        node->imageKey = image.cacheKey();
        node->markDirty(QSGNode::DirtyMaterial);
    }

    // A rounded rectangle as a fan of triangles around its centre. The edge is not smoothed: the
    // panel's fill and border above it are, and the blurred background differs little from the
    // background at the edge.
    const qreal w = width(), h = height();
    const qreal r = std::clamp(m_radius, 0.0, std::min(w, h) / 2);
    const int segments = r > 0 ? std::clamp(int(std::ceil(r / 3)), 2, 12) : 0;
    const int perimeter = 4 * (segments + 1);
    QSGGeometry &g = node->geometry;
    g.allocate(perimeter + 1, perimeter * 3);
    const QRectF placed = placement();
    const QRectF sub = node->texture->normalizedTextureSubRect();
    auto *v = g.vertexDataAsTexturedPoint2D();
    auto put = [&](int i, qreal x, qreal y) {
        const qreal u = (placed.x() + x * placed.width() / w) / area.width();
        const qreal t = (placed.y() + y * placed.height() / h) / area.height();
        v[i].set(float(x), float(y), float(sub.x() + u * sub.width()), float(sub.y() + t * sub.height()));
    };
    put(0, w / 2, h / 2);
    const QPointF centres[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
    int i = 1;
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= segments; ++s) {
            const qreal angle = (c - 1 + (segments > 0 ? qreal(s) / segments : 0)) * M_PI / 2; // from -90 degrees on
            put(i++, centres[c].x() + r * std::cos(angle), centres[c].y() + r * std::sin(angle));
        }
    }
    quint16 *index = g.indexDataAsUShort();
    for (int k = 0; k < perimeter; ++k) {
        index[3 * k] = 0;
        index[3 * k + 1] = quint16(1 + k);
        index[3 * k + 2] = quint16(1 + (k + 1) % perimeter);
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace pelvo
