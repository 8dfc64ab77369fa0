#include "repositories/staff/staffrepository.h"

#include "api/apiclient.h"
#include "container/appcontainer.h"
#include "records/floor.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace pelvo {

namespace {
QString memberPath(const QString &id)
{
    return QStringLiteral("/staff/") + id;
}

QJsonArray textArray(const QStringList &texts)
{
    QJsonArray out;
    for (const QString &t : texts)
        out.append(t);
    return out;
}

[[noreturn]] void badReply(const QString &what)
{
    throw ApiError::unknownError(QStringLiteral("staff: ") + what);
}
} // namespace

QJsonObject staffCreateBody(const QString &email, const QString &name, Role role, const QStringList &branchIds,
                            const PermissionSet &permissions)
{
    QJsonObject body{{"email"_L1, email.trimmed()},
                     {"name"_L1, name.trimmed()},
                     {"role"_L1, enumName(role)},
                     {"branch_ids"_L1, textArray(branchIds)}};
    // Permissions picked while another role was chosen stay behind.
    if (role == Role::custom)
        body.insert("permissions"_L1, textArray(permissions.wireKeys()));
    return body;
}

QJsonObject staffUpdateBody(const StaffUpdate &update)
{
    QJsonObject body;
    if (update.name)
        body.insert("name"_L1, update.name->trimmed());
    if (update.branchIds)
        body.insert("branch_ids"_L1, textArray(*update.branchIds));
    if (update.active)
        body.insert("status"_L1, *update.active ? u"active"_s : u"disabled"_s);
    if (update.permissions)
        body.insert("permissions"_L1, textArray(update.permissions->wireKeys()));
    return body;
}

ReadResult<QHash<QString, QString>> readStaffNames(const QJsonObject &reply)
{
    auto items = readItemsList(reply);
    if (!items.ok())
        return ReadResult<QHash<QString, QString>>::failure(items.error());
    QHash<QString, QString> out;
    for (qsizetype i = 0; i < items->size(); ++i) {
        const QJsonObject item = items->at(i);
        const QJsonValue id = item.value("id"_L1);
        if (!id.isString())
            return ReadResult<QHash<QString, QString>>::failure(QStringLiteral("items[%1]: \"id\" must be a text").arg(i));
        const QJsonValue name = item.value("name"_L1);
        out.insert(id.toString(), name.isString() ? name.toString() : QString());
    }
    return out;
}

StaffRepository::StaffRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

StaffRepository::StaffRepository(AppContainer *container)
    : StaffRepository(container->apiClient(), container)
{
}

StaffRepository *StaffRepository::of(AppContainer *container)
{
    return container->ensureService<StaffRepository>();
}

QCoro::Task<ApiResult<QList<StaffMember>>> StaffRepository::listStaff()
{
    QPointer<ApiClient> api = m_api;
    auto call = [api]() -> QCoro::Task<QList<StaffMember>> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->getJson(QStringLiteral("/staff"));
        auto read = readItems<StaffMember>(reply, &StaffMember::fromJson);
        if (!read.ok())
            badReply(read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<StaffCredentials>> StaffRepository::createStaff(QString email, QString name, Role role, QStringList branchIds,
                                                                      PermissionSet permissions)
{
    QPointer<ApiClient> api = m_api;
    const QJsonObject body = staffCreateBody(email, name, role, branchIds, permissions);
    auto call = [api, body]() -> QCoro::Task<StaffCredentials> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->postJson(QStringLiteral("/staff"), body);
        auto read = StaffCredentials::fromJson(reply);
        if (!read.ok())
            badReply(read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<StaffMember>> StaffRepository::updateStaff(QString id, StaffUpdate update)
{
    QPointer<ApiClient> api = m_api;
    const QJsonObject body = staffUpdateBody(update);
    const QString path = memberPath(id);
    auto call = [api, body, path]() -> QCoro::Task<StaffMember> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->patchJson(path, body);
        auto read = StaffMember::fromJson(reply);
        if (!read.ok())
            badReply(read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> StaffRepository::removeStaff(QString id)
{
    QPointer<ApiClient> api = m_api;
    const QString path = memberPath(id);
    auto call = [api, path]() -> QCoro::Task<void> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        co_await api->deleteJson(path);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<StaffCredentials>> StaffRepository::resetStaffPassword(QString id)
{
    QPointer<ApiClient> api = m_api;
    const QString path = memberPath(id) + QStringLiteral("/reset-password");
    auto call = [api, path]() -> QCoro::Task<StaffCredentials> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->postJson(path);
        auto read = StaffCredentials::fromJson(reply);
        if (!read.ok())
            badReply(read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QHash<QString, QString>>> StaffRepository::fetchStaffNames()
{
    QPointer<ApiClient> api = m_api;
    auto call = [api]() -> QCoro::Task<QHash<QString, QString>> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->getJson(QStringLiteral("/staff"));
        auto read = readStaffNames(reply);
        if (!read.ok())
            badReply(read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
