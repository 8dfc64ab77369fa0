#include "deletionviewmodels.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "platform/secretmemory.h"
#include "repositories/security/securityrepository.h"
#include "session/companydeletion.h"

#include <QQmlEngine>

namespace pelvo {

QDateTime deletionDateFromNow(const QDateTime &now)
{
    return now.addDays(30);
}

DeletionForm::DeletionForm(QObject *parent) : QObject(parent)
{
    for (auto changed : {&DeletionForm::passwordChanged, &DeletionForm::codeChanged, &DeletionForm::busyChanged,
                         &DeletionForm::userChanged})
        connect(this, changed, this, &DeletionForm::formChanged);
}

// Typed secrets leave memory with their page.
DeletionForm::~DeletionForm()
{
    wipeSecret(m_password);
    wipeSecret(m_code);
}

void DeletionForm::classBegin()
{
    setContainer(AppContainer::of(qmlEngine(this)));
}

void DeletionForm::setContainer(AppContainer *container)
{
    m_container = container;
    m_translator = container ? container->translator() : nullptr;
    if (!container)
        return;
    connect(container, &AppContainer::currentUserChanged, this, &DeletionForm::userChanged);
    if (m_translator)
        connect(m_translator, &Translator::revisionChanged, this, &DeletionForm::errorTextChanged);
    if (statusNeeded()) {
        TotpEnabledHolder *holder = container->totpEnabled();
        connect(holder, &StateHolder::dataChanged, this, &DeletionForm::formChanged);
    }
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

void DeletionForm::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void DeletionForm::setError(std::optional<ApiError> error)
{
    m_error = std::move(error);
    emit errorTextChanged();
}

QString DeletionForm::errorText() const
{
    if (!m_error)
        return {};
    return m_translator ? errorMessage(*m_error, *m_translator) : m_error->code();
}

QString DeletionForm::text(const char *key) const
{
    return m_translator ? m_translator->t(QString::fromLatin1(key)) : QString::fromLatin1(key);
}

bool DeletionForm::canSubmit() const
{
    return !m_busy && !m_password.isEmpty() && (!totpOn() || m_code.size() == 6);
}

std::optional<QString> DeletionForm::codeToSend() const
{
    return totpOn() ? std::optional<QString>(m_code) : std::nullopt;
}

void DeletionForm::retryStatus()
{
    if (TotpEnabledHolder *holder = status())
        holder->invalidate();
}

QCoro::Task<> DeleteAccountViewModel::submit()
{
    CompanyDeletionController *actions = controller();
    if (!canSubmit() || !actions)
        co_return;
    QPointer<DeleteAccountViewModel> self(this);
    setBusy(true);
    setError(std::nullopt);
    auto request = actions->performAccountDeletion(codeToSend(), password());
    const std::optional<ApiError> error = co_await std::move(request);
    // On success the session ends and the sign-in page replaces this one; it stays busy till then.
    if (!self || !error)
        co_return;
    setBusy(false);
    setPassword(QString());
    setCode(QString());
    setError(*error);
    if (error->isServerError() && error->code() == QLatin1String("owner_must_delete_company"))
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
    emit formChanged();
}

bool DeleteCompanyViewModel::canSubmit() const
{
    const QString slug = companySlug();
    return DeletionForm::canSubmit() && !slug.isEmpty() && m_slugText.trimmed().toLower() == slug.toLower();
}

QCoro::Task<> DeleteCompanyViewModel::schedule()
{
    CompanyDeletionController *actions = controller();
    if (!canSubmit() || !actions)
        co_return;
    QPointer<DeleteCompanyViewModel> self(this);
    setBusy(true);
    setError(std::nullopt);
    auto request = actions->performCompanyDeletion(codeToSend(), password(), companySlug());
    const std::optional<ApiError> error = co_await std::move(request);
    if (!self)
        co_return;
    setBusy(false);
    setPassword(QString());
    setCode(QString());
    if (error) {
        setError(*error);
        co_return;
    }
    setSlugText(QString());
    emit toastRequested(text("company_delete.scheduled"), false);
}

QCoro::Task<> DeleteCompanyViewModel::cancelScheduled()
{
    CompanyDeletionController *actions = controller();
    if (busy() || !actions)
        co_return;
    QPointer<DeleteCompanyViewModel> self(this);
    setBusy(true);
    setError(std::nullopt);
    auto request = actions->restoreCompany();
    const std::optional<ApiError> error = co_await std::move(request);
    if (!self)
        co_return;
    setBusy(false);
    setError(error);
    if (!error)
        emit toastRequested(text("company_delete.cancelled"), false);
}

} // namespace pelvo
