#pragma once

#include "theme/apppalette.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QQuickItem>
#include <QWaitCondition>
#include <QSize>

namespace pelvo {

struct AmbientKey
{
    QSize size;
    QRgb background = 0;
    QList<QRgb> blobs;
    bool dark = false;
    bool operator==(const AmbientKey &) const = default;
};

[[nodiscard]] AmbientKey ambientKeyFor(QSizeF area, const AppPalette &palette);
// The half-resolution backdrop: the background and three soft blobs.
[[nodiscard]] QImage renderAmbientImage(const AmbientKey &key);
// Shorter side of the full-size area clamped to 320..1400, in image pixels.
[[nodiscard]] qreal ambientBase(QSize imageSize);

// Least-recently-used images by key, at most four; the images are shared (implicitly), so a view
// keeps its own handle after eviction. Used from the GUI and the render thread.
class BackgroundImageCache
{
public:
    static constexpr int kCapacity = 4;
    static BackgroundImageCache &shared();
    ~BackgroundImageCache();

    // The image for the key: cached, or waited for when prepare() is painting it, or painted now.
    [[nodiscard]] QImage lookup(const AmbientKey &key);
    // Starts painting the image on a worker thread unless it is cached or under way, so that the
    // lookup of the frame that draws it finds it ready.
    void prepare(const AmbientKey &key);
    int size() const;
    int renders() const;
    bool contains(const AmbientKey &key) const;
    void clear();

private:
    // These three run with the mutex held.
    [[nodiscard]] qsizetype indexOf(const AmbientKey &key) const;
    void startPainting(const AmbientKey &key);
    // Keeps the painted image as the most recent and wakes whoever waits for it.
    void finishPainting(const AmbientKey &key, const QImage &image);

    mutable QMutex m_mutex;
    QWaitCondition m_painted;
    QList<std::pair<AmbientKey, QImage>> m_entries; // most recent last
    QList<AmbientKey> m_painting;
    int m_renders = 0;
};

// The page backdrop behind every page. The half-size image is drawn as a texture the scene graph
// scales, so no full-size image is painted and uploaded while the first frames wait.
class AmbientBackground : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit AmbientBackground(QQuickItem *parent = nullptr);

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void prepareImage();

    AmbientKey m_key;
    QImage m_image;
};

} // namespace pelvo
