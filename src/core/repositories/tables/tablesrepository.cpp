/*
 * Lists, creates, edits, deletes and reorders tables and renews their QR codes through the API.
 * Calls that concern a branch's set of tables start from tablesPath(), calls on one table from
 * tablePath(), so ids are encoded in one place for each. The body builders are static and keep no
 * state; the calls that use them wrap the result in a sender and read the reply as a table.
 */
#include "repositories/tables/tablesrepository.h"

#include "api/apicall.h"

#include <QJsonArray>
#include <QUrl>

namespace pelvo {

namespace {
// The branch id is one path segment whatever it holds.
QString tablesPath(const QString &branchId)
{
    // The id must come in raw: "a/b" becomes "a%2Fb", but an id already encoded would be encoded
    // again, to "a%252Fb". The result is plain ASCII, so fromLatin1() loses nothing.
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

// The optionals are tested for presence, not for their value: isActive set to false still sends
// "is_active": false, and an area set to "" is sent as "". Texts are not trimmed here.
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
    // The empty braces stand for no query items: the branch is named by the path alone.
    auto task = api::getList<TableInfo>(m_api, tablesPath(branchId), {}, &TableInfo::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<TableInfo>> TablesRepository::createTable(QString branchId, std::optional<QString> area, QString name,
                                                                std::optional<qint64> capacity, std::optional<bool> isActive)
{
    const QJsonObject body = createBody(area, name, capacity, isActive);
    // The sender holds its own copies of the id and the body and builds the path only when it is
    // called.
    auto send = [branchId, body](ApiClient &api) { return api.postJson(tablesPath(branchId), body); };
    auto task = api::record<TableInfo>(m_api, QStringLiteral("table"), std::move(send), &TableInfo::fromJson);
    co_return co_await std::move(task);
}

QJsonObject TablesRepository::updateBody(const QString &name, const QString &area, std::optional<qint64> capacity,
                                         bool isActive)
{
    // Unlike in createBody(), the area and the active flag are not optional here, so an edit must
    // pass their current values even when only the name changes; an empty area is sent as "".
    QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("area"), area}, {QStringLiteral("is_active"), isActive}};
    if (capacity)
        body.insert(QStringLiteral("capacity"), *capacity);
    return body;
}

QCoro::Task<ApiResult<TableInfo>> TablesRepository::updateTable(QString id, QString name, QString area,
                                                                std::optional<qint64> capacity, bool isActive)
{
    const QJsonObject body = updateBody(name, area, capacity, isActive);
    auto send = [id, body](ApiClient &api) { return api.patchJson(tablePath(id), body); };
    auto task = api::record<TableInfo>(m_api, QStringLiteral("table"), std::move(send), &TableInfo::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> TablesRepository::deleteTable(QString id)
{
    // The reply's content is not read, so the caller has to drop the table from its own list.
    auto task = api::write(m_api, [id](ApiClient &api) { return api.deleteJson(tablePath(id)); });
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<TableInfo>> TablesRepository::rotateTableQr(QString id)
{
    // The suffix is added after the id was encoded, so its slash stays a path separator.
    auto send = [id](ApiClient &api) { return api.postJson(tablePath(id) + QStringLiteral("/qr")); };
    auto task = api::record<TableInfo>(m_api, QStringLiteral("table"), std::move(send), &TableInfo::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> TablesRepository::reorderTables(QString branchId, QStringList ids)
{
    // The array order is the message: ["b", "a"] puts b first. The reply carries no list back to
    // the caller.
    const QJsonObject body{{QStringLiteral("ids"), QJsonArray::fromStringList(ids)}};
    auto send = [branchId, body](ApiClient &api) { return api.putJson(tablesPath(branchId) + QStringLiteral("/order"), body); };
    auto task = api::write(m_api, std::move(send));
    co_return co_await std::move(task);
}

} // namespace pelvo
