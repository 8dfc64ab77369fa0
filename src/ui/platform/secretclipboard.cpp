#include "platform/secretclipboard.h"
#include "platform/secretmemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMimeData>

namespace pelvo {

SecretClipboard::SecretClipboard(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultClearMs);
    connect(&m_timer, &QTimer::timeout, this, &SecretClipboard::clearSecret);
    // On quit the windowing system hands what the clipboard holds to the desktop's clipboard
    // manager, which keeps it: the secret goes first.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SecretClipboard::clearSecret);
}

SecretClipboard::~SecretClipboard()
{
    clearSecret();
}

SecretClipboard *SecretClipboard::instance()
{
    static QPointer<SecretClipboard> one;
    if (!one)
        one = new SecretClipboard(qApp);
    return one;
}

SecretClipboard *SecretClipboard::create(QQmlEngine *, QJSEngine *)
{
    SecretClipboard *one = instance();
    QJSEngine::setObjectOwnership(one, QJSEngine::CppOwnership);
    return one;
}

QClipboard *SecretClipboard::clipboard() const
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

void SecretClipboard::copyPlain(const QString &text)
{
    if (QClipboard *c = clipboard())
        c->setText(text);
}

void SecretClipboard::copySecret(const QString &text)
{
    QClipboard *c = clipboard();
    if (!c)
        return;
    auto *data = new QMimeData;
    data->setText(text);
    // KDE's clipboard and password managers leave entries with this hint out of their history.
    data->setData(QString::fromLatin1(kSecretHintType), QByteArrayLiteral("secret"));
    c->setMimeData(data);
    m_secret = text;
    m_timer.start();
}

void SecretClipboard::clearSecret()
{
    m_timer.stop();
    if (m_secret.isEmpty())
        return;
    // Something copied since is the user's own; it stays.
    if (QClipboard *c = clipboard(); c && c->text() == m_secret)
        c->clear();
    wipeSecret(m_secret);
}

} // namespace pelvo
