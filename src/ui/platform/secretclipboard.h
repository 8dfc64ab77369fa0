#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

// Puts a secret on the clipboard marked for password managers not to keep it, and takes it off
// again after a minute or when the screen that copied it closes (only while it is still there).
class SecretClipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kClearAfterMs = 60 * 1000;

    explicit SecretClipboard(QObject *parent = nullptr);
    static SecretClipboard *instance();
    static SecretClipboard *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void copy(const QString &secret);
    // Clears the clipboard when it still holds what was copied here.
    Q_INVOKABLE void clear();
    bool holdsSecret() const { return !m_copied.isEmpty(); }

private:
    QTimer m_timer;
    QString m_copied;
};

} // namespace pelvo
