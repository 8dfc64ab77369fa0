#pragma once

#include "api/apiresult.h"
#include "records/floor.h"
#include "repositories/querytime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrlQuery>

#include <optional>

namespace pelvo {

class ApiClient;

// The closed-bill history of a branch. Every call returns its failure as a value.
class HistoryRepository : public QObject
{
    Q_OBJECT

public:
    explicit HistoryRepository(ApiClient *api, QObject *parent = nullptr);

    // The query of one page, keys in the order sent: "limit", then "from", "to" and "before"
    // when given, each in UTC with milliseconds ("before" also with the service's microseconds).
    [[nodiscard]] static QUrlQuery sessionHistoryQuery(std::optional<PreciseTime> before, int limit,
                                                       std::optional<QDateTime> from, std::optional<QDateTime> to);

    // GET "/branches/{id}/sessions": closed and void bills, newest closing first, that closed
    // before `before` and within [from, to). A closing time that does not read fails the page.
    [[nodiscard]] QCoro::Task<ApiResult<QList<ClosedBillEntry>>> fetchSessionHistory(
        QString branchId, std::optional<PreciseTime> before, int limit, std::optional<QDateTime> from = std::nullopt,
        std::optional<QDateTime> to = std::nullopt);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
