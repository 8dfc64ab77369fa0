/*
 * Reads a branch's kitchen tickets and reports preparation progress, passing each request to the
 * shared api helpers, which turn the outcome into an ApiResult.
 */
#include "repositories/kitchen/kitchenrepository.h"

#include "api/apicall.h"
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
    QUrlQuery query;
    // Without a station the key is left out altogether rather than sent empty.
    if (station)
        query.addQueryItem(QStringLiteral("station"), wireText(*station));
    const QString path = QStringLiteral("/branches/") + branchId + QStringLiteral("/kitchen");
    auto task = api::getList<KitchenTicket>(m_api, path, query, &KitchenTicket::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> KitchenRepository::sendPrepStatus(QStringList itemIds, PrepStatus status)
{
    // One status applies to the whole list of ids, so items moving to different statuses need
    // separate calls.
    const QJsonObject body{{QStringLiteral("item_ids"), QJsonArray::fromStringList(itemIds)},
                           {QStringLiteral("status"), wireText(status)}};
    // The lambda holds its own copy of the body, so the request does not lean on this function's
    // local.
    auto send = [body](ApiClient &api) { return api.postJson(QStringLiteral("/order-items/prep"), body); };
    auto task = api::write(m_api, std::move(send));
    co_return co_await std::move(task);
}

} // namespace pelvo
