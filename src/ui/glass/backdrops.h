#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

// The items that glass blurs: the ambient backdrop (for panels inside pages) and the whole page
// layer (for sheets, toasts and bars over content). The app root registers both.
class Backdrops : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem *ambient READ ambient WRITE setAmbient NOTIFY changed)
    Q_PROPERTY(QQuickItem *content READ content WRITE setContent NOTIFY changed)
public:
    explicit Backdrops(QObject *parent) : QObject(parent) {}
    static Backdrops *instance();
    static Backdrops *create(QQmlEngine *, QJSEngine *);
    QQuickItem *ambient() const { return m_ambient; }
    QQuickItem *content() const { return m_content; }
    void setAmbient(QQuickItem *item) { if (m_ambient != item) { m_ambient = item; emit changed(); } }
    void setContent(QQuickItem *item) { if (m_content != item) { m_content = item; emit changed(); } }
signals:
    void changed();
private:
    QPointer<QQuickItem> m_ambient;
    QPointer<QQuickItem> m_content;
};

} // namespace pelvo
