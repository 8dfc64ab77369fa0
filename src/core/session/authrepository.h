#pragma once

#include "api/apiclient.h"
#include "api/apiresult.h"
#include "store/securestore.h"
#include "records/session.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace pelvo {


// The sign-in calls of the API and the last company slug in the secure store. Network
// operations never throw; they hand back an ApiResult.
class AuthRepository
{
public:
    AuthRepository(ApiClient *api, SecureStore *store);

    ApiClient *apiClient() const { return m_api; }
    SecureStore *secureStore() const { return m_store; }

    // POST /auth/login. The slug is stored before the reply is read, so it stays offered even
    // when the reply cannot be read. A keyring that refuses the slug or the tokens of this or a
    // later step leaves the session in memory for this run (ApiClient::sessionHeldInMemory).
    QCoro::Task<ApiResult<LoginOutcome>> login(QString tenant, QString email, QString password);
    // POST /auth/totp with the step token as bearer.
    QCoro::Task<ApiResult<LoginOutcome>> verifyTotp(QString code, QString totpToken);
    // POST /auth/change-password: a forced change carries its change token on the plain client;
    // a voluntary one (no token) goes through the session with its refresh rules.
    QCoro::Task<ApiResult<AppUser>> changePassword(std::optional<QString> changeToken, QString currentPassword,
                                                   QString newPassword);
    // GET /me.
    QCoro::Task<ApiResult<AppUser>> fetchMe();

    // A store that cannot be read gives none: the slug only pre-fills the sign-in form.
    QCoro::Task<std::optional<QString>> readTenantSlug();
    // Throws SecureStoreError.
    QCoro::Task<void> writeTenantSlug(QString slug);

    // The user's own sign-out: POST /auth/logout when a refresh token is stored (its outcome is
    // ignored), then forgetRefreshToken. A store failure of the latter passes on.
    QCoro::Task<void> clearStoredSession();
    // Drops the access token in memory, then deletes the stored refresh token (throws SecureStoreError).
    QCoro::Task<void> forgetRefreshToken();

private:
    QPointer<ApiClient> m_api;
    QPointer<SecureStore> m_store;
};

// Refreshes the stored session once and gives the user of the refresh reply, or none. The client's
// refresh callback is put back afterwards, whatever happened.
[[nodiscard]] QCoro::Task<std::optional<AppUser>> resumeSession(AuthRepository &repository);

} // namespace pelvo
