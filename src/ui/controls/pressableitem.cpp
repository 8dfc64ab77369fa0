/*
 * Stores whether a press does something and reports each real change both to QML and to assistive
 * tools.
 */
#include "controls/pressableitem.h"

#include <QAccessible>

namespace pelvo {

PressableItem::PressableItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void PressableItem::setActionable(bool actionable)
{
    if (m_actionable == actionable)
        return;
    m_actionable = actionable;
    emit actionableChanged();
    if (QAccessible::isActive()) {
        // These flags name the states that changed, not their new values.
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace pelvo
