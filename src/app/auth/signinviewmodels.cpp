/*
 * Runs the sign-in, one-time code and password-change forms on top of one session controller. Each
 * submit passes a guard, calls beginStep, awaits the controller and hands the outcome to endStep,
 * so the busy flag and the error shown follow the same path in all three. Every property shares
 * the single changed signal, so fields are altered first and the signal is emitted after them.
 * Submitting without a controller does nothing.
 */
#include "auth/signinviewmodels.h"

#include "api/apierror.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "platform/secretmemory.h"
#include "session/authcontroller.h"
#include "session/signinservices.h"

namespace pelvo {

// ---- shared ----

SignInViewModelBase::SignInViewModelBase(QObject *parent)
    : ViewModelBase(parent)
{
}

// Fills in only what is still unset, so a controller or translator handed in earlier survives
// attaching.
void SignInViewModelBase::attached(AppContainer *container)
{
    if (!m_controller)
        m_controller = container->authController();
    if (!m_translator)
        setTranslator(container->translator());
}

void SignInViewModelBase::setTranslator(Translator *translator)
{
    // Without this, a replaced translator would go on triggering changed here.
    disconnect(m_translatorConnection);
    m_translator = translator;
    if (translator)
        m_translatorConnection = connect(translator, &Translator::revisionChanged, this, &SignInViewModelBase::changed);
    emit changed();
}

QString SignInViewModelBase::text(const QString &key) const
{
    if (key.isEmpty())
        return {};
    // With no translator the raw key is shown instead of an empty text.
    return m_translator ? m_translator->t(key) : key;
}

QString SignInViewModelBase::errorText() const
{
    if (!m_errorKey.isEmpty())
        return text(m_errorKey);
    if (!m_error)
        return {};
    return m_translator ? errorMessage(*m_error, *m_translator) : m_error->code();
}

// Emits nothing itself: the caller emits changed once its other fields are set too.
void SignInViewModelBase::showErrorKey(const QString &key)
{
    m_error.reset();
    m_errorKey = key;
}

void SignInViewModelBase::setController(AuthController *controller)
{
    m_controller = controller;
    emit changed();
}

void SignInViewModelBase::beginStep()
{
    m_busy = true;
    m_error.reset();
    m_errorKey.clear();
    emit changed();
}

// Asks the form's errorKeyFor first and keeps the whole failure only when that gives no key, so
// errorText has one source. On success both stay empty, as beginStep left them.
void SignInViewModelBase::endStep(const std::optional<ApiError> &error)
{
    m_busy = false;
    if (error) {
        m_errorKey = errorKeyFor(*error);
        if (m_errorKey.isEmpty())
            m_error = *error;
    }
    emit changed();
}

void SignInViewModelBase::backToLogin()
{
    if (m_controller && !m_busy)
        m_controller->backToLogin();
}

// ---- sign-in ----

LoginViewModel::LoginViewModel(QObject *parent)
    : SignInViewModelBase(parent)
{
}

// Typed secrets leave memory with their page.
LoginViewModel::~LoginViewModel()
{
    // Overwrites the member's own text; copies handed out by the getter are not reached from here.
    wipeSecret(m_password);
}

void LoginViewModel::setTenant(const QString &v) { if (v != m_tenant) { m_tenant = v; emit changed(); } }
void LoginViewModel::setEmail(const QString &v) { if (v != m_email) { m_email = v; emit changed(); } }
void LoginViewModel::setPassword(const QString &v) { if (v != m_password) { m_password = v; emit changed(); } }

// Does nothing unless the session is signed out. A stored slug fills the tenant and closes its
// editor; without one the editor stays as it was.
void LoginViewModel::initFromState()
{
    if (!m_controller)
        return;
    const AuthState &state = m_controller->state();
    if (state.kind() != AuthState::Kind::signedOut)
        return;
    if (const auto slug = state.tenantSlug(); slug && !slug->isEmpty()) {
        m_tenant = *slug;
        m_editTenant = false;
    }
    if (const auto notice = state.notice(); notice && !notice->isEmpty()) {
        // A notice becomes a translation key by prefix: a notice "x" is looked up as
        // "auth.notice.x".
        const QString key = QStringLiteral("auth.notice.") + *notice;
        // Account deletion is reported as a plain notice; other notices take the error's place and
        // vanish at the next beginStep.
        if (*notice == QLatin1String(AuthController::kNoticeAccountDeleted))
            m_noticeKey = key;
        else
            showErrorKey(key);
    }
    emit changed();
}

void LoginViewModel::changeTenant()
{
    m_editTenant = true;
    emit changed();
}

void LoginViewModel::toggleObscure()
{
    m_obscure = !m_obscure;
    emit changed();
}

void LoginViewModel::submit()
{
    submitTask();
}

QCoro::Task<> LoginViewModel::submitTask()
{
    // Since beginStep sets the busy flag before the await, a second submit during the call ends
    // here.
    if (m_busy || !m_controller)
        co_return;
    m_noticeKey.clear();
    beginStep();
    // The form can be destroyed while the call is awaited, so no member may be touched afterwards
    // until this pointer is checked.
    QPointer<LoginViewModel> self(this);
    const std::optional<ApiError> error = co_await m_controller->login(m_email, m_password, m_tenant);
    if (!self)
        co_return; // the screen went away; the new session state leads on
    // Cleared before endStep, whose changed signal then also tells the view that the field is
    // empty. Tenant and email stay for the next try.
    if (error)
        m_password.clear();
    endStep(error);
}

// ---- one-time code ----

TotpViewModel::TotpViewModel(QObject *parent)
    : SignInViewModelBase(parent)
{
}

TotpViewModel::~TotpViewModel()
{
    wipeSecret(m_code);
}

// Accepts ASCII digits only and stops at the sixth: "12a-34 5678" gives "123456".
QString TotpViewModel::digitsOnly(const QString &typed)
{
    QString out;
    for (const QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
        if (out.size() == 6)
            break;
    }
    return out;
}

void TotpViewModel::setCode(const QString &typed)
{
    const QString code = digitsOnly(typed);
    // Returns only if the typed text was already clean. With "12" stored, typing "12x" leaves the
    // code as it is but still emits changed, so a bound field can drop the "x".
    if (code == m_code && code == typed)
        return;
    m_code = code;
    emit changed();
    // Comes after the signal, so views see the full code before the step turns busy.
    if (m_code.size() == 6)
        submit();
}

void TotpViewModel::submit()
{
    submitTask();
}

QCoro::Task<> TotpViewModel::submitTask()
{
    // canSubmit is false while busy, so a repeated sixth digit cannot start a second check.
    if (!canSubmit() || !m_controller)
        co_return;
    beginStep();
    QPointer<TotpViewModel> self(this);
    const std::optional<ApiError> error = co_await m_controller->verifyTotp(m_code);
    if (!self)
        co_return;
    // A refused code is emptied, so the next attempt starts from no digits and submits itself
    // again at six.
    if (error)
        m_code.clear();
    endStep(error);
}

// ---- password change ----

ChangePasswordViewModel::ChangePasswordViewModel(QObject *parent)
    : SignInViewModelBase(parent)
{
}

ChangePasswordViewModel::~ChangePasswordViewModel()
{
    for (QString *secret : {&m_current, &m_next, &m_repeat})
        wipeSecret(*secret);
}

void ChangePasswordViewModel::setCurrent(const QString &v) { if (v != m_current) { m_current = v; emit changed(); } }
void ChangePasswordViewModel::setNext(const QString &v) { if (v != m_next) { m_next = v; emit changed(); } }
void ChangePasswordViewModel::setRepeat(const QString &v) { if (v != m_repeat) { m_repeat = v; emit changed(); } }

bool ChangePasswordViewModel::forced() const
{
    return m_controller && m_controller->state().kind() == AuthState::Kind::mustChangePassword;
}

bool ChangePasswordViewModel::expired() const
{
    // The reason is read only in the forced state; forced also guarantees that the controller is
    // there.
    return forced() && m_controller->state().reason() == PasswordChangeReason::expired;
}

bool ChangePasswordViewModel::firstLogin() const
{
    return forced() && m_controller->state().reason() == PasswordChangeReason::firstLogin;
}

QString ChangePasswordViewModel::userEmail() const
{
    if (!m_controller)
        return {};
    const AuthState &state = m_controller->state();
    // With no user the password rules are checked against an empty email.
    return state.hasUser() ? state.userOrEmpty().email() : QString();
}

bool ChangePasswordViewModel::lengthRule() const
{
    return PasswordPolicy(m_next, userEmail()).lengthOk();
}

bool ChangePasswordViewModel::emailRule() const
{
    return PasswordPolicy(m_next, userEmail()).emailRuleMet();
}

// Only a server's invalid_credentials gets a text of its own, worded by whether the password typed
// was a temporary one. An empty result makes endStep keep the failure and show its general
// message.
QString ChangePasswordViewModel::errorKeyFor(const ApiError &error) const
{
    if (error.kind() != ApiError::Kind::ServerError || error.code() != QLatin1String("invalid_credentials"))
        return {};
    return firstLogin() ? QStringLiteral("auth.change.wrong_temporary") : QStringLiteral("auth.change.wrong_current");
}

bool ChangePasswordViewModel::canSubmit() const
{
    // The policy does not see the repeated entry or the current password, so both are checked
    // separately.
    return !m_busy && PasswordPolicy(m_next, userEmail()).passes() && matchRule() && !m_current.isEmpty();
}

void ChangePasswordViewModel::submit()
{
    submitTask();
}

QCoro::Task<> ChangePasswordViewModel::submitTask()
{
    if (!canSubmit() || !m_controller)
        co_return;
    beginStep();
    QPointer<ChangePasswordViewModel> self(this);
    // The repeated entry is not sent; canSubmit has already required it to equal the new password.
    const std::optional<ApiError> error = co_await m_controller->changePassword(m_current, m_next);
    if (!self)
        co_return;
    // A refused current password is typed again; the new one stays.
    if (error && !errorKeyFor(*error).isEmpty())
        m_current.clear();
    endStep(error);
}

} // namespace pelvo
