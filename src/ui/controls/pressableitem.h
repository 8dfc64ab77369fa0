#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The item under every pressable surface. Whether a press does something is told to assistive
// tools (a surface without an action is heard disabled), while the item itself stays enabled:
// rows carry buttons and long-press areas of their own that a disabled parent would switch off.
class PressableItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool actionable READ actionable WRITE setActionable NOTIFY actionableChanged)

public:
    explicit PressableItem(QQuickItem *parent = nullptr);

    [[nodiscard]] bool actionable() const { return m_actionable; }
    void setActionable(bool actionable);

signals:
    void actionableChanged();

private:
    bool m_actionable = true;
};

} // namespace pelvo
