#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// A part of a page that toasts keep clear of, such as a pinned close button or a payment
// column: placed over it (usually `anchors.fill: target`), counted while it is visible.
class ToastAvoidArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ToastAvoidArea(QQuickItem *parent = nullptr);
    ~ToastAvoidArea() override;

    // Where it lies in the window's scene; empty while hidden or outside a window.
    [[nodiscard]] QRectF sceneRect() const;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
};

} // namespace pelvo
