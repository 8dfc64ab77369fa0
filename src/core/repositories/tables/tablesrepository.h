#pragma once

#include "api/apiresult.h"
#include "records/floor.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace pelvo {

class ApiClient;

// The table calls of a branch. Owned by the container; every call returns its failure as a value.
class TablesRepository : public QObject
{
    Q_OBJECT

public:
    explicit TablesRepository(ApiClient *api, QObject *parent = nullptr);

    // The body of a new table: "name" always, the others only when given, in this order.
    [[nodiscard]] static QJsonObject createBody(const std::optional<QString> &area, const QString &name,
                                                std::optional<qint64> capacity, std::optional<bool> isActive);

    // GET /branches/{id}/tables, in the order the service sent them.
    [[nodiscard]] QCoro::Task<ApiResult<QList<TableInfo>>> listTables(QString branchId);
    // POST /branches/{id}/tables; the reply is the new table.
    [[nodiscard]] QCoro::Task<ApiResult<TableInfo>> createTable(QString branchId, std::optional<QString> area, QString name,
                                                                std::optional<qint64> capacity = std::nullopt,
                                                                std::optional<bool> isActive = std::nullopt);

    // The body of an edit: the table's whole editable state, so a capacity left out clears it.
    [[nodiscard]] static QJsonObject updateBody(const QString &name, const QString &area, std::optional<qint64> capacity,
                                                bool isActive);

    // PATCH /tables/{id}; the reply is the table as saved.
    [[nodiscard]] QCoro::Task<ApiResult<TableInfo>> updateTable(QString id, QString name, QString area,
                                                                std::optional<qint64> capacity, bool isActive);
    // DELETE /tables/{id}.
    [[nodiscard]] QCoro::Task<ApiResult<void>> deleteTable(QString id);
    // POST /tables/{id}/qr; the reply carries the new token, the old link stops working.
    [[nodiscard]] QCoro::Task<ApiResult<TableInfo>> rotateTableQr(QString id);
    // PUT /branches/{id}/tables/order with every table id of the branch in the new order.
    [[nodiscard]] QCoro::Task<ApiResult<void>> reorderTables(QString branchId, QStringList ids);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
