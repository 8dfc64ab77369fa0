#include "glass/ambientbackground.h"

#include "theme/theme.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QRadialGradient>
#include <cmath>

namespace pelvo {

AmbientKey ambientKeyFor(QSizeF area, const AppPalette &palette)
{
    AmbientKey key;
    key.size = QSize(int(std::ceil(area.width() * 0.5)), int(std::ceil(area.height() * 0.5)));
    key.background = palette.background.rgba();
    for (const QColor &c : palette.blobColors)
        key.blobs.append(c.rgba());
    key.dark = palette.dark;
    return key;
}

qreal ambientBase(QSize imageSize)
{
    const qreal shorter = std::min(imageSize.width(), imageSize.height());
    return std::clamp(shorter / 0.5, 320.0, 1400.0) * 0.5;
}

QImage renderAmbientImage(const AmbientKey &key)
{
    // An opaque background makes an image without alpha: its texture is then drawn in the
    // renderer's opaque pass, and the backgrounds behind it are not blended at all.
    QImage image(key.size, qAlpha(key.background) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(key.background));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    struct Blob { qreal fx, fy, k; };
    static constexpr Blob blobs[] = {{0.08, 0.02, 0.95}, {0.98, 0.30, 0.85}, {0.30, 1.02, 1.05}};
    const qreal base = ambientBase(key.size);
    const qreal W = key.size.width();
    const qreal H = key.size.height();
    for (int i = 0; i < std::min<int>(3, key.blobs.size()); ++i) {
        const QPointF centre(blobs[i].fx * W, blobs[i].fy * H);
        const qreal r = base * blobs[i].k;
        QColor inner = QColor::fromRgba(key.blobs.at(i));
        inner.setAlphaF(key.dark ? 0.55f : 0.75f);
        QColor outer = inner;
        outer.setAlphaF(0);
        QRadialGradient g(centre, r);
        g.setColorAt(0, inner);
        g.setColorAt(1, outer);
        p.setBrush(g);
        p.drawEllipse(centre, r, r);
    }
    return image;
}

BackgroundImageCache &BackgroundImageCache::shared()
{
    static BackgroundImageCache cache;
    return cache;
}

bool BackgroundImageCache::contains(const AmbientKey &key) const
{
    for (const auto &e : m_entries)
        if (e.first == key)
            return true;
    return false;
}

QImage BackgroundImageCache::lookup(const AmbientKey &key)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == key) {
            auto entry = m_entries.takeAt(i);
            m_entries.append(entry);
            return entry.second;
        }
    }
    ++m_renders;
    m_entries.append({key, renderAmbientImage(key)});
    while (m_entries.size() > kCapacity)
        m_entries.removeFirst();
    return m_entries.constLast().second;
}

AmbientBackground::AmbientBackground(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(Theme::instance(), &Theme::paletteChanged, this, [this] {
        if (!(ambientKeyFor(size(), Theme::instance()->targetPalette()) == m_key))
            update();
    });
}

void AmbientBackground::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *AmbientBackground::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const AppPalette &palette = Theme::instance()->targetPalette();
    const QSizeF area = size();
    const bool drawable = std::isfinite(area.width()) && std::isfinite(area.height()) && area.width() > 0
                          && area.height() > 0;
    if (!drawable || !window()) {
        delete oldNode;
        m_key = AmbientKey();
        m_image = QImage();
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    const AmbientKey key = ambientKeyFor(area, palette);
    if (!(key == m_key) || m_image.isNull() || !node->texture()) {
        m_image = QImage(); // release the old handle first
        m_image = BackgroundImageCache::shared().lookup(key);
        m_key = key;
        node->setTexture(window()->createTextureFromImage(m_image));
    }
    node->setRect(boundingRect());
    node->setSourceRect(QRectF(QPointF(0, 0), m_image.size()));
    return node;
}

} // namespace pelvo
