/*
 * Encodes text as a QR matrix and paints it. Setting the text encodes it once and stores the
 * matrix, so a repaint only draws it; with an empty matrix the area stays white.
 */
#include "painters/qrcodeitem.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>
#include <qrencode.h>

namespace pelvo {

QrMatrix encodeQr(const QByteArray &text)
{
    if (text.isEmpty())
        return {};
    QRcode *code = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_L);
    if (!code)
        return {};
    QrMatrix out;
    out.size = code->width;
    out.modules.resize(qsizetype(code->width) * code->width);
    // libqrencode keeps flags in the upper bits of each byte; only the lowest says whether the
    // module is black.
    for (qsizetype i = 0; i < out.modules.size(); ++i)
        out.modules[i] = code->data[i] & 1;
    QRcode_free(code);
    return out;
}

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The matrix must be ready before textChanged, which also notifies valid.
    m_matrix = encodeQr(text.toUtf8());
    emit textChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    const QRectF area = boundingRect();
    painter->fillRect(area, Qt::white);
    if (m_matrix.isEmpty())
        return;
    // Four modules of quiet zone on each side, whole device pixels per module.
    const int modules = m_matrix.size + 8;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // At 200 units, ratio 1.5 and 21 modules: 300 / 29 floors to 10 device pixels, about 6.67
    // units each. The minimum is one device pixel.
    const qreal scale = std::max<qreal>(1.0, std::floor(std::min(area.width(), area.height()) * dpr / modules)) / dpr;
    const qreal side = scale * modules;
    const QPointF origin((area.width() - side) / 2 + 4 * scale, (area.height() - side) / 2 + 4 * scale);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    for (int y = 0; y < m_matrix.size; ++y)
        for (int x = 0; x < m_matrix.size; ++x)
            if (m_matrix.at(x, y))
                painter->drawRect(QRectF(origin.x() + x * scale, origin.y() + y * scale, scale, scale));
}

} // namespace pelvo
