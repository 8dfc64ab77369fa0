/*
 * Sends the signed-in user's two-factor requests and tracks whether two-factor sign-in is on. The
 * repository methods build a body or path, add a reader where the reply matters, and leave the
 * sending to the api helpers. The holder is not tied to the repository: it gets its loader and its
 * user source as functions, and remembers which user id its value belongs to.
 */
#include "repositories/security/securityrepository.h"

#include "api/apicall.h"

#include <QJsonValue>

namespace pelvo {

TotpSetup TotpSetup::fromJson(const QJsonObject &json)
{
    return {json.value(QStringLiteral("secret")).toString(), json.value(QStringLiteral("otpauth_url")).toString()};
}

SecurityRepository::SecurityRepository(ApiClient *api, QObject *parent) : QObject(parent), m_api(api) {}

QCoro::Task<ApiResult<bool>> SecurityRepository::totpEnabled()
{
    auto read = [](const QJsonObject &me) -> ReadResult<bool> {
        // A missing flag, null, 1 or the text "true" all read as false here, not as a failed
        // reply.
        const QJsonValue flag = me.value(QStringLiteral("totp_enabled"));
        return flag.isBool() && flag.toBool();
    };
    auto task = api::getRecord<bool>(m_api, QStringLiteral("/me"), std::move(read));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<TotpSetup>> SecurityRepository::setup(QString password)
{
    const QJsonObject body{{QStringLiteral("current_password"), password}};
    auto send = [body](ApiClient &api) { return api.postJson(QStringLiteral("/me/totp/setup"), body); };
    auto read = [](const QJsonObject &reply) -> ReadResult<TotpSetup> { return TotpSetup::fromJson(reply); };
    auto task = api::record<TotpSetup>(m_api, QStringLiteral("totp setup"), std::move(send), std::move(read));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> SecurityRepository::enable(QString code)
{
    // Only the ends are trimmed: " 123456 " goes out as "123456", while a blank inside the code
    // stays.
    const QJsonObject body{{QStringLiteral("code"), code.trimmed()}};
    auto send = [body](ApiClient &api) { return api.postJson(QStringLiteral("/me/totp/enable"), body); };
    auto task = api::write(m_api, std::move(send));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> SecurityRepository::disable(QString password, QString code)
{
    const QJsonObject body{{QStringLiteral("current_password"), password}, {QStringLiteral("code"), code.trimmed()}};
    auto send = [body](ApiClient &api) { return api.postJson(QStringLiteral("/me/totp/disable"), body); };
    auto task = api::write(m_api, std::move(send));
    co_return co_await std::move(task);
}

TotpEnabledHolder::TotpEnabledHolder(Loader loader, UserSource userSource, QObject *parent)
    : AsyncHolder(parent), m_loader(std::move(loader)), m_userSource(std::move(userSource))
{
    // The id has to be in place before invalidate() below, because canLoad() answers false while
    // it is empty.
    if (m_userSource)
        if (const auto user = m_userSource())
            m_userId = user->id();
    invalidate();
}

// Only ids are compared, so a change to the same user's other data keeps the loaded value. A
// sign-out gives an empty id, which differs from the old one, so the holder restarts while
// canLoad() is false.
void TotpEnabledHolder::onUserChanged()
{
    const auto user = m_userSource ? m_userSource() : std::nullopt;
    const QString id = user ? user->id() : QString();
    if (id == m_userId)
        return;
    m_userId = id;
    restart();
}

} // namespace pelvo
