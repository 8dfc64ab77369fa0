#include "session/companydeletion.h"

#include "i18n/translator.h"
#include "session/accountrepository.h"
#include "session/authcontroller.h"

namespace pelvo {

CompanyDeletionController::CompanyDeletionController(AccountRepository *repository, AuthController *auth,
                                                     QObject *parent)
    : QObject(parent), m_repository(repository), m_auth(auth)
{
}

QCoro::Task<std::optional<ApiError>> CompanyDeletionController::performAccountDeletion(std::optional<QString> code,
                                                                                    QString password)
{
    if (!m_repository)
        co_return ApiError::networkError(QStringLiteral("cancel"));
    QPointer<CompanyDeletionController> self(this);
    QPointer<AuthController> auth = m_auth;
    auto request = m_repository->requestAccountDeletion(password, code);
    const ApiResult<void> result = co_await std::move(request);
    if (result.isOk()) {
        if (auth) {
            auto signOut = auth->signOutAfterAccountDeletion();
            co_await std::move(signOut);
        }
        co_return std::nullopt;
    }
    const ApiError error = result.error();
    if (error.isServerError() && error.code() == QLatin1String("owner_must_delete_company") && auth) {
        auto refresh = auth->refreshCurrentUser();
        const std::optional<ApiError> ignored = co_await std::move(refresh);
        Q_UNUSED(ignored)
    }
    co_return error;
}

QCoro::Task<std::optional<ApiError>> CompanyDeletionController::performCompanyDeletion(std::optional<QString> code,
                                                                                    QString password, QString slug)
{
    if (!m_repository)
        co_return ApiError::networkError(QStringLiteral("cancel"));
    QPointer<AuthController> auth = m_auth;
    auto request = m_repository->requestCompanyDeletion(password, code, slug);
    const ApiResult<QDateTime> result = co_await std::move(request);
    if (result.isOk() && auth)
        auth->setTenantDeletionDate(result.value());
    if (auth) {
        auto refresh = auth->refreshCurrentUser();
        const std::optional<ApiError> ignored = co_await std::move(refresh);
        Q_UNUSED(ignored)
    }
    if (result.isErr())
        co_return result.error();
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiError>> CompanyDeletionController::restoreCompany()
{
    if (!m_repository)
        co_return ApiError::networkError(QStringLiteral("cancel"));
    QPointer<CompanyDeletionController> self(this);
    const ApiResult<void> result = co_await m_repository->requestCompanyRestore();
    const bool nothingPending = result.isErr() && result.error().isServerError()
                                && result.error().code() == QLatin1String("no_deletion_pending");
    if (result.isErr() && !nothingPending)
        co_return result.error();
    if (!self || !m_auth)
        co_return std::nullopt;
    QPointer<AuthController> auth = m_auth;
    auth->setTenantDeletionDate(std::nullopt);
    if (auth) {
        const std::optional<ApiError> ignored = co_await auth->refreshCurrentUser();
        Q_UNUSED(ignored)
    }
    co_return std::nullopt;
}

CompanyDeletionBannerModel::CompanyDeletionBannerModel(CompanyDeletionController *controller, AuthController *auth,
                                                       Translator *translator, QObject *parent)
    : QObject(parent), m_controller(controller), m_auth(auth), m_translator(translator)
{
    if (m_auth)
        connect(m_auth, &AuthController::stateChanged, this, &CompanyDeletionBannerModel::changed);
}

bool CompanyDeletionBannerModel::shown() const
{
    const std::optional<AppUser> user = m_auth ? m_auth->currentUser() : std::nullopt;
    return user && user->role() == Role::owner && user->tenant().deletionPending();
}

QDateTime CompanyDeletionBannerModel::dueAt() const
{
    const std::optional<AppUser> user = m_auth ? m_auth->currentUser() : std::nullopt;
    return user ? user->tenant().deletionDueAtOrInvalid() : QDateTime();
}

void CompanyDeletionBannerModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QCoro::Task<> CompanyDeletionBannerModel::restorePressed()
{
    if (m_busy || !m_controller)
        co_return;
    QPointer<CompanyDeletionBannerModel> self(this);
    setBusy(true);
    const std::optional<ApiError> error = co_await m_controller->restoreCompany();
    // The banner may have gone meanwhile; then nobody is left to tell.
    if (!self)
        co_return;
    setBusy(false);
    if (error) {
        emit toastRequested(pelvo::errorMessage(*error, m_translator), true);
        co_return;
    }
    if (m_translator) {
        emit toastRequested(m_translator->t(QStringLiteral("company_delete.cancelled")), false);
    } else {
        const Translator fallback;
        emit toastRequested(fallback.t(QStringLiteral("company_delete.cancelled")), false);
    }
}

} // namespace pelvo
