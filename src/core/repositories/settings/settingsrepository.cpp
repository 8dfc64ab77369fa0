#include "repositories/settings/settingsrepository.h"

#include "api/apiclient.h"

namespace pelvo {

SettingsRepository::SettingsRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<BusinessSettings>> SettingsRepository::fetchBillSettings()
{
    QPointer<ApiClient> api = m_api;
    auto call = [api]() -> QCoro::Task<BusinessSettings> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QString path = QStringLiteral("/settings/business");
        const QJsonObject reply = co_await api->getJson(path);
        auto read = BusinessSettings::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("business settings: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
