#include "repositories/security/securityrepository.h"

#include <QJsonValue>

namespace pelvo {

TotpSetup TotpSetup::fromJson(const QJsonObject &json)
{
    return {json.value(QStringLiteral("secret")).toString(), json.value(QStringLiteral("otpauth_url")).toString()};
}

SecurityRepository::SecurityRepository(ApiClient *api, QObject *parent) : QObject(parent), m_api(api) {}

namespace {
void needApi(const QPointer<ApiClient> &api)
{
    if (!api)
        throw ApiError::networkError(QStringLiteral("cancel"));
}
} // namespace

QCoro::Task<ApiResult<bool>> SecurityRepository::totpEnabled()
{
    QPointer<ApiClient> api = m_api;
    auto call = [api]() -> QCoro::Task<bool> {
        needApi(api);
        auto get = api->getJson(QStringLiteral("/me"));
        const QJsonObject me = co_await std::move(get);
        const QJsonValue flag = me.value(QStringLiteral("totp_enabled"));
        co_return flag.isBool() && flag.toBool();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<TotpSetup>> SecurityRepository::setup(QString password)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, password]() -> QCoro::Task<TotpSetup> {
        needApi(api);
        const QJsonObject body{{QStringLiteral("current_password"), password}};
        auto post = api->postJson(QStringLiteral("/me/totp/setup"), body);
        const QJsonObject reply = co_await std::move(post);
        co_return TotpSetup::fromJson(reply);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> SecurityRepository::enable(QString code)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, code = code.trimmed()]() -> QCoro::Task<void> {
        needApi(api);
        const QJsonObject body{{QStringLiteral("code"), code}};
        auto post = api->postJson(QStringLiteral("/me/totp/enable"), body);
        co_await std::move(post);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> SecurityRepository::disable(QString password, QString code)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, password, code = code.trimmed()]() -> QCoro::Task<void> {
        needApi(api);
        const QJsonObject body{{QStringLiteral("current_password"), password}, {QStringLiteral("code"), code}};
        auto post = api->postJson(QStringLiteral("/me/totp/disable"), body);
        co_await std::move(post);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

TotpEnabledHolder::TotpEnabledHolder(Loader loader, UserSource userSource, QObject *parent)
    : AsyncHolder(parent), m_loader(std::move(loader)), m_userSource(std::move(userSource))
{
    if (m_userSource)
        if (const auto user = m_userSource())
            m_userId = user->id();
    invalidate();
}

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
