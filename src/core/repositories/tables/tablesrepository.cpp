#include "repositories/tables/tablesrepository.h"

#include "api/apiclient.h"

#include <QJsonArray>
#include <QUrl>

namespace pelvo {

namespace {
// The branch id is one path segment whatever it holds.
QString tablesPath(const QString &branchId)
{
    return QStringLiteral("/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(branchId)) + QStringLiteral("/tables");
}
QString tablePath(const QString &id)
{
    return QStringLiteral("/tables/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}
} // namespace

TablesRepository::TablesRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QJsonObject TablesRepository::createBody(const std::optional<QString> &area, const QString &name,
                                         std::optional<qint64> capacity, std::optional<bool> isActive)
{
    QJsonObject body{{QStringLiteral("name"), name}};
    if (area)
        body.insert(QStringLiteral("area"), *area);
    if (capacity)
        body.insert(QStringLiteral("capacity"), *capacity);
    if (isActive)
        body.insert(QStringLiteral("is_active"), *isActive);
    return body;
}

QCoro::Task<ApiResult<QList<TableInfo>>> TablesRepository::listTables(QString branchId)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, branchId]() -> QCoro::Task<QList<TableInfo>> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->getJson(tablesPath(branchId));
        auto read = readItems<TableInfo>(reply, &TableInfo::fromJson);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("tables: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<TableInfo>> TablesRepository::createTable(QString branchId, std::optional<QString> area, QString name,
                                                                std::optional<qint64> capacity, std::optional<bool> isActive)
{
    QPointer<ApiClient> api = m_api;
    const QJsonObject body = createBody(area, name, capacity, isActive);
    auto call = [api, branchId, body]() -> QCoro::Task<TableInfo> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->postJson(tablesPath(branchId), body);
        auto read = TableInfo::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("table: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QJsonObject TablesRepository::updateBody(const QString &name, const QString &area, std::optional<qint64> capacity,
                                         bool isActive)
{
    QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("area"), area}, {QStringLiteral("is_active"), isActive}};
    if (capacity)
        body.insert(QStringLiteral("capacity"), *capacity);
    return body;
}

QCoro::Task<ApiResult<TableInfo>> TablesRepository::updateTable(QString id, QString name, QString area,
                                                                std::optional<qint64> capacity, bool isActive)
{
    QPointer<ApiClient> api = m_api;
    const QJsonObject body = updateBody(name, area, capacity, isActive);
    auto call = [api, id, body]() -> QCoro::Task<TableInfo> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->patchJson(tablePath(id), body);
        auto read = TableInfo::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("table: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> TablesRepository::deleteTable(QString id)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, id]() -> QCoro::Task<void> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        co_await api->deleteJson(tablePath(id));
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<TableInfo>> TablesRepository::rotateTableQr(QString id)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, id]() -> QCoro::Task<TableInfo> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->postJson(tablePath(id) + QStringLiteral("/qr"));
        auto read = TableInfo::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("table: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> TablesRepository::reorderTables(QString branchId, QStringList ids)
{
    QPointer<ApiClient> api = m_api;
    const QJsonObject body{{QStringLiteral("ids"), QJsonArray::fromStringList(ids)}};
    auto call = [api, branchId, body]() -> QCoro::Task<void> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        co_await api->putJson(tablesPath(branchId) + QStringLiteral("/order"), body);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
