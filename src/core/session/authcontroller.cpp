/*
 * Holds the sign-in state and moves it between signed out, code step, forced password change and
 * signed in. Start-up restore, login, code check and password change wait for a reply and then
 * pass their outcome to setState(), which announces changes. Since the user can act during such a
 * wait, m_generation marks the session or step a call began in, and a late reply is dropped when
 * the number has moved on. Ending a session raises that number first, then stops the client and
 * the realtime link, and removes the stored tokens before the signed-out state is set. After each
 * wait the code checks that the controller still exists before it touches a member.
 */
#include "session/authcontroller.h"

#include "api/apiclient.h"
#include "realtime/realtimeservice.h"
#include "store/securestore.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSession, "pelvo.session")

namespace pelvo {

namespace {

// Only the kind goes to the log: the state holds the user's address and step tokens.
const char *kindName(AuthState::Kind kind)
{
    return QMetaEnum::fromType<AuthStateKind>().valueToKey(int(kind));
}

// True only for the same user id on both sides, so refreshed user data does not count as a new
// session.
bool sameSession(const AuthState &current, const AuthState &next)
{
    return current.kind() == AuthState::Kind::signedIn && next.kind() == AuthState::Kind::signedIn
           && current.user()->id() == next.user()->id();
}

} // namespace

AuthController::AuthController(ApiClient *api, SecureStore *store, RealtimeService *realtime, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_realtime(realtime)
    , m_repository(api, store)
    , m_loginService(&m_repository)
    , m_passwordService(&m_repository)
{
    // The callbacks hold a guarded pointer, so a late call after the controller is gone does
    // nothing.
    QPointer<AuthController> self(this);
    if (m_api)
        m_api->setOnSessionExpired([self] {
            if (self)
                self->signOut(QString::fromLatin1(kNoticeSessionExpired));
        });
    if (m_realtime)
        m_realtime->setOnUnauthorized([self] {
            if (self)
                self->signOut(QString::fromLatin1(kNoticeAccessRevoked));
        });
    // Runs from the event loop, after the constructor has returned, so the creator can connect to
    // stateChanged first.
    QTimer::singleShot(0, this, [this] { restoreSession(); });
}

AuthController::~AuthController()
{
    // Takes back what the constructor registered, so neither object is left holding a callback of
    // this controller.
    if (m_api)
        m_api->setOnSessionExpired({});
    if (m_realtime)
        m_realtime->setOnUnauthorized({});
}

std::optional<AppUser> AuthController::currentUser() const
{
    if (m_state.kind() == AuthState::Kind::signedIn)
        return m_state.user();
    return std::nullopt;
}

void AuthController::setState(AuthState next)
{
    // The number rises even when the next state equals the current one. Going back to the form
    // while already signed out emits nothing, yet still outdates a login under way.
    if (!sameSession(m_state, next))
        ++m_generation;
    if (next == m_state)
        return;
    // Reset here so that the next session can show the not-remembered notice once more.
    if (next.kind() == AuthState::Kind::signedOut)
        m_toldNotRemembered = false;
    AuthState previous = std::exchange(m_state, std::move(next));
    qCInfo(lcSession) << "session" << kindName(previous.kind()) << "->" << kindName(m_state.kind());
    emit stateChanged(previous, m_state);
}

// Every completed sign-in or restore ends here, while a mere refresh of the user goes through
// setState() alone and does not start realtime again. The state is set first, so directly
// connected listeners see the user before the realtime link starts.
void AuthController::setSignedIn(AppUser user)
{
    setState(AuthState::signedIn(std::move(user)));
    if (m_realtime)
        m_realtime->startRealtime();
    if (m_api && m_api->sessionHeldInMemory() && !m_toldNotRemembered) {
        m_toldNotRemembered = true;
        emit sessionNotRemembered();
    }
}

void AuthController::applyOutcome(const LoginOutcome &outcome, bool fromTotpStep)
{
    switch (outcome.kind()) {
    case LoginOutcome::Kind::signedIn:
        setSignedIn(outcome.user());
        break;
    case LoginOutcome::Kind::passwordChangeRequired:
        setState(AuthState::mustChangePassword(outcome.user(), outcome.reason(), outcome.changeToken()));
        break;
    case LoginOutcome::Kind::totpRequired:
        // A second code step after a code changes nothing.
        if (!fromTotpStep)
            setState(AuthState::totpRequired(outcome.user(), outcome.totpToken()));
        break;
    }
}

QCoro::Task<> AuthController::restoreSession()
{
    QPointer<AuthController> self(this);
    // Taken before the first wait. If it is 0 here and a login completes meanwhile, it is 1 or
    // more afterwards and the restored user is dropped.
    const quint64 generation = m_generation;
    const std::optional<QString> slug = co_await m_repository.readTenantSlug();
    if (!self)
        co_return;
    const std::optional<AppUser> user = co_await resumeSession(m_repository);
    // A sign-in or sign-out that happened meanwhile wins over the restore.
    if (!self || m_generation != generation)
        co_return;
    if (user)
        setSignedIn(*user);
    else
        setState(AuthState::signedOut(slug));
}

// Must be taken before the request is awaited; taken later, it would describe the state the reply
// arrives in and match every time.
AuthController::StepMark AuthController::stepMark() const
{
    return {m_generation, m_state.kind()};
}

// Tells whether a reply still belongs to the step that asked for it. In any state other than
// signed out the stored token is left alone, as it may belong to the session that took over.
QCoro::Task<bool> AuthController::stillAtStep(StepMark mark, QPointer<AuthController> self)
{
    if (m_generation == mark.generation && m_state.kind() == mark.kind)
        co_return true;
    // The user left this step (back to the form, or the session ended) while its reply was on
    // the way. Its tokens were already kept; without a session of its own they must not stay,
    // or the next start would sign in a session nobody finished.
    if (m_state.kind() == AuthState::Kind::signedOut) {
        try {
            co_await m_repository.forgetRefreshToken();
        } catch (const std::exception &) {
            qCWarning(lcSession) << "could not forget the tokens of a left sign-in step";
        }
        // The controller may have gone during the wait; false makes the callers return without
        // using a member.
        if (!self)
            co_return false;
    }
    qCInfo(lcSession) << "a sign-in step answered after it was left; its outcome is dropped";
    co_return false;
}

QCoro::Task<std::optional<ApiError>> AuthController::login(QString email, QString password, QString tenant)
{
    QPointer<AuthController> self(this);
    const auto step = stepMark();
    const ApiResult<LoginOutcome> result =
        co_await m_loginService.submitLogin(std::move(email), std::move(password), std::move(tenant));
    // The error is returned before the check of self because it needs only the local result.
    if (result.isErr())
        co_return result.error();
    if (!self)
        co_return std::nullopt;
    // For example, a login starts at number 3, the user goes back to the form and setState() makes
    // it 4: the reply no longer matches, and the caller gets a session-expired error instead of a
    // sign-in.
    if (!co_await stillAtStep(step, self))
        co_return ApiError::sessionExpired();
    applyOutcome(result.value(), false);
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiError>> AuthController::verifyTotp(QString code)
{
    // The code token exists only in this state, so the check has to come before it is read below.
    if (m_state.kind() != AuthState::Kind::totpRequired)
        co_return ApiError::sessionExpired();
    QPointer<AuthController> self(this);
    const auto step = stepMark();
    const ApiResult<LoginOutcome> result = co_await m_repository.verifyTotp(std::move(code), m_state.totpToken());
    if (result.isErr())
        co_return result.error();
    if (!self)
        co_return std::nullopt;
    if (!co_await stillAtStep(step, self))
        co_return ApiError::sessionExpired();
    applyOutcome(result.value(), true);
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiError>> AuthController::changePassword(QString currentPassword, QString newPassword)
{
    std::optional<QString> changeToken;
    switch (m_state.kind()) {
    case AuthState::Kind::mustChangePassword:
        changeToken = m_state.changeToken();
        break;
    // A signed-in user needs no change token; it stays empty and the current password stands for
    // the user.
    case AuthState::Kind::signedIn:
        break;
    default:
        co_return ApiError::sessionExpired();
    }
    // Both states let through by the switch carry a user. The address is copied now because the
    // state may change during the wait.
    const QString email = m_state.user()->email();
    QPointer<AuthController> self(this);
    const auto step = stepMark();
    const ApiResult<AppUser> result = co_await m_passwordService.submitPasswordChange(
        std::move(changeToken), std::move(currentPassword), email, std::move(newPassword));
    if (result.isErr())
        co_return result.error();
    if (!self)
        co_return std::nullopt;
    if (!co_await stillAtStep(step, self))
        co_return ApiError::sessionExpired();
    setSignedIn(result.value());
    co_return std::nullopt;
}

QCoro::Task<> AuthController::backToLogin()
{
    QPointer<AuthController> self(this);
    const std::optional<QString> slug = co_await m_repository.readTenantSlug();
    if (self)
        setState(AuthState::signedOut(slug));
}

void AuthController::endClientSession()
{
    // At once, before the steps that wait: nothing of this session may go out while the socket
    // closes and the stored tokens go. The log-out request needs only the stored refresh token.
    if (m_api)
        m_api->endSession();
}

QCoro::Task<> AuthController::endRealtimeAndTokens()
{
    QPointer<AuthController> self(this);
    if (m_realtime)
        co_await m_realtime->disconnectRealtime();
    if (!self)
        co_return;
    try {
        co_await m_repository.forgetRefreshToken();
    } catch (const SecureStoreError &) {
        // The state still ends: the user asked, or the server refused. A token left behind is
        // refused at the next start.
        qCWarning(lcSession) << "the stored session could not be deleted";
    }
}

// Ends the session from outside, with a notice for the form. An expired session and a refused
// realtime link can report at nearly the same time; the count lets only the first through, so its
// notice stands.
QCoro::Task<> AuthController::signOut(QString notice)
{
    const auto kind = m_state.kind();
    if ((kind != AuthState::Kind::signedIn && kind != AuthState::Kind::mustChangePassword) || m_endingSessions > 0)
        co_return;
    QPointer<AuthController> self(this);
    ++m_endingSessions;
    // Raised before any wait, so replies already on their way are outdated at once.
    const quint64 generation = ++m_generation;
    endClientSession();
    const std::optional<QString> slug = co_await m_repository.readTenantSlug();
    if (self)
        co_await endRealtimeAndTokens();
    if (!self)
        co_return;
    --m_endingSessions;
    // If this call set the number to 6 and a new sign-in made it 7 during the waits, the
    // signed-out state is not set over the new session.
    if (m_generation == generation)
        setState(AuthState::signedOut(slug, notice));
}

// The user's own log-out has no guard on the state and can overlap a running signOut(). That is
// why m_endingSessions is a count: with two endings under way it is 2, and signOut() stays blocked
// until both have finished.
QCoro::Task<> AuthController::logOut()
{
    QPointer<AuthController> self(this);
    ++m_endingSessions;
    ++m_generation;
    endClientSession();
    if (m_realtime)
        co_await m_realtime->disconnectRealtime();
    if (!self)
        co_return;
    try {
        // Must come after endClientSession() and while the refresh token is still stored, since
        // the log-out request is made with it. A failing store is logged and the log-out goes on.
        co_await m_repository.clearStoredSession();
    } catch (const SecureStoreError &) {
        qCWarning(lcSession) << "the stored session could not be deleted";
    }
    if (!self)
        co_return;
    const std::optional<QString> slug = co_await m_repository.readTenantSlug();
    if (!self)
        co_return;
    --m_endingSessions;
    setState(AuthState::signedOut(slug));
}

// Leaves out clearStoredSession(), which logOut() uses, and only forgets the local token; the
// notice then tells the form why the session ended.
QCoro::Task<> AuthController::signOutAfterAccountDeletion()
{
    QPointer<AuthController> self(this);
    ++m_endingSessions;
    ++m_generation;
    endClientSession();
    co_await endRealtimeAndTokens();
    if (!self)
        co_return;
    const std::optional<QString> slug = co_await m_repository.readTenantSlug();
    if (!self)
        co_return;
    --m_endingSessions;
    setState(AuthState::signedOut(slug, QString::fromLatin1(kNoticeAccountDeleted)));
}

QCoro::Task<std::optional<ApiError>> AuthController::refreshCurrentUser()
{
    if (m_state.kind() != AuthState::Kind::signedIn)
        co_return ApiError::sessionExpired();
    QPointer<AuthController> self(this);
    const quint64 generation = m_generation;
    const ApiResult<AppUser> result = co_await m_repository.fetchMe();
    if (result.isErr())
        co_return result.error();
    // Only the session that asked takes the reply: after a sign-out, or another user's sign-in,
    // it would bring back a user who is gone.
    if (self && m_generation == generation && m_state.kind() == AuthState::Kind::signedIn)
        setState(AuthState::signedIn(result.value()));
    // A dropped reply is no error for the caller, so an empty result does not prove that the state
    // was updated.
    co_return std::nullopt;
}

// Changes only the local copy of the tenant, without a request. The user id stays the same, so the
// generation does not move and calls under way remain valid.
void AuthController::setTenantDeletionDate(std::optional<QDateTime> dueAt)
{
    if (m_state.kind() != AuthState::Kind::signedIn)
        return;
    const AppUser &user = *m_state.user();
    setState(AuthState::signedIn(user.withTenant(user.tenant().withDeletionDueAt(std::move(dueAt)))));
}

} // namespace pelvo
