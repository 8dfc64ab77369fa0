#pragma once

#include "records/settings.h"
#include "staffcontext.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "platform/secretclipboard.h"

class QClipboard;

namespace pelvo {

// One set of new credentials while their sheet shows; nothing of it is stored.
class StaffCredentialsView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the presenter")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString expiresText READ expiresText NOTIFY textsChanged)
    Q_PROPERTY(bool hasExpiry READ hasExpiry CONSTANT)

public:
    StaffCredentialsView(StaffCredentials credentials, StaffContext context, SecretClipboard *clipboard, QObject *parent = nullptr);

    QString name() const { return m_credentials.staff().name(); }
    QString email() const { return m_credentials.staff().email(); }
    QString password() const { return m_credentials.temporaryPassword(); }
    QString expiresText() const;
    bool hasExpiry() const { return m_credentials.temporaryPasswordExpiresAt().has_value(); }
    // The text that "copy all" hands on: e-mail, password and expiry ("—" without one).
    QString shareText() const;

    Q_INVOKABLE void copyEmail();
    Q_INVOKABLE void copyPassword();
    Q_INVOKABLE void copyAll();
    // The sheet closed: the password leaves memory at once, not when this is deleted.
    void forget();

signals:
    void textsChanged();
    // After a copy, with the translated confirmation.
    void copied(const QString &message);

private:
    StaffCredentials m_credentials;
    StaffContext m_context;
    QPointer<SecretClipboard> m_clipboard;
};

// Shows one-time credentials at the window's level as soon as they arrive, whatever page is on
// top; credentials that arrive while others show wait their turn. The window's host binds to
// `current` and calls close() when its sheet closes.
class StaffCredentialsPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the staff service")
    Q_PROPERTY(pelvo::StaffCredentialsView *current READ current NOTIFY currentChanged)

public:
    explicit StaffCredentialsPresenter(QObject *parent = nullptr);

    void setContext(StaffContext context) { m_context = std::move(context); }
    SecretClipboard *clipboard() const { return m_clipboard; }
    StaffCredentialsView *current() const { return m_current; }
    int waiting() const { return int(m_queue.size()); }

    // `toast`: a text to show beside them, "" for none.
    void present(const StaffCredentials &credentials, const QString &toast = {});

public slots:
    // The sheet closed: the secret leaves the clipboard, the next credentials come.
    void close();
    // Signed out: nothing is kept for the next person at this screen.
    void discardAll();

signals:
    void currentChanged();
    void toastRequested(const QString &message);

private:
    void showNext();

    StaffContext m_context;
    SecretClipboard *m_clipboard;
    QPointer<StaffCredentialsView> m_current;
    QList<QPair<StaffCredentials, QString>> m_queue;
};

} // namespace pelvo
