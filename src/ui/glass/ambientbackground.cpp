/*
 * Draws a page backdrop of a background colour and up to three radial blobs at half size, and lets
 * the scene graph stretch it. An item turns its size and the theme's target palette into a key,
 * and that key identifies the image everywhere. Resizes and palette changes call prepare() to
 * paint on a pool thread; updatePaintNode() later fetches the result with lookup(), which waits or
 * paints if needed. Entries, keys under way and the render count share one mutex, which is not
 * held while painting.
 */
#include "glass/ambientbackground.h"

#include "theme/theme.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QRadialGradient>
#include <QThreadPool>
#include <cmath>

namespace pelvo {

AmbientKey ambientKeyFor(QSizeF area, const AppPalette &palette)
{
    AmbientKey key;
    // Rounding up keeps a positive area at one pixel or more, and nearby sizes share a key: widths
    // 99.5 and 100 both give 50.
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
    // Halving is undone for the clamp and applied again: a 960x540 image gives 1080, so 540; one
    // with a shorter side of 100 is raised from 200 to 320, so 160.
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
    // A palette with fewer than three blob colours draws fewer blobs; further colours are ignored
    // here, though they still count in the key.
    for (int i = 0; i < std::min<int>(3, key.blobs.size()); ++i) {
        const QPointF centre(blobs[i].fx * W, blobs[i].fy * H);
        const qreal r = base * blobs[i].k;
        QColor inner = QColor::fromRgba(key.blobs.at(i));
        // Replaces whatever alpha the palette colour had.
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

BackgroundImageCache::~BackgroundImageCache()
{
    // A painting still under way writes into this cache when it ends.
    QMutexLocker lock(&m_mutex);
    // Queued tasks hold a bare pointer to this cache, so it must outlive them; the wait releases
    // the mutex so they can finish.
    while (!m_painting.isEmpty())
        m_painted.wait(&m_mutex);
}

qsizetype BackgroundImageCache::indexOf(const AmbientKey &key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).first == key)
            return i;
    return -1;
}

bool BackgroundImageCache::contains(const AmbientKey &key) const
{
    QMutexLocker lock(&m_mutex);
    return indexOf(key) >= 0;
}

int BackgroundImageCache::size() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

int BackgroundImageCache::renders() const
{
    QMutexLocker lock(&m_mutex);
    return m_renders;
}

void BackgroundImageCache::clear()
{
    QMutexLocker lock(&m_mutex);
    // Leaves the paintings under way alone; each still adds its image when it ends.
    m_entries.clear();
}

void BackgroundImageCache::startPainting(const AmbientKey &key)
{
    m_painting.append(key);
    ++m_renders;
}

void BackgroundImageCache::finishPainting(const AmbientKey &key, const QImage &image)
{
    if (const qsizetype i = indexOf(key); i >= 0)
        m_entries.removeAt(i);
    m_entries.append({key, image});
    while (m_entries.size() > kCapacity)
        m_entries.removeFirst();
    // Dropped under the same lock that added the image, so a waiter never sees the key neither
    // painting nor stored. One condition serves all keys, hence waking everyone.
    m_painting.removeOne(key);
    m_painted.wakeAll();
}

QImage BackgroundImageCache::lookup(const AmbientKey &key)
{
    QMutexLocker lock(&m_mutex);
    // Checked again after each wake, which may be for another key. If the entry was cleared or
    // evicted before this thread got the lock back, the code below paints it again.
    while (m_painting.contains(key))
        m_painted.wait(&m_mutex);
    if (const qsizetype i = indexOf(key); i >= 0) {
        auto entry = m_entries.takeAt(i);
        m_entries.append(entry);
        return entry.second;
    }
    // Painted outside the lock, marked as under way, so that a prepare() meanwhile waits for it.
    startPainting(key);
    lock.unlock();
    const QImage image = renderAmbientImage(key);
    lock.relock();
    finishPainting(key, image);
    return image;
}

void BackgroundImageCache::prepare(const AmbientKey &key)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_painting.contains(key) || indexOf(key) >= 0)
            return;
        // Marked before the task is queued, so a lookup() waits even if no worker has picked it up
        // yet.
        startPainting(key);
    }
    QThreadPool::globalInstance()->start([this, key] {
        const QImage image = renderAmbientImage(key);
        QMutexLocker lock(&m_mutex);
        finishPainting(key, image);
    });
}

AmbientBackground::AmbientBackground(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(Theme::instance(), &Theme::paletteChanged, this, [this] {
        // A palette change that leaves the drawn colours as they were costs no repaint.
        if (!(ambientKeyFor(size(), Theme::instance()->targetPalette()) == m_key)) {
            prepareImage();
            update();
        }
    });
}

void AmbientBackground::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        prepareImage();
        update();
    }
}

void AmbientBackground::prepareImage()
{
    // Painted meanwhile on a worker: the frame that draws it would otherwise paint it while the
    // GUI thread waits for that frame's synchronization.
    const QSizeF area = size();
    // A non-finite size must not reach the conversion to int in ambientKeyFor().
    if (std::isfinite(area.width()) && std::isfinite(area.height()) && area.width() > 0 && area.height() > 0)
        BackgroundImageCache::shared().prepare(ambientKeyFor(area, Theme::instance()->targetPalette()));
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
    // A new node has no texture, so it needs an upload even when the key and image still match.
    if (!(key == m_key) || m_image.isNull() || !node->texture()) {
        m_image = QImage(); // release the old handle first
        m_image = BackgroundImageCache::shared().lookup(key);
        m_key = key;
        node->setTexture(window()->createTextureFromImage(m_image));
    }
    // Set on every update, because a small resize can change the item's rectangle but not the key.
    node->setRect(boundingRect());
    node->setSourceRect(QRectF(QPointF(0, 0), m_image.size()));
    return node;
}

} // namespace pelvo
