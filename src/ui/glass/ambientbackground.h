#pragma once

#include "theme/apppalette.h"

#include <QImage>
#include <QList>
#include <QQuickItem>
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
// keeps its own handle after eviction.
class BackgroundImageCache
{
public:
    static constexpr int kCapacity = 4;
    static BackgroundImageCache &shared();

    [[nodiscard]] QImage lookup(const AmbientKey &key);
    int size() const { return int(m_entries.size()); }
    int renders() const { return m_renders; }
    bool contains(const AmbientKey &key) const;
    void clear() { m_entries.clear(); }

private:
    QList<std::pair<AmbientKey, QImage>> m_entries; // most recent last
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
    AmbientKey m_key;
    QImage m_image;
};

} // namespace pelvo
