#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QVariantList>
#include <optional>

namespace pelvo {

// Geometry of the bar chart, kept apart from painting so it can be checked.
struct BarGeometry
{
    int index = 0;
    QRectF rect;
    qreal radius = 0;
};
[[nodiscard]] QList<BarGeometry> barChartGeometry(const QList<qint64> &values, QSizeF size, bool rightToLeft);
// The colour of a heat-map cell; no count means the pair has no record.
[[nodiscard]] QColor heatCellColour(std::optional<qint64> count, qint64 max, const QColor &base, const QColor &high);
// Top-left x of column `column` of `columns` in a heat map of width `width`.
[[nodiscard]] qreal heatCellX(int column, int columns, qreal width, bool rightToLeft);
// Rounded rectangle with four radii (top-left, top-right, bottom-right, bottom-left), clamped at 0.
[[nodiscard]] QPainterPath roundedPath(const QRectF &rect, qreal tl, qreal tr, qreal br, qreal bl);

// The contours of a hairline along a rounded rectangle: one closed ring of points per inset
// (0 is the box's edge), all with the same number of points so rings can be stitched together.
[[nodiscard]] QList<QList<QPointF>> roundedContours(QSizeF size, qreal tl, qreal tr, qreal br, qreal bl,
                                                    const QList<qreal> &insets);

// What the items drawn as coloured geometry share: one change signal for their properties, and a
// new drawing when a property or the size changes.
class GeometryShapeItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit GeometryShapeItem(QQuickItem *parent = nullptr);
signals:
    void changed();
protected:
    template <typename T>
    void assign(T &member, const T &value)
    {
        member = value;
        emit changed();
        update();
    }
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
};

// The gradient hairline border of a glass panel, drawn as geometry with soft edges (no image).
class GlassBorderItem : public pelvo::GeometryShapeItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GlassBorder)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal topLeftRadius MEMBER m_tl WRITE setTl NOTIFY changed)
    Q_PROPERTY(qreal topRightRadius MEMBER m_tr WRITE setTr NOTIFY changed)
    Q_PROPERTY(qreal bottomRightRadius MEMBER m_br WRITE setBr NOTIFY changed)
    Q_PROPERTY(qreal bottomLeftRadius MEMBER m_bl WRITE setBl NOTIFY changed)
    Q_PROPERTY(QColor topColor MEMBER m_top WRITE setTop NOTIFY changed)
    Q_PROPERTY(QColor bottomColor MEMBER m_bottom WRITE setBottom NOTIFY changed)
public:
    using GeometryShapeItem::GeometryShapeItem;
    qreal radius() const { return m_tl; }
    void setRadius(qreal r)
    {
        m_tl = m_tr = m_br = r;
        assign(m_bl, r);
    }
    void setTl(qreal v) { assign(m_tl, v); }
    void setTr(qreal v) { assign(m_tr, v); }
    void setBr(qreal v) { assign(m_br, v); }
    void setBl(qreal v) { assign(m_bl, v); }
    void setTop(const QColor &c) { assign(m_top, c); }
    void setBottom(const QColor &c) { assign(m_bottom, c); }
protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
private:
    qreal m_tl = 0, m_tr = 0, m_br = 0, m_bl = 0;
    QColor m_top, m_bottom;
};

// A rounded rectangle filled with a gradient from its top-left to its bottom-right corner, drawn
// as geometry with a soft edge: no offscreen copy and no effect pass per item, which a grid of
// cards scrolling under a software rasteriser feels.
class RoundedGradientItem : public pelvo::GeometryShapeItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RoundedGradient)
    Q_PROPERTY(qreal radius MEMBER m_radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor startColor MEMBER m_start WRITE setStart NOTIFY changed)
    Q_PROPERTY(QColor endColor MEMBER m_end WRITE setEnd NOTIFY changed)
public:
    using GeometryShapeItem::GeometryShapeItem;
    void setRadius(qreal r) { assign(m_radius, r); }
    void setStart(const QColor &c) { assign(m_start, c); }
    void setEnd(const QColor &c) { assign(m_end, c); }
protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
private:
    qreal m_radius = 0;
    QColor m_start, m_end;
};

// The brand mark: the app's glyph on its rounded gradient tile.
class BrandMarkItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BrandMarkPainter)
public:
    explicit BrandMarkItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};

// Busy times: rows of cells from a base to a high colour.
class HeatMapItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HeatMapPainter)
    Q_PROPERTY(QVariantList rowKeys MEMBER m_rows WRITE setRows NOTIFY changed)
    Q_PROPERTY(QVariantList columnKeys MEMBER m_columns WRITE setColumns NOTIFY changed)
    // Keys "row:column" to counts.
    Q_PROPERTY(QVariantMap counts MEMBER m_counts WRITE setCounts NOTIFY changed)
    Q_PROPERTY(QStringList rowLabels MEMBER m_labels WRITE setLabels NOTIFY changed)
    Q_PROPERTY(QFont labelFont MEMBER m_font WRITE setFont NOTIFY changed)
    Q_PROPERTY(QColor labelColor MEMBER m_labelColour WRITE setLabelColour NOTIFY changed)
    Q_PROPERTY(QColor baseColor MEMBER m_base WRITE setBase NOTIFY changed)
    Q_PROPERTY(QColor highColor MEMBER m_high WRITE setHigh NOTIFY changed)
    Q_PROPERTY(QColor outlineColor MEMBER m_outline WRITE setOutline NOTIFY changed)
    Q_PROPERTY(QString selectedCell MEMBER m_selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(bool rightToLeft MEMBER m_rtl WRITE setRtl NOTIFY changed)
public:
    explicit HeatMapItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
// An equal value repaints nothing: bindings hand the same value back on every notify.
#define PELVO_SETTER(name, type, member) void name(const type &v) { if (member == v) return; member = v; emit changed(); update(); }
    PELVO_SETTER(setRows, QVariantList, m_rows)
    PELVO_SETTER(setColumns, QVariantList, m_columns)
    PELVO_SETTER(setCounts, QVariantMap, m_counts)
    PELVO_SETTER(setLabels, QStringList, m_labels)
    PELVO_SETTER(setFont, QFont, m_font)
    PELVO_SETTER(setLabelColour, QColor, m_labelColour)
    PELVO_SETTER(setBase, QColor, m_base)
    PELVO_SETTER(setHigh, QColor, m_high)
    PELVO_SETTER(setOutline, QColor, m_outline)
    PELVO_SETTER(setSelected, QString, m_selected)
    PELVO_SETTER(setRtl, bool, m_rtl)
signals:
    void changed();
private:
    QVariantList m_rows, m_columns;
    QVariantMap m_counts;
    QStringList m_labels;
    QFont m_font;
    QColor m_labelColour, m_base, m_high, m_outline;
    QString m_selected;
    bool m_rtl = false;
};

// Daily revenue bars with a base and a middle line.
class BarChartItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BarChartPainter)
    // Whole amounts; doubles so that QML hands them in as they are.
    Q_PROPERTY(QList<qreal> values MEMBER m_values WRITE setValues NOTIFY changed)
    Q_PROPERTY(int selectedIndex MEMBER m_selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(int defaultIndex MEMBER m_default WRITE setDefault NOTIFY changed)
    Q_PROPERTY(QColor highlightColor MEMBER m_highlight WRITE setHighlight NOTIFY changed)
    Q_PROPERTY(QColor barColor MEMBER m_bar WRITE setBar NOTIFY changed)
    Q_PROPERTY(QColor lineColor MEMBER m_line WRITE setLine NOTIFY changed)
    Q_PROPERTY(bool rightToLeft MEMBER m_rtl WRITE setRtl NOTIFY changed)
public:
    explicit BarChartItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
    PELVO_SETTER(setValues, QList<qreal>, m_values)
    PELVO_SETTER(setSelected, int, m_selected)
    PELVO_SETTER(setDefault, int, m_default)
    PELVO_SETTER(setHighlight, QColor, m_highlight)
    PELVO_SETTER(setBar, QColor, m_bar)
    PELVO_SETTER(setLine, QColor, m_line)
    PELVO_SETTER(setRtl, bool, m_rtl)
#undef PELVO_SETTER
signals:
    void changed();
private:
    QList<qreal> m_values;
    int m_selected = -1; // -1: none
    int m_default = 0;
    QColor m_highlight, m_bar, m_line;
    bool m_rtl = false;
};

} // namespace pelvo
