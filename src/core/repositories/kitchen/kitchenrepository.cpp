#include "repositories/kitchen/kitchenrepository.h"

#include "api/apiclient.h"
#include "records/floor.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace pelvo {

KitchenRepository::KitchenRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<QList<KitchenTicket>>> KitchenRepository::fetchKitchenTickets(QString branchId,
                                                                                     std::optional<Station> station)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, branchId, station]() -> QCoro::Task<QList<KitchenTicket>> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        QUrlQuery query;
        if (station)
            query.addQueryItem(QStringLiteral("station"), wireText(*station));
        const QString path = QStringLiteral("/branches/") + branchId + QStringLiteral("/kitchen");
        const QJsonObject reply = co_await api->getJson(path, query);
        auto read = readItems<KitchenTicket>(reply, &KitchenTicket::fromJson);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("kitchen: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> KitchenRepository::sendPrepStatus(QStringList itemIds, PrepStatus status)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, itemIds, status]() -> QCoro::Task<void> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject body{{QStringLiteral("item_ids"), QJsonArray::fromStringList(itemIds)},
                               {QStringLiteral("status"), wireText(status)}};
        const QString path = QStringLiteral("/order-items/prep");
        co_await api->postJson(path, body);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
