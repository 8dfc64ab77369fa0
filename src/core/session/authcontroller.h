#pragma once

#include "api/apierror.h"
#include "realtime/realtimeservice.h"
#include "records/session.h"
#include "session/authrepository.h"
#include "session/signinservices.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pelvo {


// Holds the one session state of the app: restores it at start, applies every sign-in step,
// signs out. Operations that can fail give the ApiError of the failed step, or none; none of
// them throws. Made once by the container and kept for the program's life.
class AuthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The session is held by the container")
    Q_PROPERTY(pelvo::AuthState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY stateChanged)
    Q_PROPERTY(pelvo::AppUser currentUser READ currentUserOrEmpty NOTIFY stateChanged)

public:
    static constexpr auto kNoticeSessionExpired = "session_expired";
    static constexpr auto kNoticeAccessRevoked = "access_revoked";
    static constexpr auto kNoticeAccountDeleted = "account_deleted";

    // Installs the client's session-expired callback and the channel's unauthorised callback,
    // and starts the restore right after the event loop turns.
    AuthController(ApiClient *api, SecureStore *store, RealtimeService *realtime, QObject *parent = nullptr);
    ~AuthController() override;

    const AuthState &state() const { return m_state; }
    bool isSignedIn() const { return m_state.kind() == AuthState::Kind::signedIn; }
    // The user of the signed-in state; none in every other state.
    std::optional<AppUser> currentUser() const;
    AppUser currentUserOrEmpty() const { return currentUser().value_or(AppUser()); }

    AuthRepository &repository() { return m_repository; }
    // Raised whenever one session ends or another begins; a reply that was asked for under an
    // older generation is not applied.
    quint64 sessionGeneration() const { return m_generation; }

    QCoro::Task<> restoreSession();
    QCoro::Task<std::optional<ApiError>> login(QString email, QString password, QString tenant);
    QCoro::Task<std::optional<ApiError>> verifyTotp(QString code);
    QCoro::Task<std::optional<ApiError>> changePassword(QString currentPassword, QString newPassword);
    // Back to the sign-in form from a pending step; touches no token and no channel.
    QCoro::Task<> backToLogin();
    // Ends the session without a log-out request; only while signed in or changing a forced password.
    QCoro::Task<> signOut(QString notice);
    // The user's own sign-out, in any state.
    QCoro::Task<> logOut();
    // After the account was deleted on the server, in any state.
    QCoro::Task<> signOutAfterAccountDeletion();
    // Reloads the signed-in user from "/me"; a reply is applied only to the session that asked.
    QCoro::Task<std::optional<ApiError>> refreshCurrentUser();
    // Signed in only: the user's company with this deletion due date, or none.
    void setTenantDeletionDate(std::optional<QDateTime> dueAt);
    // Signs the user in and starts the realtime channel.
    void setSignedIn(AppUser user);

signals:
    void stateChanged(const pelvo::AuthState &previous, const pelvo::AuthState &next);
    // Once per session, when it signs in with its secrets in memory only: the keyring refused
    // them, so the next start will not find it.
    void sessionNotRemembered();

private:
    struct StepMark {
        quint64 generation;
        AuthState::Kind kind;
    };
    StepMark stepMark() const;
    // Whether the state is still the step that sent a request; forgets tokens of a left step.
    QCoro::Task<bool> stillAtStep(StepMark mark, QPointer<AuthController> self);
    void setState(AuthState next);
    void applyOutcome(const LoginOutcome &outcome, bool fromTotpStep);
    void endClientSession();
    QCoro::Task<> endRealtimeAndTokens();

    QPointer<ApiClient> m_api;
    QPointer<RealtimeService> m_realtime;
    AuthRepository m_repository;
    LoginService m_loginService;
    PasswordChangeService m_passwordService;
    AuthState m_state;
    quint64 m_generation = 0;
    // Sign-outs under way; a further automatic sign-out meanwhile has nothing to add.
    int m_endingSessions = 0;
    bool m_toldNotRemembered = false;
};

} // namespace pelvo
