/*
 * Drives the pages that delete an account or schedule and cancel a company's deletion. The shared
 * form holds the typed secrets and decides whether they can be sent; user, role and two-factor
 * state are read from the container at each call, not copied. Each action starts a controller
 * task, then gives it to the base form's submit together with a settle callback that asks the
 * controller what really happened. Page members are touched after the wait only if the page still
 * exists.
 */
#include "deletionviewmodels.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "platform/secretmemory.h"
#include "repositories/security/securityrepository.h"
#include "session/companydeletion.h"


namespace pelvo {

QDateTime deletionDateFromNow(const QDateTime &now)
{
    // Calendar days, not a month: 31 January 2025 gives 2 March 2025.
    return now.addDays(30);
}

DeletionForm::DeletionForm(QObject *parent) : FormBase(parent)
{
    // canSubmit and totpOn notify through formChanged alone, so each input they depend on has to
    // be forwarded to it.
    for (auto changed : {&DeletionForm::passwordChanged, &DeletionForm::codeChanged, &DeletionForm::userChanged})
        connect(this, changed, this, &DeletionForm::formChanged);
    // Busy and the error belong to the base.
    connect(this, &FormBase::changed, this, &DeletionForm::formChanged);
}

// Typed secrets leave memory with their page.
DeletionForm::~DeletionForm()
{
    wipeSecret(m_password);
    wipeSecret(m_code);
}

void DeletionForm::attached(AppContainer *container)
{
    FormBase::attached(container);
    m_translator = container->translator();
    connect(container, &AppContainer::currentUserChanged, this, &DeletionForm::userChanged);
    if (statusNeeded()) {
        TotpEnabledHolder *holder = container->totpEnabled();
        connect(holder, &StateHolder::dataChanged, this, &DeletionForm::formChanged);
    }
    // Bindings read before the container was there saw no user; this makes them read again, and
    // formChanged follows through the constructor's connection.
    emit userChanged();
}

std::optional<AppUser> DeletionForm::user() const
{
    return m_container ? m_container->currentUser() : std::nullopt;
}

CompanyDeletionController *DeletionForm::controller() const
{
    return m_container ? m_container->companyDeletionController() : nullptr;
}

bool DeletionForm::statusNeeded() const
{
    const auto u = user();
    return u && (u->role() == Role::owner || u->role() == Role::manager);
}

TotpEnabledHolder *DeletionForm::status() const
{
    // Null for other roles, which makes totpOn false, so their form neither asks for a code nor
    // sends one.
    return statusNeeded() && m_container ? m_container->totpEnabled() : nullptr;
}

bool DeletionForm::totpOn() const
{
    TotpEnabledHolder *holder = status();
    return holder && holder->enabled();
}

void DeletionForm::setPassword(const QString &text)
{
    if (text == m_password)
        return;
    m_password = text;
    emit passwordChanged();
}

void DeletionForm::setCode(const QString &text)
{
    if (text == m_code)
        return;
    m_code = text;
    emit codeChanged();
}

void DeletionForm::clearTypedAfter(const Result<void> &result)
{
    // A finished action leaves the fields to the caller; an unknown outcome keeps them so the user
    // can try again without retyping.
    if (result.done() || (result.error && outcomeUnknown(*result.error)))
        return;
    setPassword(QString());
    setCode(QString());
}

QString DeletionForm::text(const char *key) const
{
    return m_translator ? m_translator->t(QString::fromLatin1(key)) : QString::fromLatin1(key);
}

bool DeletionForm::canSubmit() const
{
    // With two-factor on, a code of five characters keeps the button off. The length is the only
    // check here; the content is left to the service.
    return !busy() && !m_password.isEmpty() && (!totpOn() || m_code.size() == 6);
}

std::optional<QString> DeletionForm::codeToSend() const
{
    // Text left in the code field is not sent once two-factor reads as off.
    return totpOn() ? std::optional<QString>(m_code) : std::nullopt;
}

void DeletionForm::retryStatus()
{
    if (TotpEnabledHolder *holder = status())
        holder->invalidate();
}

QCoro::Task<> DeleteAccountViewModel::deleteNow()
{
    QPointer<CompanyDeletionController> actions = controller();
    // Checked again here because the form may have changed while the confirmation was open;
    // canSubmit also covers busy, so a second call does nothing.
    if (!canSubmit() || !actions)
        co_return;
    QPointer<DeleteAccountViewModel> self(this);
    auto write = actions->performAccountDeletion(codeToSend(), password());
    // Settled by the controller, not the page: the sign-out must follow even when the page went.
    auto settle = [actions]() -> QCoro::Task<Settled> {
        if (!actions)
            co_return Settled::Unclear;
        auto check = actions->settleAccountDeletion();
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QString(), settle);
    const Result<void> result = co_await std::move(submitted);
    // Done: the session has ended and the sign-in page replaces this one.
    if (!self || result.done())
        co_return;
    clearTypedAfter(result);
    // Only this refusal moves the user to another page.
    if (result.error && result.error->isServerError() && result.error->code() == QLatin1String("owner_must_delete_company"))
        emit companyPageNeeded();
}

QString DeleteCompanyViewModel::companySlug() const
{
    const auto u = user();
    return u ? u->tenant().slug() : QString();
}

bool DeleteCompanyViewModel::pending() const
{
    const auto u = user();
    return u && u->tenant().deletionPending();
}

QDateTime DeleteCompanyViewModel::dueAt() const
{
    const auto u = user();
    return u ? u->tenant().deletionDueAtOrInvalid() : QDateTime();
}

void DeleteCompanyViewModel::setSlugText(const QString &text)
{
    if (text == m_slugText)
        return;
    m_slugText = text;
    emit slugTextChanged();
    // The base constructor forwards only its own signals, so the slug has to announce the
    // canSubmit change itself.
    emit formChanged();
}

bool DeleteCompanyViewModel::canSubmit() const
{
    const QString slug = companySlug();
    // " Acme " matches the slug "acme". The empty check matters: with no user the slug is empty
    // and an untouched field would match it.
    return DeletionForm::canSubmit() && !slug.isEmpty() && m_slugText.trimmed().toLower() == slug.toLower();
}

QCoro::Task<> DeleteCompanyViewModel::schedule()
{
    QPointer<CompanyDeletionController> actions = controller();
    if (!canSubmit() || !actions)
        co_return;
    QPointer<DeleteCompanyViewModel> self(this);
    // Sends the slug of the signed-in user's company, not the typed text, which serves only as
    // confirmation.
    auto write = asWriteResult(actions->performCompanyDeletion(codeToSend(), password(), companySlug()));
    auto settle = [actions]() -> QCoro::Task<Settled> {
        if (!actions)
            co_return Settled::Unclear;
        // True: the lost request counts as applied if a deletion is now scheduled. The cancel
        // below asks for the opposite.
        auto check = actions->settleCompanyDeletion(true);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("company_delete.scheduled"), settle);
    const Result<void> result = co_await std::move(submitted);
    if (!self)
        co_return;
    if (!result.done()) {
        clearTypedAfter(result);
        co_return;
    }
    // Unlike account deletion, success leaves the user signed in and the page may stay open, so
    // the secrets and the confirmation are emptied here.
    setPassword(QString());
    setCode(QString());
    setSlugText(QString());
    emit toastRequested(result.message, false);
}

QCoro::Task<> DeleteCompanyViewModel::cancelScheduled()
{
    QPointer<CompanyDeletionController> actions = controller();
    // Only busy is tested, not canSubmit: a restore takes no password, code or slug.
    if (busy() || !actions)
        co_return;
    QPointer<DeleteCompanyViewModel> self(this);
    auto write = asWriteResult(actions->restoreCompany());
    auto settle = [actions]() -> QCoro::Task<Settled> {
        if (!actions)
            co_return Settled::Unclear;
        auto check = actions->settleCompanyDeletion(false);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("company_delete.cancelled"), settle);
    const Result<void> result = co_await std::move(submitted);
    if (self && result.done())
        emit toastRequested(result.message, false);
}

} // namespace pelvo
