#include "repositories/settings/settingsrepository.h"

#include "api/apiclient.h"

#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>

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

QCoro::Task<ApiResult<BusinessSettings>> SettingsRepository::put(QString path, QJsonObject body)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, path, body]() -> QCoro::Task<BusinessSettings> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->putJson(path, body);
        auto read = BusinessSettings::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("business settings: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<BusinessSettings>> SettingsRepository::updatePaymentSettings(QStringList methods, bool splitEnabled)
{
    auto task = put(QStringLiteral("/settings/business/payments"),
                    {{QStringLiteral("enabled_methods"), QJsonArray::fromStringList(methods)},
                     {QStringLiteral("split_enabled"), splitEnabled}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<BusinessSettings>> SettingsRepository::updateBillRules(BillRules rules)
{
    auto task = put(QStringLiteral("/settings/business/bills"), billRulesToJson(rules));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<BusinessSettings>> SettingsRepository::updateDelegation(QStringList areas)
{
    auto task = put(QStringLiteral("/settings/business/delegation"), {{QStringLiteral("manager"), QJsonArray::fromStringList(areas)}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<Receivable>>> SettingsRepository::fetchReceivables(QString branchId, QString status)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, branchId, status]() -> QCoro::Task<QList<Receivable>> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("status"), status);
        const QJsonObject reply = co_await api->getJson(QStringLiteral("/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(branchId)) + QStringLiteral("/receivables"), query);
        auto read = readReceivableList(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("receivables: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Receivable>> SettingsRepository::collectReceivable(QString receivableId, qint64 amount, QString method)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, receivableId, amount, method]() -> QCoro::Task<Receivable> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject body{{QStringLiteral("method"), method}, {QStringLiteral("amount"), amount}};
        const QJsonObject reply =
            co_await api->postJsonOnce(QStringLiteral("/receivables/") + QString::fromLatin1(QUrl::toPercentEncoding(receivableId)) + QStringLiteral("/collect"), body);
        auto read = Receivable::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("receivable: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
