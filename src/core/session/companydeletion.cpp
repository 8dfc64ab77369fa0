/*
 * Deletes the user's account or the whole company, takes a company deletion back, and feeds the
 * banner that announces a pending one. The perform and restore operations send the request and
 * bring the AuthController in line with the result. The settle operations serve the case of a lost
 * reply: they read the user again and judge from that whether the request took effect. The banner
 * follows the user held by the AuthController and uses both kinds when its restore button is
 * pressed.
 */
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

QCoro::Task<ApiResult<void>> CompanyDeletionController::performAccountDeletion(std::optional<QString> code, QString password)
{
    if (!m_repository)
        co_return ApiResult<void>::err(ApiError::networkError(QStringLiteral("cancel")));
    // Copied before the wait, so the code after it touches no member of this controller.
    QPointer<AuthController> auth = m_auth;
    auto request = m_repository->requestAccountDeletion(password, code);
    const ApiResult<void> result = co_await std::move(request);
    if (result.isOk()) {
        if (auth) {
            auto signOut = auth->signOutAfterAccountDeletion();
            co_await std::move(signOut);
        }
        co_return result;
    }
    const ApiError error = result.error();
    // This refusal means that the user owns the company, which the held user may not show yet, so
    // it is read again. The caller still gets the refusal, whatever the refresh gives.
    if (error.isServerError() && error.code() == QLatin1String("owner_must_delete_company") && auth) {
        auto refresh = auth->refreshCurrentUser();
        const std::optional<ApiError> ignored = co_await std::move(refresh);
        Q_UNUSED(ignored)
    }
    co_return result;
}

QCoro::Task<Settled> CompanyDeletionController::settleAccountDeletion()
{
    QPointer<AuthController> auth = m_auth;
    if (!auth)
        co_return Settled::Unclear;
    // A session that has already ended is taken as the account being gone, without asking the
    // service.
    bool gone = !auth->isSignedIn();
    if (!gone) {
        auto probe = auth->repository().fetchMe();
        const ApiResult<AppUser> me = co_await std::move(probe);
        if (!auth)
            co_return Settled::Unclear;
        // An answer from "/me" shows that the account still exists.
        if (me.isOk())
            co_return Settled::NotDone;
        // An expired session, or a sign-out that happened during the probe, counts as gone. Any
        // other error, such as a lost connection, proves nothing and ends as Unclear.
        gone = me.error().isSessionExpired() || !auth->isSignedIn();
    }
    if (!gone)
        co_return Settled::Unclear;
    auto signOut = auth->signOutAfterAccountDeletion();
    co_await std::move(signOut);
    co_return Settled::Done;
}

QCoro::Task<std::optional<ApiError>> CompanyDeletionController::performCompanyDeletion(std::optional<QString> code,
                                                                                    QString password, QString slug)
{
    if (!m_repository)
        co_return ApiError::networkError(QStringLiteral("cancel"));
    QPointer<AuthController> auth = m_auth;
    auto request = m_repository->requestCompanyDeletion(password, code, slug);
    const ApiResult<QDateTime> result = co_await std::move(request);
    // Entered at once, so the due date does not depend on the refresh below succeeding.
    if (result.isOk() && auth)
        auth->setTenantDeletionDate(result.value());
    // A lost reply is settled by the form, which reads the user itself.
    if (auth && (result.isOk() || !FormBase::outcomeUnknown(result.error()))) {
        // Runs after a success and after a clear refusal alike; its own error is dropped, and the
        // result of the deletion request is what the caller gets.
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
    // Nothing pending is what a restore is meant to reach, so this refusal is handled as success,
    // for instance when the deletion was already taken back elsewhere.
    const bool nothingPending = result.isErr() && result.error().isServerError()
                                && result.error().code() == QLatin1String("no_deletion_pending");
    if (result.isErr() && !nothingPending)
        co_return result.error();
    // m_auth is a member, so this object must be known to be alive before it is read after the
    // wait.
    if (!self || !m_auth)
        co_return std::nullopt;
    QPointer<AuthController> auth = m_auth;
    auth->setTenantDeletionDate(std::nullopt);
    // Tested again because listeners to the state change may run in the call above.
    if (auth) {
        const std::optional<ApiError> ignored = co_await auth->refreshCurrentUser();
        Q_UNUSED(ignored)
    }
    co_return std::nullopt;
}

QCoro::Task<Settled> CompanyDeletionController::settleCompanyDeletion(bool pending)
{
    QPointer<AuthController> auth = m_auth;
    if (!auth)
        co_return Settled::Unclear;
    auto refresh = auth->refreshCurrentUser();
    const std::optional<ApiError> error = co_await std::move(refresh);
    const std::optional<AppUser> user = auth ? auth->currentUser() : std::nullopt;
    // Without a fresh user there is nothing to compare, so the question stays open.
    if (error || !user)
        co_return Settled::Unclear;
    // The argument is the state hoped for: true after a deletion request, false after a restore.
    // With false and a company still pending deletion, the answer is NotDone.
    co_return user->tenant().deletionPending() == pending ? Settled::Done : Settled::NotDone;
}

CompanyDeletionBannerViewModel::CompanyDeletionBannerViewModel(CompanyDeletionController *controller, AuthController *auth,
                                                       Translator *translator, QObject *parent)
    : QObject(parent), m_controller(controller), m_auth(auth), m_translator(translator)
{
    // One signal serves all the derived values, which are computed from the current user on each
    // read and not stored here.
    if (m_auth)
        connect(m_auth, &AuthController::stateChanged, this, &CompanyDeletionBannerViewModel::changed);
}

bool CompanyDeletionBannerViewModel::shown() const
{
    const std::optional<AppUser> user = m_auth ? m_auth->currentUser() : std::nullopt;
    // Only the owner sees the banner; other roles do not, even while the deletion is pending.
    return user && user->role() == Role::owner && user->tenant().deletionPending();
}

QDateTime CompanyDeletionBannerViewModel::dueAt() const
{
    const std::optional<AppUser> user = m_auth ? m_auth->currentUser() : std::nullopt;
    return user ? user->tenant().deletionDueAtOrInvalid() : QDateTime();
}

void CompanyDeletionBannerViewModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QCoro::Task<> CompanyDeletionBannerViewModel::restorePressed()
{
    // A second press while the first is still running is ignored.
    if (m_busy || !m_controller)
        co_return;
    QPointer<CompanyDeletionBannerViewModel> self(this);
    QPointer<CompanyDeletionController> controller = m_controller;
    setBusy(true);
    std::optional<ApiError> error = co_await m_controller->restoreCompany();
    // A lost reply is settled by the user read again before anything is told.
    Settled settled = error ? Settled::NotDone : Settled::Done;
    // Only an unknown outcome is looked into; a clear refusal stays NotDone. Passing false asks
    // whether the deletion is no longer pending.
    if (error && FormBase::outcomeUnknown(*error) && controller) {
        auto check = controller->settleCompanyDeletion(false);
        settled = co_await std::move(check);
    }
    // The banner may have gone meanwhile; then nobody is left to tell.
    if (!self)
        co_return;
    setBusy(false);
    const Translator fallback;
    const Translator &tr = m_translator ? *m_translator : fallback;
    // The last branch may dereference the error: without one the outcome is Done from the start,
    // and the check that could change it runs only when there is an error.
    if (settled == Settled::Done)
        emit toastRequested(tr.t(QStringLiteral("company_delete.cancelled")), false);
    else if (settled == Settled::Unclear)
        emit toastRequested(tr.t(QString::fromLatin1(FormBase::kUnclearKey)), true);
    else
        emit toastRequested(pelvo::errorMessage(*error, m_translator), true);
}

} // namespace pelvo
