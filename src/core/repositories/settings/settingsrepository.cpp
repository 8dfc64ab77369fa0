/*
 * Reads and writes the business settings and handles the receivables of a branch over the API. The
 * three settings writes differ only in path and body and meet in put(), which reads each reply
 * with the same reader as the plain fetch, so a caller can replace its whole record with the
 * result. Receivables have their own paths, built from percent-encoded ids.
 */
#include "repositories/settings/settingsrepository.h"

#include "api/apicall.h"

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
    auto task = api::getRecord<BusinessSettings>(m_api, QStringLiteral("/settings/business"), &BusinessSettings::fromJson);
    co_return co_await std::move(task);
}

// Path and body are copied into the sender, so it does not depend on the caller's arguments. A new
// settings write should go through here to get the same reply handling.
QCoro::Task<ApiResult<BusinessSettings>> SettingsRepository::put(QString path, QJsonObject body)
{
    auto send = [path, body](ApiClient &api) { return api.putJson(path, body); };
    auto task = api::record<BusinessSettings>(m_api, QStringLiteral("business settings"), std::move(send), &BusinessSettings::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<BusinessSettings>> SettingsRepository::updatePaymentSettings(QStringList methods, bool splitEnabled)
{
    // The list replaces the enabled methods as a whole: an empty one is sent as [] and not left
    // out.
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
    // The areas go under the single key "manager", for example {"manager": ["a", "b"]}, in the
    // order given.
    auto task = put(QStringLiteral("/settings/business/delegation"), {{QStringLiteral("manager"), QJsonArray::fromStringList(areas)}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<Receivable>>> SettingsRepository::fetchReceivables(QString branchId, QString status)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("status"), status);
    // Encoding keeps the id inside one path segment: "a/b" becomes "a%2Fb". The status travels in
    // the query instead.
    const QString path = QStringLiteral("/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(branchId)) + QStringLiteral("/receivables");
    auto task = api::getRecord<QList<Receivable>>(m_api, path, &readReceivableList, query);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Receivable>> SettingsRepository::collectReceivable(QString receivableId, qint64 amount, QString method)
{
    // The amount goes out as a JSON number exactly as passed; nothing here checks its sign or
    // compares it with what is still open.
    const QJsonObject body{{QStringLiteral("method"), method}, {QStringLiteral("amount"), amount}};
    const QString path = QStringLiteral("/receivables/") + QString::fromLatin1(QUrl::toPercentEncoding(receivableId)) + QStringLiteral("/collect");
    auto send = [path, body](ApiClient &api) { return api.postJson(path, body); };
    auto task = api::record<Receivable>(m_api, QStringLiteral("receivable"), std::move(send), &Receivable::fromJson);
    co_return co_await std::move(task);
}

} // namespace pelvo
