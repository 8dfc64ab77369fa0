/*
 * Shows new sign-in credentials one set at a time and hands their texts to the clipboard.
 * present() queues a set and showNext() turns the oldest one into a StaffCredentialsView, which
 * becomes the current one. close() clears the copied secret, wipes and drops that view and moves
 * on to the next set. Views and presenter share one SecretClipboard, owned by the presenter.
 */
#include "staffcredentials.h"

#include "i18n/translator.h"
#include "platform/secretmemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pelvo {

StaffCredentialsView::StaffCredentialsView(StaffCredentials credentials, StaffContext context, SecretClipboard *clipboard, QObject *parent)
    : QObject(parent)
    , m_credentials(std::move(credentials))
    , m_context(std::move(context))
    , m_clipboard(clipboard)
{
    if (m_context.translator)
        connect(m_context.translator, &Translator::revisionChanged, this, &StaffCredentialsView::textsChanged);
}

QString StaffCredentialsView::expiresText() const
{
    const auto &at = m_credentials.temporaryPasswordExpiresAt();
    return at ? m_context.t(QStringLiteral("staff.temp_expires"), {{QStringLiteral("date"), m_context.dateTimeText(*at)}}) : QString();
}

QString StaffCredentialsView::shareText() const
{
    const auto &at = m_credentials.temporaryPasswordExpiresAt();
    return m_context.t(QStringLiteral("staff.share_text"),
                       {{QStringLiteral("email"), email()},
                        {QStringLiteral("password"), password()},
                        {QStringLiteral("date"), at ? m_context.dateTimeText(*at) : QStringLiteral("—")}});
}

void StaffCredentialsView::copyEmail()
{
    if (m_clipboard)
        m_clipboard->copyPlain(email());
    emit copied(m_context.t(QStringLiteral("staff.copied")));
}

void StaffCredentialsView::copyPassword()
{
    // Copied as a secret, so that close() can take it off the clipboard again.
    if (m_clipboard)
        m_clipboard->copySecret(password());
    emit copied(m_context.t(QStringLiteral("staff.copied")));
}

void StaffCredentialsView::copyAll()
{
    // This text contains the password too, so it is also copied as a secret.
    if (m_clipboard)
        m_clipboard->copySecret(shareText());
    emit copied(m_context.t(QStringLiteral("staff.copied")));
}

StaffCredentialsPresenter::StaffCredentialsPresenter(QObject *parent)
    : QObject(parent)
    , m_clipboard(new SecretClipboard(this))
{
}

void StaffCredentialsPresenter::present(const StaffCredentials &credentials, const QString &toast)
{
    // With A on show, B only joins the queue and comes up when close() is called for A.
    m_queue.append({credentials, toast});
    if (!m_current)
        showNext();
}

void StaffCredentialsPresenter::showNext()
{
    if (m_queue.isEmpty())
        return;
    // The toast waits in the queue with its credentials and is emitted only once their view is
    // current.
    const auto [credentials, toast] = m_queue.takeFirst();
    m_current = new StaffCredentialsView(credentials, m_context, m_clipboard, this);
    emit currentChanged();
    if (!toast.isEmpty())
        emit toastRequested(toast);
}

void StaffCredentialsView::forget()
{
    // The record is ours and not const; its getter is only read-only.
    wipeSecret(const_cast<QString &>(m_credentials.temporaryPassword()));
}

void StaffCredentialsPresenter::close()
{
    m_clipboard->clearSecret();
    // The password is wiped first, because deleteLater() keeps the view alive until control
    // returns to the event loop. m_current is null before the signal, so bindings that read it
    // again let go of the old view.
    if (m_current) {
        m_current->forget();
        m_current->deleteLater();
        m_current = nullptr;
        emit currentChanged();
    }
    showNext();
}

void StaffCredentialsPresenter::discardAll()
{
    // Emptied first, or close() would bring up the next waiting credentials.
    m_queue.clear();
    close();
}

} // namespace pelvo
