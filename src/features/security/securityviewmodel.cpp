/*
 * Drives switching one-time-code sign-in on and off for an account. Setting up starts with the
 * password, which yields a pending set-up holding the secret; a six-character code then confirms
 * it, while switching off takes the password and a code together. Each of these writes goes
 * through the base's submit with a settle coroutine that reports how an uncertain write ended. The
 * on/off status lives in a shared holder, which is invalidated after changes so that it is read
 * again. The coroutines may outlive the object, so they check a QPointer to it after waiting
 * before touching members.
 */
#include "securityviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "platform/externalurl.h"
#include "platform/secretclipboard.h"
#include "platform/secretmemory.h"


namespace pelvo {

// The three codes specific to this feature are matched for server errors only; other codes and
// other kinds of error fall through to the general errorMessage text.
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

// Whitespace is dropped first, so text that is already grouped is regrouped evenly. "abcde fghij"
// becomes ten characters, cut at 0, 4 and 8 into "abcd efgh ij"; the last group may be shorter,
// and an empty secret gives an empty string.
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

// Gathers the three input signals and the base's changed into formChanged, so a binding that
// depends on several of them needs one notification.
SecurityViewModel::SecurityViewModel(QObject *parent) : FormBase(parent)
{
    for (auto changed : {&SecurityViewModel::passwordChanged, &SecurityViewModel::setupCodeChanged,
                         &SecurityViewModel::disableCodeChanged})
        connect(this, changed, this, &SecurityViewModel::formChanged);
    // Busy and the error belong to the base.
    connect(this, &FormBase::changed, this, &SecurityViewModel::formChanged);
}

SecurityViewModel::~SecurityViewModel()
{
    // A copied secret does not outlive the page, nor do the typed ones.
    SecretClipboard::instance()->clearSecret();
    for (QString *secret : {&m_password, &m_setupCode, &m_disableCode})
        wipeSecret(*secret);
    // The otpauth link is wiped too, because such a link carries the secret as a parameter.
    if (m_setup) {
        wipeSecret(m_setup->secret);
        wipeSecret(m_setup->otpauthUrl);
    }
}

// Texts are computed on request, so both a language change and a status change must emit
// textsChanged to have them read again. A missing translator or holder is tolerated here and in
// the methods below.
void SecurityViewModel::attached(AppContainer *container)
{
    FormBase::attached(container);
    m_status = container->totpEnabled();
    m_repository = container->securityRepository();
    m_translator = container->translator();
    if (m_translator)
        connect(m_translator, &Translator::revisionChanged, this, &SecurityViewModel::textsChanged);
    if (m_status)
        connect(m_status, &StateHolder::statusChanged, this, &SecurityViewModel::textsChanged);
}

// Without a translator the key itself is returned.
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

// Without a translator this falls back to the raw error code, whereas statusErrorText gives an
// empty string.
QString SecurityViewModel::describeError(const ApiError &error) const
{
    return m_translator ? totpErrorText(error, *m_translator) : error.code();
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
    // The sixth character submits the code without a button. The equality check above keeps a
    // repeated set of the same text from submitting twice, and clearing the field has size 0, so
    // it never starts a request.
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

void SecurityViewModel::setPending(std::optional<TotpSetup> setup)
{
    // Clearing an already empty set-up emits nothing, so callers can pass nullopt without checking
    // first.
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

// Reads the status afresh from the repository and compares it with what the write aimed for. With
// wanted true, a reply of true gives Done, false gives NotDone, and a failed read gives Unclear.
QCoro::Task<Settled> SecurityViewModel::settleStatus(bool wanted)
{
    // Both pointers are copied before the wait, so nothing after it reaches through this object,
    // which may be gone by then.
    QPointer<SecurityRepository> repository = m_repository;
    QPointer<TotpEnabledHolder> status = m_status;
    if (!repository)
        co_return Settled::Unclear;
    auto task = repository->totpEnabled();
    const ApiResult<bool> now = co_await std::move(task);
    // Invalidated before the result is examined, so the shared status is read again even when this
    // read failed.
    if (status)
        status->invalidate();
    if (now.isErr())
        co_return Settled::Unclear;
    co_return now.value() == wanted ? Settled::Done : Settled::NotDone;
}

QCoro::Task<> SecurityViewModel::startSetup()
{
    if (busy() || m_password.isEmpty() || !m_repository)
        co_return;
    QPointer<SecurityViewModel> self(this);
    QPointer<TotpEnabledHolder> status = m_status;
    setJustEnabled(false);
    auto write = m_repository->setup(m_password);
    // A set-up whose reply was lost is of no use: its secret is in that reply only. Starting
    // again asks for a new one; the status is read again in case it changed.
    auto settle = [status]() -> QCoro::Task<Settled> {
        if (status)
            status->invalidate();
        co_return Settled::NotDone;
    };
    auto submitted = submit(std::move(write), QString(), settle);
    const Result<TotpSetup> result = co_await std::move(submitted);
    if (!self)
        co_return;
    // The set-up is stored before the password is cleared; from here on the code confirms it, and
    // disable needs the password typed anew.
    if (result.value) {
        setPending(*result.value);
        setPassword(QString());
        co_return;
    }
    // A failed attempt also drops a set-up left from an earlier one.
    setPending(std::nullopt);
    if (result.error && isTotpAlreadyEnabled(*result.error) && m_status)
        m_status->invalidate();
}

// Started by setSetupCode at six characters. Since that setter ignores unchanged text, trying the
// same code again after a lost reply takes a direct call.
QCoro::Task<> SecurityViewModel::enable()
{
    if (busy() || m_setupCode.size() != 6 || !m_repository)
        co_return;
    QPointer<SecurityViewModel> self(this);
    auto write = m_repository->enable(m_setupCode);
    auto settle = [self]() -> QCoro::Task<Settled> {
        if (!self)
            co_return Settled::Unclear;
        auto check = self->settleStatus(true);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("security.enabled"), settle);
    const Result<void> result = co_await std::move(submitted);
    if (!self)
        co_return;
    if (result.done()) {
        setSetupCode(QString());
        setPending(std::nullopt);
        setJustEnabled(true);
        emit toastRequested(result.message, false);
        if (m_status)
            m_status->invalidate();
        co_return;
    }
    // A refused code goes; after a lost reply the code stays with the steps for another try.
    if (result.outcome == Outcome::NotDone && result.error && !outcomeUnknown(*result.error))
        setSetupCode(QString());
    // The server already has the feature on, so the pending steps are closed and the status is
    // read again to show it.
    if (result.error && isTotpAlreadyEnabled(*result.error)) {
        setPending(std::nullopt);
        if (m_status)
            m_status->invalidate();
    }
}

// Unlike the set-up code, a full disable code does not submit itself; this has to be called.
// Settling looks for a status of false.
QCoro::Task<> SecurityViewModel::disable()
{
    if (!canDisable() || !m_repository)
        co_return;
    QPointer<SecurityViewModel> self(this);
    setJustEnabled(false);
    auto write = m_repository->disable(m_password, m_disableCode);
    auto settle = [self]() -> QCoro::Task<Settled> {
        if (!self)
            co_return Settled::Unclear;
        auto check = self->settleStatus(false);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("security.disabled"), settle);
    const Result<void> result = co_await std::move(submitted);
    if (!self)
        co_return;
    if (result.done()) {
        setDisableCode(QString());
        setPassword(QString());
        emit toastRequested(result.message, false);
        if (m_status)
            m_status->invalidate();
        co_return;
    }
    // The password stays for another try; a refused code goes, one whose reply was lost stays.
    if (result.outcome == Outcome::NotDone && result.error && !outcomeUnknown(*result.error))
        setDisableCode(QString());
}

// Purely local: no request is sent, and the pending secret, the shown error and the typed code are
// dropped.
void SecurityViewModel::cancelTotpSetup()
{
    setPending(std::nullopt);
    clearError();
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
