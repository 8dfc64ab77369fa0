#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The QR code of `text` drawn at the item's size, black on white with its quiet zone; empty when
// the text fits no code.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void paint(QPainter *painter) override;

signals:
    void textChanged();

private:
    QString m_text;
};

} // namespace pelvo
