#include "glass/ambientglass.h"

#include "theme/theme.h"

#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <array>
#include <cmath>
#include <cstring>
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

// What both kinds of piece hold: the shared texture they sample.
class PieceNode : public QSGGeometryNode
{
public:
    explicit PieceNode(bool panel) : drawsPanel(panel) {}
    const bool drawsPanel;
    std::shared_ptr<QSGTexture> texture;
    qint64 imageKey = 0;
};

class AmbientGlassNode : public PieceNode
{
public:
    AmbientGlassNode()
        : PieceNode(false)
        , geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0, 0, QSGGeometry::UnsignedShortType)
    {
        geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&geometry);
        setMaterial(&material);
    }
    QSGGeometry geometry;
    QSGTextureMaterial material;
    QSGOpaqueTextureMaterial opaque;
};

// The panel's look, all that its shader reads besides the texture. Colours are premultiplied
// except the border's, which is mixed first and premultiplied after, as the border ring does.
struct PanelLook {
    std::array<float, 4> fillTop{}, fillBottom{}, borderTop{}, borderBottom{};
    float width = 0, height = 0, radius = 0, sheenEnd = 1;
    bool operator==(const PanelLook &) const = default;
};

std::array<float, 4> premultiplied(const QColor &c)
{
    const float a = float(c.alphaF());
    return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
}

std::array<float, 4> straight(const QColor &c)
{
    return {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}

class PanelPieceMaterial : public QSGMaterial
{
public:
    explicit PanelPieceMaterial(bool blending) { setFlag(Blending, blending); }
    QSGMaterialType *type() const override
    {
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    // Equal looks over the same texture draw in one batch.
    int compare(const QSGMaterial *other) const override
    {
        const auto *o = static_cast<const PanelPieceMaterial *>(other);
        if (texture != o->texture)
            return texture < o->texture ? -1 : 1;
        return look == o->look ? 0 : std::memcmp(&look, &o->look, sizeof(PanelLook)) < 0 ? -1 : 1;
    }
    QSGTexture *texture = nullptr;
    PanelLook look;
};

class PanelPieceShader : public QSGMaterialShader
{
public:
    PanelPieceShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/pelvo/shaders/glasspiece.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/pelvo/shaders/glasspiece.frag.qsb"));
    }

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override
    {
        // The buffer as the shaders declare it (std140): a matrix, four colours, size, radius,
        // sheen end, opacity.
        QByteArray *buf = state.uniformData();
        bool changed = false;
        if (state.isMatrixDirty()) {
            const QMatrix4x4 m = state.combinedMatrix();
            std::memcpy(buf->data(), m.constData(), 64);
            changed = true;
        }
        const auto *now = static_cast<PanelPieceMaterial *>(newMaterial);
        const auto *before = static_cast<PanelPieceMaterial *>(oldMaterial);
        if (!before || !(before->look == now->look)) {
            const PanelLook &l = now->look;
            std::memcpy(buf->data() + 64, l.fillTop.data(), 16);
            std::memcpy(buf->data() + 80, l.fillBottom.data(), 16);
            std::memcpy(buf->data() + 96, l.borderTop.data(), 16);
            std::memcpy(buf->data() + 112, l.borderBottom.data(), 16);
            const float rest[4] = {l.width, l.height, l.radius, l.sheenEnd};
            std::memcpy(buf->data() + 128, rest, 16);
            changed = true;
        }
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(buf->data() + 144, &opacity, 4);
            changed = true;
        }
        return changed;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        if (binding != 1)
            return;
        QSGTexture *t = static_cast<PanelPieceMaterial *>(newMaterial)->texture;
        if (t)
            t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }
};

QSGMaterialShader *PanelPieceMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new PanelPieceShader;
}

// A vertex of the panel piece: where it is drawn, where it samples the backdrop, and where it lies
// in the panel (which a merged batch leaves alone).
struct PanelVertex {
    float x, y, u, v, px, py;
};

const QSGGeometry::AttributeSet &panelAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 2, QSGGeometry::FloatType, QSGGeometry::TexCoord1Attribute),
    };
    static const QSGGeometry::AttributeSet set = {3, int(sizeof(PanelVertex)), attributes};
    return set;
}

class PanelPieceNode : public PieceNode
{
public:
    PanelPieceNode()
        : PieceNode(true)
        , geometry(panelAttributes(), 4, 6, QSGGeometry::UnsignedShortType)
        , material(true)
        , opaque(false)
    {
        geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        const quint16 quad[] = {0, 1, 2, 2, 1, 3};
        std::memcpy(geometry.indexDataAsUShort(), quad, sizeof(quad));
        setGeometry(&geometry);
        setMaterial(&material);
    }
    QSGGeometry geometry;
    PanelPieceMaterial material;
    PanelPieceMaterial opaque;
};

} // namespace

QImage blurAmbientImage(const QImage &image, int radius)
{
    // An opaque image stays one, for the opaque pass.
    QImage a = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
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
    auto *piece = static_cast<PieceNode *>(oldNode);
    const QSizeF area = m_backdrop ? m_backdrop->size() : QSizeF();
    const bool drawable = window() && width() > 0 && height() > 0 && std::isfinite(area.width())
                          && std::isfinite(area.height()) && area.width() > 0 && area.height() > 0;
    if (!drawable || (piece && piece->drawsPanel != m_drawsPanel)) {
        delete piece;
        piece = nullptr;
        if (!drawable)
            return nullptr;
    }
    const AmbientKey key = ambientKeyFor(area, Theme::instance()->targetPalette());
    const QImage image = BlurredAmbientCache::shared().lookup(key, int(std::lround(m_blurRadius)));
    // An opaque background lets the renderer draw the piece in its opaque pass, which hides what
    // lies under it instead of blending over it.
    const bool opaque = qAlpha(key.background) == 255;
    auto useTexture = [&](PieceNode *node, auto setTexture) {
        if (node->imageKey == image.cacheKey() && node->texture)
            return;
        auto texture = sharedTextures().get(window(), image);
        setTexture(texture.get());
        node->texture = std::move(texture); // the old one goes after the materials let go of it
        node->imageKey = image.cacheKey();
        node->markDirty(QSGNode::DirtyMaterial);
    };
    const qreal w = width(), h = height();
    const qreal r = std::clamp(m_radius, 0.0, std::min(w, h) / 2);
    const QRectF placed = placement();

    if (m_drawsPanel) {
        auto *node = piece ? static_cast<PanelPieceNode *>(piece) : new PanelPieceNode;
        node->setOpaqueMaterial(opaque ? &node->opaque : nullptr);
        useTexture(node, [node](QSGTexture *t) { node->material.texture = node->opaque.texture = t; });
        const PanelLook look{premultiplied(m_fillTop), premultiplied(m_fillBottom), straight(m_borderTop),
                             straight(m_borderBottom), float(w), float(h), float(r), float(m_sheenEnd)};
        if (!(node->material.look == look)) {
            node->material.look = node->opaque.look = look;
            node->markDirty(QSGNode::DirtyMaterial);
        }
        // A pixel beyond the panel on each side, where the smooth edge of a panel off the pixel
        // grid (scaled when hovered or pressed) still reaches.
        const QRectF sub = node->texture->normalizedTextureSubRect();
        auto *v = static_cast<PanelVertex *>(node->geometry.vertexData());
        int i = 0;
        for (const qreal y : {-1.0, h + 1}) {
            for (const qreal x : {-1.0, w + 1}) {
                const qreal u = (placed.x() + x * placed.width() / w) / area.width();
                const qreal t = (placed.y() + y * placed.height() / h) / area.height();
                v[i++] = {float(x), float(y), float(sub.x() + u * sub.width()), float(sub.y() + t * sub.height()),
                          float(x), float(y)};
            }
        }
        node->markDirty(QSGNode::DirtyGeometry);
        return node;
    }

    auto *node = piece ? static_cast<AmbientGlassNode *>(piece) : new AmbientGlassNode;
    node->setOpaqueMaterial(opaque ? &node->opaque : nullptr);
    useTexture(node, [node](QSGTexture *t) {
        node->material.setTexture(t);
        node->opaque.setTexture(t);
    });

    // A rounded rectangle as a fan of triangles around its centre. The edge is not smoothed: the
    // panel's fill and border above it are, and the blurred background differs little from the
    // background at the edge.
    const int segments = r > 0 ? std::clamp(int(std::ceil(r / 3)), 2, 12) : 0;
    const int perimeter = 4 * (segments + 1);
    QSGGeometry &g = node->geometry;
    g.allocate(perimeter + 1, perimeter * 3);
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
