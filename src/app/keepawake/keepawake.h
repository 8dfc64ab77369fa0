#pragma once

#include <QPointer>
#include <QQuickItem>

#include "keepawake/keepawakeservice.h"
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;


// Keeps the display from blanking while it is shown with `active` true (the kitchen board, the
// floor). Its children are the view it wraps.
class KeepAwake : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit KeepAwake(QQuickItem *parent = nullptr);
    ~KeepAwake() override;

    bool active() const { return m_active; }
    void setActive(bool active);

    // Tests hand in their own; by default the container's one service.
    void setService(KeepAwakeService *service) { m_service = service; }

signals:
    void activeChanged();

protected:
    void componentComplete() override;

private:
    KeepAwakeService *service() const;

    QPointer<KeepAwakeService> m_service;
    QPointer<AppContainer> m_container;
    bool m_active = false;
    bool m_complete = false;
};

} // namespace pelvo
