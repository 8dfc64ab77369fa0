/*
 * Sends the sign-in, code, password, "/me" and log-out requests, and keeps the secrets they bring
 * in the keyring or, when that refuses, in memory. Each request is a coroutine lambda run through
 * runApiCall, so an ApiError thrown inside it comes back as an ApiResult. The three sign-in steps
 * share one path: post, keep the secrets, then parse the reply. Client and store are held through
 * QPointer copies that are tested again after waits, because either may be destroyed meanwhile.
 * Restoring a session works differently: it listens in on the client's token refresh to pick up
 * the user.
 */
#include "session/authrepository.h"

#include "api/apiclient.h"
#include "store/securestore.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <memory>

Q_LOGGING_CATEGORY(lcAuth, "pelvo.auth")

namespace pelvo {

namespace {

const QString kTenantSlugKey = QString::fromLatin1(SecureStore::kTenantSlug);

// A reply that cannot be read ends the step as an unknown error.
template <typename T>
T readOrThrow(ReadResult<T> read)
{
    if (!read.ok())
        throw ApiError::unknownError(read.error());
    return std::move(read).value();
}

const QString kRefreshTokenKey = QString::fromLatin1(SecureStore::kRefreshToken);

// Keeps the tokens of a sign-in step the service accepted, and the company slug with a login.
// A keyring that refuses them (locked, no unlocked collection) must not lose a session the
// service already opened: the secrets then stay in memory for this run, and what the keyring
// did take is removed again, so the next start finds no half-stored session.
QCoro::Task<void> keepSignInSecrets(QPointer<ApiClient> api, QPointer<SecureStore> store, QJsonObject reply,
                                    std::optional<QString> slug)
{
    // A session already held in memory (the code step after a refused login) stays there.
    bool remembered = api && !api->sessionHeldInMemory();
    // The slug goes first. If the keyring refuses it, the tokens are not offered to the keyring at
    // all and the step goes straight to memory. The code and password steps pass no slug and skip
    // this write.
    if (remembered && slug && store) {
        try {
            co_await store->write(kTenantSlugKey, *slug);
        } catch (const SecureStoreError &) {
            remembered = false;
        }
    }
    if (!api)
        throw ApiError::networkError(QStringLiteral("cancel"));
    if (remembered) {
        // C++ forbids co_await inside a catch handler, so the handler is left empty and the
        // fallback follows the block. It is reached when the keyring refused the slug or the
        // tokens, or when the session was in memory already. Errors other than SecureStoreError
        // pass on to the caller.
        try {
            co_await api->storeSessionTokens(reply);
            co_return;
        } catch (const SecureStoreError &) {
        }
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
    }
    // Read before the flag is raised, because it decides below whether there is anything to clean
    // up. Example: a login is refused, so this is false, the flag is raised and both keys are
    // removed; the code step that follows finds true, keeps its tokens and returns.
    const bool alreadyHeld = api->sessionHeldInMemory();
    if (!alreadyHeld) {
        qCWarning(lcAuth) << "the keyring refused the sign-in; the session holds for this run only";
        api->holdSessionInMemory(true);
    }
    // Must come after the flag is raised, otherwise the tokens would be offered to the keyring
    // that has just refused them.
    co_await api->storeSessionTokens(reply);
    if (alreadyHeld || !store)
        co_return;
    // Both keys are removed whichever write failed: if login stored its slug and the code step's
    // tokens are then refused, that slug goes too. Each removal has its own try, so a failure on
    // the first key does not keep the second from being tried.
    for (const QString &key : {kTenantSlugKey, kRefreshTokenKey}) {
        try {
            co_await store->remove(key);
        } catch (const SecureStoreError &) {
            qCWarning(lcAuth) << "a partly stored sign-in could not be removed from the keyring";
        }
        if (!store)
            break;
    }
}

} // namespace

AuthRepository::AuthRepository(ApiClient *api, SecureStore *store) : m_api(api), m_store(store) {}

QCoro::Task<ApiResult<LoginOutcome>> AuthRepository::login(QString tenant, QString email, QString password)
{
    // The lambda captures these copies and not the repository itself, so nothing after a wait
    // reads a member. A QPointer turns null when its object is destroyed, which is what the tests
    // inside the lambda rely on.
    QPointer<ApiClient> api = m_api;
    QPointer<SecureStore> store = m_store;
    // Named first: g++ 12 mishandles a capturing lambda passed as a temporary inside co_await.
    auto call = [api, store, tenant, email, password]() -> QCoro::Task<LoginOutcome> {
        if (!api || !store)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject body{{QStringLiteral("tenant"), tenant},
                               {QStringLiteral("email"), email},
                               {QStringLiteral("password"), password}};
        const QString path = QStringLiteral("/auth/login");
        const QJsonObject reply = co_await api->postJson(path, body, false);
        if (!api || !store)
            throw ApiError::networkError(QStringLiteral("cancel"));
        // A new sign-in asks the keyring again, even when an earlier one was refused.
        api->holdSessionInMemory(false);
        co_await keepSignInSecrets(api, store, reply, tenant);
        co_return readOrThrow(parseLoginOutcome(reply));
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<LoginOutcome>> AuthRepository::verifyTotp(QString code, QString totpToken)
{
    QPointer<ApiClient> api = m_api;
    QPointer<SecureStore> store = m_store;
    // Named first: g++ 12 mishandles a capturing lambda passed as a temporary inside co_await.
    auto call = [api, store, code, totpToken]() -> QCoro::Task<LoginOutcome> {
        // Only the client is required here, unlike in login: without a store the secrets are still
        // handed to the client, and the keyring clean-up is left out.
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        // Built before the co_await: g++ 12 cannot keep literal temporaries across one.
        const QString path = QStringLiteral("/auth/totp");
        const QJsonObject body{{QStringLiteral("code"), code}};
        const QJsonObject reply = co_await api->postJson(path, body, false, totpToken);
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        // No slug is passed, since the login step has already dealt with it.
        co_await keepSignInSecrets(api, store, reply, std::nullopt);
        co_return readOrThrow(parseLoginOutcome(reply));
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<AppUser>> AuthRepository::changePassword(std::optional<QString> changeToken,
                                                               QString currentPassword, QString newPassword)
{
    QPointer<ApiClient> api = m_api;
    QPointer<SecureStore> store = m_store;
    // Named first: g++ 12 mishandles a capturing lambda passed as a temporary inside co_await.
    auto call = [api, store, changeToken, currentPassword, newPassword]() -> QCoro::Task<AppUser> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject body{{QStringLiteral("current_password"), currentPassword},
                               {QStringLiteral("new_password"), newPassword}};
        const QString path = QStringLiteral("/auth/change-password");
        QJsonObject reply;
        // With a change token the request carries that token as bearer; without one it runs under
        // the current session.
        if (changeToken)
            reply = co_await api->postJson(path, body, false, *changeToken);
        else
            reply = co_await api->postJson(path, body, true);
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        co_await keepSignInSecrets(api, store, reply, std::nullopt);
        // The user sits under "user" in this reply. If that is missing or not an object,
        // toObject() gives an empty object and parseAppUser decides what that means.
        co_return readOrThrow(parseAppUser(reply.value(QLatin1String("user")).toObject()));
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<AppUser>> AuthRepository::fetchMe()
{
    QPointer<ApiClient> api = m_api;
    // Named first: g++ 12 mishandles a capturing lambda passed as a temporary inside co_await.
    auto call = [api]() -> QCoro::Task<AppUser> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QString path = QStringLiteral("/me");
        const QJsonObject reply = co_await api->getJson(path);
        // Here the whole reply is the user, not a "user" member of it.
        co_return readOrThrow(parseAppUser(reply));
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<QString>> AuthRepository::readTenantSlug()
{
    QPointer<SecureStore> store = m_store;
    if (!store)
        co_return std::nullopt;
    try {
        co_return co_await store->read(kTenantSlugKey);
    } catch (const SecureStoreError &) {
        qCWarning(lcAuth) << "the stored company slug could not be read";
        co_return std::nullopt;
    }
}

QCoro::Task<void> AuthRepository::writeTenantSlug(QString slug)
{
    QPointer<SecureStore> store = m_store;
    // Without a store this does nothing and reports nothing.
    if (store)
        co_await store->write(kTenantSlugKey, slug);
}

QCoro::Task<void> AuthRepository::clearStoredSession()
{
    QPointer<ApiClient> api = m_api;
    if (!api)
        co_return;
    std::optional<QString> token;
    // The token has to be read before forgetRefreshToken deletes it. If the read fails, the
    // log-out request is skipped, but the session is still forgotten below.
    try {
        token = co_await api->readRefreshToken();
    } catch (const SecureStoreError &) {
        qCWarning(lcAuth) << "the stored session could not be read for the log-out";
    }
    // The client is tested again because it may have gone during the read.
    if (token && !token->isEmpty() && api) {
        auto call = [api, token]() -> QCoro::Task<QJsonObject> {
            if (!api)
                throw ApiError::networkError(QStringLiteral("cancel"));
            const QString path = QStringLiteral("/auth/logout");
            const QJsonObject body{{QStringLiteral("refresh_token"), *token}};
            co_return co_await api->postJson(path, body, false);
        };
        auto task = runApiCall(std::move(call));
        const ApiResult<QJsonObject> ignored = co_await std::move(task);
        // A failed request is only logged: the user is signed out on this device even when the
        // service cannot be reached.
        if (ignored.isErr())
            qCInfo(lcAuth) << "log-out request failed:" << ignored.error().toString();
    }
    co_await forgetRefreshToken();
}

QCoro::Task<void> AuthRepository::forgetRefreshToken()
{
    QPointer<ApiClient> api = m_api;
    if (!api)
        co_return;
    // The memory side goes first, so a store that throws on the delete cannot keep the session
    // alive in the client.
    api->endSession();
    co_await api->deleteRefreshToken();
}

QCoro::Task<std::optional<AppUser>> resumeSession(AuthRepository &repository)
{
    QPointer<ApiClient> api = repository.apiClient();
    if (!api)
        co_return std::nullopt;
    const ApiClient::SessionRefreshedCallback previous = api->onSessionRefreshed();
    // Shared with the callback, so that the callback never refers to this coroutine's own frame,
    // whatever the time at which it runs.
    auto kept = std::make_shared<std::optional<AppUser>>();
    // Takes the place of the installed callback for one refresh and passes each reply on to it, so
    // the earlier listener misses nothing. A missing or unreadable user leaves the shared slot
    // empty.
    api->setOnSessionRefreshed([kept, previous](const QJsonObject &reply) {
        const QJsonValue user = reply.value(QLatin1String("user"));
        if (user.isObject()) {
            ReadResult<AppUser> read = parseAppUser(user.toObject());
            if (read.ok())
                *kept = std::move(read).value();
            else
                qCWarning(lcAuth) << "the refreshed session carries no readable user:" << read.error();
        }
        if (previous)
            previous(reply);
    });
    bool refreshed = false;
    try {
        // Any exception counts as not refreshed, so execution always gets to the lines below that
        // put the earlier callback back.
        refreshed = co_await api->refreshAccessToken();
    } catch (...) {
        qCWarning(lcAuth) << "the stored session could not be restored";
    }
    if (api)
        api->setOnSessionRefreshed(previous);
    // Both are needed: a refresh that worked but brought no readable user still gives none.
    if (refreshed && *kept)
        co_return **kept;
    co_return std::nullopt;
}

} // namespace pelvo
