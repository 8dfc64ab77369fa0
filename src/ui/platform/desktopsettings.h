#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QDBusVariant>
class QQmlEngine;
class QJSEngine;

namespace pelvo {

// The desktop's appearance and accessibility preferences, read from the settings portal where it
// answers. Without a portal: light, animations on, normal contrast. The setters exist for tests and
// for the portal's change signal.
class DesktopSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool prefersDark READ prefersDark WRITE setPrefersDark NOTIFY prefersDarkChanged)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled WRITE setAnimationsEnabled NOTIFY animationsEnabledChanged)
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY highContrastChanged)

public:
    explicit DesktopSettings(QObject *parent);

    static DesktopSettings *instance();
    static DesktopSettings *create(QQmlEngine *, QJSEngine *);

    // Asks the portal once and follows its change signal. Tests leave it off.
    void watchPortal();

    bool prefersDark() const { return m_prefersDark; }
    bool animationsEnabled() const { return m_animationsEnabled; }
    bool highContrast() const { return m_highContrast; }
    void setPrefersDark(bool value);
    void setAnimationsEnabled(bool value);
    void setHighContrast(bool value);

signals:
    void prefersDarkChanged();
    void animationsEnabledChanged();
    void highContrastChanged();

private slots:
    void onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);

private:
    void apply(const QString &ns, const QString &key, const QVariant &value);
    void read(const QString &ns, const QString &key);

    bool m_prefersDark = false;
    bool m_animationsEnabled = true;
    bool m_highContrast = false;
    bool m_watching = false;
};

} // namespace pelvo
