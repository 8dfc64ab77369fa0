/*
 * Draws custom shapes in two ways. The glass border and the gradient rectangle build triangle
 * meshes for the scene graph: roundedContours supplies rings of equal length, setVertex colours
 * them and stitchRings joins neighbouring rings, while alpha falling to 0 at the rim smooths the
 * edge. The brand mark, heat map and bar chart go through QPainter, with cell and bar positions
 * computed by free functions. Property setters store a value and request an update; the drawing is
 * then rebuilt from the stored members.
 */
#include "painters/painters.h"

#include "theme/apppalette.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <QTextLayout>

namespace pelvo {

QPainterPath roundedPath(const QRectF &r, qreal tl, qreal tr, qreal br, qreal bl)
{
    // Radii larger than the box are scaled down together, as the toolkit's rounded rectangles do.
    tl = std::max<qreal>(tl, 0);
    tr = std::max<qreal>(tr, 0);
    br = std::max<qreal>(br, 0);
    bl = std::max<qreal>(bl, 0);
    qreal scale = 1;
    // The two radii on a side must fit its length, and the tightest side sets one scale for all
    // four corners. In a box of 100 by 40 with radii of 30, the height gives 40 / 60, so each
    // radius becomes 20.
    auto fit = [&scale](qreal sum, qreal side) {
        if (sum > side && sum > 0)
            scale = std::min(scale, side / sum);
    };
    fit(tl + tr, r.width());
    fit(bl + br, r.width());
    fit(tl + bl, r.height());
    fit(tr + br, r.height());
    tl *= scale;
    tr *= scale;
    br *= scale;
    bl *= scale;
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    // arcTo takes the box of the full circle, hence twice the radius, and counts angles
    // counterclockwise, so the sweep of -90 keeps the outline clockwise. With a radius of 0 the
    // line before it already ends in the corner.
    p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

QList<QList<QPointF>> roundedContours(QSizeF size, qreal tl, qreal tr, qreal br, qreal bl, const QList<qreal> &insets)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // The same clamping as roundedPath: radii too large for the box shrink together.
    qreal radii[4] = {std::max<qreal>(tl, 0), std::max<qreal>(tr, 0), std::max<qreal>(br, 0), std::max<qreal>(bl, 0)};
    qreal scale = 1;
    auto fit = [&scale](qreal sum, qreal side) {
        if (sum > side && sum > 0)
            scale = std::min(scale, side / sum);
    };
    fit(radii[0] + radii[1], w);
    fit(radii[3] + radii[2], w);
    fit(radii[0] + radii[3], h);
    fit(radii[1] + radii[2], h);
    for (qreal &r : radii)
        r *= scale;
    // Corner centres at inset 0 and the angle each corner's arc starts at, clockwise from top-left.
    const QPointF corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const QPointF inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const qreal startDeg[4] = {180, 270, 0, 90};
    // One step per 3 units of the largest radius, 12 at most, shared by all corners and insets so
    // that rings match point for point. A largest radius of 16 gives 6 steps and 4 * 7 = 28 points
    // per ring.
    int steps = 1;
    for (qreal r : radii)
        steps = std::max(steps, std::min(12, int(std::ceil(r / 3))));
    QList<QList<QPointF>> out;
    for (const qreal d : insets) {
        QList<QPointF> ring;
        ring.reserve(4 * (steps + 1));
        for (int c = 0; c < 4; ++c) {
            const qreal r = std::max<qreal>(radii[c] - d, 0);
            // Up to the radius, an inset shrinks the arc around a fixed centre: radius 10 at inset
            // 1.5 leaves 8.5. Past it the arc collapses into one point, inset by d on both axes.
            // That point is still appended steps + 1 times, which keeps the ring's length.
            const qreal offset = std::max(radii[c], d);
            const QPointF centre(corners[c].x() + inward[c].x() * offset, corners[c].y() + inward[c].y() * offset);
            for (int i = 0; i <= steps; ++i) {
                // With y pointing down, a growing angle moves clockwise on screen: 180 is the left
                // side and 270 the top.
                const qreal a = qDegreesToRadians(startDeg[c] + 90.0 * i / steps);
                ring.append(QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a)));
            }
        }
        out.append(ring);
    }
    return out;
}

namespace {

// A geometry node of coloured triangles, reused when it exists.
QSGGeometryNode *colouredNode(QSGNode *oldNode, int vertices, int indices)
{
    // The cast relies on updatePaintNode returning nothing but nodes made here.
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        // Indices of 16 bits are enough: 12 steps make 52 points per ring, so the four rings of
        // the border reach 208 vertices.
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), vertices, indices,
                                         QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // With both ownership flags set, deleting the node also frees its geometry and material.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    // Reallocating discards the contents, so callers write every vertex and index again on each
    // update.
    if (geometry->vertexCount() != vertices || geometry->indexCount() != indices)
        geometry->allocate(vertices, indices);
    return node;
}

// The colour between `from` and `to` at `t`, its alpha scaled by `fade`; the material takes
// premultiplied colours.
void setVertex(QSGGeometry::ColoredPoint2D *v, QPointF p, const QColor &from, const QColor &to, qreal t, float fade)
{
    // Alpha comes first because each colour channel is multiplied by it. The 0.5 added below
    // rounds instead of truncating: white at alpha 128 becomes 128 in all four channels.
    const float a = float(from.alphaF() + (to.alphaF() - from.alphaF()) * t) * fade;
    const float r = float(from.redF() + (to.redF() - from.redF()) * t);
    const float g = float(from.greenF() + (to.greenF() - from.greenF()) * t);
    const float b = float(from.blueF() + (to.blueF() - from.blueF()) * t);
    v->set(float(p.x()), float(p.y()), uchar(r * a * 255 + 0.5f), uchar(g * a * 255 + 0.5f), uchar(b * a * 255 + 0.5f),
           uchar(a * 255 + 0.5f));
}

// Two triangles per point joining each ring to the next; every ring holds `perRing` points.
quint16 *stitchRings(quint16 *index, int rings, int perRing)
{
    // Writes 6 indices per point for each pair of neighbouring rings, which the buffer must have
    // room for, and returns the position after the last one so a caller can append more.
    for (int k = 0; k + 1 < rings; ++k) {
        const int outer = k * perRing;
        const int inner = (k + 1) * perRing;
        for (int i = 0; i < perRing; ++i) {
            // The last point connects back to the first, closing the ring.
            const int j = (i + 1) % perRing;
            *index++ = quint16(outer + i);
            *index++ = quint16(inner + i);
            *index++ = quint16(outer + j);
            *index++ = quint16(inner + i);
            *index++ = quint16(inner + j);
            *index++ = quint16(outer + j);
        }
    }
    return index;
}

} // namespace

GeometryShapeItem::GeometryShapeItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode.
    setFlag(ItemHasContents);
}

void GeometryShapeItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are in the item's own coordinates, so a mere move needs no new geometry.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *GlassBorderItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const qreal w = width();
    const qreal h = height();
    // Returning null drops the drawing, but the old node has to be deleted here.
    if (w < 2 || h < 2) {
        delete oldNode;
        return nullptr;
    }
    // A one-pixel line with a half-pixel fade on each side, so curves stay smooth.
    static const QList<qreal> insets = {0.0, 0.5, 1.0, 1.5};
    // One alpha per inset: it climbs to 1 over the first half unit, holds for the next half and is
    // back at 0 by 1.5, which adds up to the coverage of a line one unit wide.
    static constexpr float alphaAt[] = {0.0f, 1.0f, 1.0f, 0.0f};
    const QList<QList<QPointF>> rings = roundedContours(QSizeF(w, h), m_tl, m_tr, m_br, m_bl, insets);
    const int perRing = int(rings.constFirst().size());
    const int vertices = perRing * int(rings.size());
    const int indices = perRing * 6 * (int(rings.size()) - 1);

    QSGGeometryNode *node = colouredNode(oldNode, vertices, indices);
    QSGGeometry *geometry = node->geometry();
    QSGGeometry::ColoredPoint2D *v = geometry->vertexDataAsColoredPoint2D();
    // The colour depends on height alone: at a quarter of the way down it is three parts top
    // colour and one part bottom colour.
    for (int k = 0; k < rings.size(); ++k)
        for (const QPointF &p : rings.at(k))
            setVertex(v++, p, m_top, m_bottom, std::clamp(p.y() / h, 0.0, 1.0), alphaAt[k]);
    stitchRings(geometry->indexDataAsUShort(), int(rings.size()), perRing);
    // Tells the renderer that the vertex data of a reused node has changed.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

QSGNode *RoundedGradientItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const qreal w = width();
    const qreal h = height();
    if (w < 2 || h < 2) {
        delete oldNode;
        return nullptr;
    }
    // A one-pixel fade at the edge, then a fan over the inside from the centre. The colour is a
    // linear function of the position, so the triangles give the gradient exactly.
    static const QList<qreal> insets = {0.0, 1.0};
    static constexpr float alphaAt[] = {0.0f, 1.0f};
    const QList<QList<QPointF>> rings = roundedContours(QSizeF(w, h), m_radius, m_radius, m_radius, m_radius, insets);
    const int perRing = int(rings.constFirst().size());
    const int centre = perRing * int(rings.size());
    // Two rings plus the centre, then 6 indices per point for the rim and 3 for the fan. At 28
    // points per ring that is 57 vertices and 168 + 84 = 252 indices.
    QSGGeometryNode *node = colouredNode(oldNode, centre + 1, perRing * 6 * (int(rings.size()) - 1) + perRing * 3);
    QSGGeometry *geometry = node->geometry();

    // Projects a point onto the diagonal, giving 0 at the top-left and 1 at the bottom-right. In a
    // box of 200 by 100, the top-right corner gives 40000 / 50000 = 0.8.
    const qreal span = w * w + h * h;
    auto along = [w, h, span](QPointF p) { return std::clamp((p.x() * w + p.y() * h) / span, 0.0, 1.0); };
    QSGGeometry::ColoredPoint2D *v = geometry->vertexDataAsColoredPoint2D();
    for (int k = 0; k < rings.size(); ++k)
        for (const QPointF &p : rings.at(k))
            setVertex(v++, p, m_start, m_end, along(p), alphaAt[k]);
    setVertex(v, QPointF(w / 2, h / 2), m_start, m_end, 0.5, 1.0f);

    quint16 *index = stitchRings(geometry->indexDataAsUShort(), int(rings.size()), perRing);
    // The inner ring was written last, just before the centre vertex, so the fan starts at its
    // first point.
    const int inner = centre - perRing;
    for (int i = 0; i < perRing; ++i) {
        *index++ = quint16(centre);
        *index++ = quint16(inner + i);
        *index++ = quint16(inner + (i + 1) % perRing);
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

BrandMarkItem::BrandMarkItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BrandMarkItem::paint(QPainter *painter)
{
    // The mark is square and sits at the top-left: an item of 64 by 48 gets a tile of 48.
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // Everything below is in units of a 1024 grid, pen widths included: the stroke of 116 comes
    // out 7.25 wide on a side of 64.
    painter->scale(side / 1024.0, side / 1024.0);
    QLinearGradient g(QPointF(512, 0), QPointF(512, 1024));
    g.setColorAt(0, QColor::fromRgb(0xE0, 0x7F, 0x45));
    g.setColorAt(1, QColor::fromRgb(0xB9, 0x53, 0x1F));
    painter->setPen(Qt::NoPen);
    painter->setBrush(g);
    painter->drawRoundedRect(QRectF(0, 0, 1024, 1024), 230, 230);
    // A "P" of a stem and an open bowl, with a dot: the plate and the call bell.
    painter->translate(-9, 0);
    QPen pen(Qt::white, 116, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(QPointF(360, 300), QPointF(360, 760));
    QPainterPath bowl;
    bowl.moveTo(360, 300);
    bowl.lineTo(560, 300);
    bowl.cubicTo(QPointF(720, 300), QPointF(720, 560), QPointF(560, 560));
    painter->drawPath(bowl);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawEllipse(QPointF(680, 740), 70, 70);
}

QColor heatCellColour(std::optional<qint64> count, qint64 max, const QColor &base, const QColor &high)
{
    if (!count)
        return withAlphaF(base, 0.35);
    // A maximum of 0 would divide by zero, so it counts as ratio 0.
    const double ratio = max > 0 ? double(*count) / double(max) : 0.0;
    // A recorded 0 still gets a weight of 0.2, which sets it apart from a pair without a record;
    // half the maximum gets 0.6.
    return lerpColor(base, high, 0.2 + 0.8 * ratio);
}

qreal heatCellX(int column, int columns, qreal width, bool rtl)
{
    // The first 36 units belong to the row labels and the columns share the rest.
    const qreal cell = columns > 0 ? (width - 36) / columns : 0;
    const qreal lead = 36 + column * cell;
    // Mirroring moves the label strip to the right. With width 236 and 10 columns a cell is 20
    // wide, and column 0 starts at 36, or at 236 - 36 - 20 = 180 when mirrored.
    return rtl ? width - lead - cell : lead;
}

HeatMapItem::HeatMapItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HeatMapItem::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The scale follows the largest count in the whole map, even if its row or column is not
    // shown.
    qint64 max = 0;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        max = std::max(max, it.value().toLongLong());
    const qreal w = width();
    const int columns = int(m_columns.size());
    const qreal cell = columns > 0 ? (w - 36) / columns : 0;
    const QFontMetricsF metrics(m_font);
    painter->setFont(m_font);
    for (int j = 0; j < m_rows.size(); ++j) {
        // A row without a label gets an empty string, so the label list may be shorter than the
        // rows.
        const QString label = m_labels.value(j);
        // Stopping at 32 leaves 4 units between the label and the first cell.
        const QString shown = metrics.elidedText(label, Qt::ElideRight, 32);
        const qreal labelWidth = std::min<qreal>(metrics.horizontalAdvance(shown), 32);
        const qreal labelX = m_rtl ? w - labelWidth : 0;
        const qreal labelY = (24 - metrics.height()) / 2 + j * 24;
        painter->setPen(m_labelColour);
        painter->drawText(QRectF(labelX, labelY, labelWidth, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter->setPen(Qt::NoPen);
        const QString rowKey = m_rows.at(j).toString();
        for (int l = 0; l < columns; ++l) {
            const QString key = rowKey + u':' + m_columns.at(l).toString();
            // Stays empty when the key is absent, which heatCellColour treats differently from a
            // count of 0.
            std::optional<qint64> count;
            if (m_counts.contains(key))
                count = m_counts.value(key).toLongLong();
            // One unit is taken off each side, leaving gaps of 2 between cells: row 1 fills y from
            // 25 to 47.
            const QRectF rect(heatCellX(l, columns, w, m_rtl) + 1, j * 24 + 1, cell - 2, 22);
            painter->setBrush(heatCellColour(count, max, m_base, m_high));
            painter->drawRoundedRect(rect, 4, 4);
            // The outer half of the 2 unit outline just fills the cell's margin, so neighbours
            // drawn later do not cover it. The pen is switched off again or they would be outlined
            // too.
            if (key == m_selected) {
                painter->setBrush(Qt::NoBrush);
                painter->setPen(QPen(m_outline, 2));
                painter->drawRoundedRect(rect, 4, 4);
                painter->setPen(Qt::NoPen);
            }
        }
    }
}

QList<BarGeometry> barChartGeometry(const QList<qint64> &values, QSizeF size, bool rtl)
{
    QList<BarGeometry> bars;
    qint64 largest = 0;
    for (qint64 v : values)
        largest = std::max(largest, v);
    // Without a positive value there is nothing to scale by; the empty result makes paint skip the
    // lines as well.
    if (values.isEmpty() || largest <= 0)
        return bars;
    const qreal W = size.width();
    const qreal H = size.height();
    const qreal slot = W / values.size();
    // Seven values over a width of 210 give slots of 30, a gap of 6, bars of 24 and a radius of 4.
    // With 365 values over 300 a slot is about 0.82, so the minimum width of 1 makes neighbouring
    // bars overlap slightly.
    const qreal gap = std::min(0.3 * slot, 6.0);
    const qreal barWidth = std::max(slot - gap, 1.0);
    const qreal radius = std::min(barWidth / 2, 4.0);
    for (int j = 0; j < values.size(); ++j) {
        const qint64 v = values.at(j);
        // Skipped values make the list shorter than the input, which is why each bar carries its
        // original index.
        if (v <= 0)
            continue;
        // At least 2 units high, so a tiny amount beside a large one remains visible.
        const qreal h = std::max(double(v) * H / double(largest), 2.0);
        const qreal left = (rtl ? W - (j + 1) * slot : j * slot) + gap / 2;
        bars.append(BarGeometry{j, QRectF(left, H - h, barWidth, h), radius});
    }
    return bars;
}

BarChartItem::BarChartItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BarChartItem::paint(QPainter *painter)
{
    QList<qint64> values;
    values.reserve(m_values.size());
    // The conversion cuts off fractions, so 0.9 counts as 0 and gets no bar.
    for (qreal v : m_values)
        values.append(qint64(v));
    const QList<BarGeometry> bars = barChartGeometry(values, size(), m_rtl);
    if (bars.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal W = width();
    const qreal H = height();
    painter->setPen(QPen(m_line, 1));
    // Half a unit up keeps the whole line width inside the item.
    painter->drawLine(QPointF(0, H - 0.5), QPointF(W, H - 0.5));
    painter->drawLine(QPointF(0, H / 2), QPointF(W, H / 2));
    painter->setPen(Qt::NoPen);
    // A selection replaces the default. If the chosen index has no bar, nothing is highlighted.
    const int highlighted = m_selected >= 0 ? m_selected : m_default;
    // The plain bars are drawn opaque into a layer that is then laid down at the bars' alpha:
    // the raster engine fills translucent antialiased shapes about fifty times slower than
    // opaque ones, which for a year of days was the whole cost of a repaint.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Sized in device pixels so it stays sharp: 300 by 100 at a ratio of 2 makes an image of 600
    // by 200. Setting the ratio on it lets the bars be drawn in the item's own units.
    QImage layer((QSizeF(W, H) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    QColor opaque = m_bar;
    opaque.setAlpha(255);
    {
        // The inner block ends this painter before the layer is drawn onto the item.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setPen(Qt::NoPen);
        for (const BarGeometry &bar : bars)
            if (bar.index != highlighted)
                lp.fillPath(roundedPath(bar.rect, bar.radius, bar.radius, 0, 0), opaque);
    }
    painter->save();
    // Multiplies the opacity already in force. As the alpha applies to the finished layer,
    // overlapping bars do not add up to a darker strip, and restoring afterwards leaves the
    // highlighted bar with its own alpha.
    painter->setOpacity(painter->opacity() * m_bar.alphaF());
    painter->drawImage(QPointF(0, 0), layer);
    painter->restore();
    for (const BarGeometry &bar : bars)
        if (bar.index == highlighted)
            painter->fillPath(roundedPath(bar.rect, bar.radius, bar.radius, 0, 0), m_highlight);
}

} // namespace pelvo
