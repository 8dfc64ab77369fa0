/*
 * Paints its text as a QR code sized by the item's shorter side, so 200 by 120 gives 120; a
 * changed text schedules a repaint.
 */
#include "qrcodeitem.h"

#include "tablesadminrules.h"

#include <QPainter>

namespace pelvo {

QrCodeItem::QrCodeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    if (!m_text.isEmpty())
        paintQr(*painter, m_text, qMin(width(), height()));
}

} // namespace pelvo
