#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The modules of a QR code (error correction L, smallest version that fits), one bool per module
// row by row; empty when the text does not fit in a QR code.
struct QrMatrix {
    int size = 0;
    QList<bool> modules;
    [[nodiscard]] bool isEmpty() const { return size == 0; }
    [[nodiscard]] bool at(int x, int y) const { return modules[y * size + x]; }
};
[[nodiscard]] QrMatrix encodeQr(const QByteArray &text);

// Draws the QR code of `text` in black on white with a quiet zone, scaled to whole pixels.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool valid() const { return !m_matrix.isEmpty(); }

    void paint(QPainter *painter) override;

signals:
    void textChanged();

private:
    QString m_text;
    QrMatrix m_matrix;
};

} // namespace pelvo
