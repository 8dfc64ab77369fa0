#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QClipboard;
class QQmlEngine;
class QJSEngine;

namespace pelvo {

// Puts texts on the system clipboard. A secret goes with the password managers' hint beside the
// text, and is taken off again after a minute, when asked, when this goes or when the program
// quits, if the clipboard still holds it.
class SecretClipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kDefaultClearMs = 60 * 1000;
    static constexpr auto kSecretHintType = "x-kde-passwordManagerHint";

    explicit SecretClipboard(QObject *parent = nullptr);
    ~SecretClipboard() override;
    // The one QML sees; a screen may also own its own.
    static SecretClipboard *instance();
    static SecretClipboard *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void copyPlain(const QString &text);
    Q_INVOKABLE void copySecret(const QString &text);
    // Clears the clipboard when it still holds exactly the last secret copied.
    Q_INVOKABLE void clearSecret();
    void setClearAfterMs(int ms) { m_timer.setInterval(ms); }
    bool holdsSecret() const { return !m_secret.isEmpty(); }

private:
    QClipboard *clipboard() const;
    QString m_secret;
    QTimer m_timer;
};

} // namespace pelvo
