/*
 * Registers itself with the toast controller for its whole lifetime and reports changes of
 * visibility, scene, parent or geometry, so that toast placement can be worked out again.
 */
#include "feedback/toastavoidarea.h"

#include "feedback/toastcontroller.h"

namespace pelvo {

ToastAvoidArea::ToastAvoidArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    ToastController::instance()->addAvoidArea(this);
}

ToastAvoidArea::~ToastAvoidArea()
{
    // Uses existing() because instance() would create a new controller if the old one had already
    // gone.
    if (ToastController *c = ToastController::existing())
        c->removeAvoidArea(this);
}

QRectF ToastAvoidArea::sceneRect() const
{
    if (!window() || !isVisible() || width() <= 0 || height() <= 0)
        return {};
    // Scene coordinates let the controller map the area into its host.
    return mapRectToScene(QRectF(0, 0, width(), height()));
}

void ToastAvoidArea::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange || change == ItemParentHasChanged)
        ToastController::instance()->avoidAreasMoved();
}

void ToastAvoidArea::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    ToastController::instance()->avoidAreasMoved();
}

} // namespace pelvo
