#pragma once

#include "api/apiresult.h"
#include "records/kitchen.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace pelvo {

class ApiClient;

// The kitchen board calls; every call returns its failure as a value.
class KitchenRepository : public QObject
{
    Q_OBJECT

public:
    explicit KitchenRepository(ApiClient *api, QObject *parent = nullptr);

    // GET "/branches/{id}/kitchen", with "station" only when one is given; the tickets oldest first.
    [[nodiscard]] QCoro::Task<ApiResult<QList<KitchenTicket>>> fetchKitchenTickets(QString branchId,
                                                                                  std::optional<Station> station);
    // POST "/order-items/prep"; the reply carries nothing the client keeps.
    [[nodiscard]] QCoro::Task<ApiResult<void>> sendPrepStatus(QStringList itemIds, PrepStatus status);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
