#include "securityviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "platform/externalurl.h"
#include "platform/secretclipboard.h"
#include "platform/secretmemory.h"

#include <QQmlEngine>

namespace pelvo {

QString totpErrorText(const ApiError &error, const Translator &translator)
{
    if (error.isServerError()) {
        const QString code = error.code();
        if (code == QLatin1String("totp_already_enabled"))
            return translator.t(QStringLiteral("security.already_on"));
        if (code == QLatin1String("totp_not_set_up"))
            return translator.t(QStringLiteral("security.not_set_up"));
        if (code == QLatin1String("totp_not_allowed"))
            return translator.t(QStringLiteral("security.not_allowed"));
    }
    return errorMessage(error, translator);
}

bool isTotpAlreadyEnabled(const ApiError &error)
{
    return error.isServerError() && error.code() == QLatin1String("totp_already_enabled");
}

QString groupSecret(const QString &secret)
{
    QString compact;
    for (const QChar c : secret)
        if (!c.isSpace())
            compact.append(c);
    QStringList groups;
    for (qsizetype i = 0; i < compact.size(); i += 4)
        groups.append(compact.mid(i, 4));
    return groups.join(QLatin1Char(' '));
}

SecurityViewModel::SecurityViewModel(QObject *parent) : QObject(parent)
{
    for (auto changed : {&SecurityViewModel::passwordChanged, &SecurityViewModel::setupCodeChanged,
                         &SecurityViewModel::disableCodeChanged, &SecurityViewModel::busyChanged})
        connect(this, changed, this, &SecurityViewModel::formChanged);
}

SecurityViewModel::~SecurityViewModel()
{
    // A copied secret does not outlive the page, nor do the typed ones.
    SecretClipboard::instance()->clearSecret();
    for (QString *secret : {&m_password, &m_setupCode, &m_disableCode})
        wipeSecret(*secret);
    if (m_setup) {
        wipeSecret(m_setup->secret);
        wipeSecret(m_setup->otpauthUrl);
    }
}

void SecurityViewModel::classBegin()
{
    setContainer(AppContainer::of(qmlEngine(this)));
}

void SecurityViewModel::setContainer(AppContainer *container)
{
    m_container = container;
    m_status = container ? container->totpEnabled() : nullptr;
    m_repository = container ? container->securityRepository() : nullptr;
    m_translator = container ? container->translator() : nullptr;
    if (m_translator)
        connect(m_translator, &Translator::revisionChanged, this, &SecurityViewModel::textsChanged);
    if (m_status)
        connect(m_status, &StateHolder::statusChanged, this, &SecurityViewModel::textsChanged);
}

QString SecurityViewModel::text(const char *key) const
{
    return m_translator ? m_translator->t(QString::fromLatin1(key)) : QString::fromLatin1(key);
}

QString SecurityViewModel::statusErrorText() const
{
    if (!m_status || !m_status->error())
        return text("errors.generic");
    return m_translator ? totpErrorText(*m_status->error(), *m_translator) : QString();
}

QString SecurityViewModel::errorText() const
{
    if (!m_error)
        return {};
    return m_translator ? totpErrorText(*m_error, *m_translator) : m_error->code();
}

void SecurityViewModel::setPassword(const QString &text)
{
    if (text == m_password)
        return;
    m_password = text;
    emit passwordChanged();
}

void SecurityViewModel::setSetupCode(const QString &text)
{
    if (text == m_setupCode)
        return;
    m_setupCode = text;
    emit setupCodeChanged();
    if (m_setupCode.size() == 6)
        enable();
}

void SecurityViewModel::setDisableCode(const QString &text)
{
    if (text == m_disableCode)
        return;
    m_disableCode = text;
    emit disableCodeChanged();
}

void SecurityViewModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void SecurityViewModel::setError(std::optional<ApiError> error)
{
    m_error = std::move(error);
    emit textsChanged();
}

void SecurityViewModel::setPending(std::optional<TotpSetup> setup)
{
    if (setup == m_setup)
        return;
    m_setup = std::move(setup);
    emit pendingChanged();
}

void SecurityViewModel::setJustEnabled(bool on)
{
    if (on == m_justEnabled)
        return;
    m_justEnabled = on;
    emit justEnabledChanged();
}

QCoro::Task<> SecurityViewModel::startSetup()
{
    if (m_busy || m_password.isEmpty() || !m_repository)
        co_return;
    QPointer<SecurityViewModel> self(this);
    setBusy(true);
    setError(std::nullopt);
    setJustEnabled(false);
    auto task = m_repository->setup(m_password);
    const ApiResult<TotpSetup> result = co_await std::move(task);
    if (!self)
        co_return;
    setBusy(false);
    if (result.isOk()) {
        setPending(result.value());
        setPassword(QString());
        setError(std::nullopt);
        co_return;
    }
    setPending(std::nullopt);
    setError(result.error());
    if (isTotpAlreadyEnabled(result.error()) && m_status)
        m_status->invalidate();
}

QCoro::Task<> SecurityViewModel::enable()
{
    if (m_busy || m_setupCode.size() != 6 || !m_repository)
        co_return;
    QPointer<SecurityViewModel> self(this);
    setBusy(true);
    setError(std::nullopt);
    auto task = m_repository->enable(m_setupCode);
    const ApiResult<void> result = co_await std::move(task);
    if (!self)
        co_return;
    setBusy(false);
    setSetupCode(QString());
    if (result.isOk()) {
        setPending(std::nullopt);
        setJustEnabled(true);
        emit toastRequested(text("security.enabled"), false);
        if (m_status)
            m_status->invalidate();
        co_return;
    }
    setError(result.error());
    if (isTotpAlreadyEnabled(result.error())) {
        setPending(std::nullopt);
        if (m_status)
            m_status->invalidate();
    }
}

QCoro::Task<> SecurityViewModel::disable()
{
    if (!canDisable() || !m_repository)
        co_return;
    QPointer<SecurityViewModel> self(this);
    setBusy(true);
    setError(std::nullopt);
    setJustEnabled(false);
    auto task = m_repository->disable(m_password, m_disableCode);
    const ApiResult<void> result = co_await std::move(task);
    if (!self)
        co_return;
    setBusy(false);
    setDisableCode(QString());
    if (result.isOk()) {
        setPassword(QString());
        emit toastRequested(text("security.disabled"), false);
        if (m_status)
            m_status->invalidate();
        co_return;
    }
    // The password stays for another try; only the code goes.
    setError(result.error());
}

void SecurityViewModel::cancelTotpSetup()
{
    setPending(std::nullopt);
    setError(std::nullopt);
    setSetupCode(QString());
}

void SecurityViewModel::copyTotpSecret()
{
    if (!m_setup)
        return;
    SecretClipboard::instance()->copySecret(m_setup->secret);
    emit toastRequested(text("security.secret_copied"), false);
}

void SecurityViewModel::openAuthenticatorApp()
{
    if (!ExternalUrl::openAuthenticatorLink(otpauthUrl()))
        emit toastRequested(text("security.open_failed"), true);
}

void SecurityViewModel::refreshTotpStatus()
{
    if (m_status)
        m_status->invalidate();
}

} // namespace pelvo
