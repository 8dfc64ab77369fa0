/*
 * Builds the JSON for staff requests, sends them and turns the replies into members, credentials
 * or a name lookup. The body builders and the name reader are free functions without any state, so
 * they work without a client. The repository methods call them first, then pass a sender and a
 * reader to the api helpers. Creating a member and resetting a password both answer with
 * credentials, while an update answers with the member.
 */
#include "repositories/staff/staffrepository.h"

#include "api/apicall.h"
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

// Keeps order and duplicates; an empty list gives [], not a missing key.
QJsonArray textArray(const QStringList &texts)
{
    QJsonArray out;
    for (const QString &t : texts)
        out.append(t);
    return out;
}

} // namespace

QJsonObject staffCreateBody(const QString &email, const QString &name, Role role, const QStringList &branchIds,
                            const PermissionSet &permissions)
{
    // These four keys are present in every create body, even when a value is empty: no branches
    // gives "branch_ids": [].
    QJsonObject body{{"email"_L1, email.trimmed()},
                     {"name"_L1, name.trimmed()},
                     {"role"_L1, enumName(role)},
                     {"branch_ids"_L1, textArray(branchIds)}};
    // Permissions picked while another role was chosen stay behind.
    if (role == Role::custom)
        body.insert("permissions"_L1, textArray(permissions.wireKeys()));
    return body;
}

// Presence decides, not content: an unset branchIds sends no key, while a set but empty list sends
// [] and so asks for no branches. With only active set to false the body is {"status":
// "disabled"}.
QJsonObject staffUpdateBody(const StaffUpdate &update)
{
    QJsonObject body;
    // A set name of blanks only is still sent, as "", because the test looks at the optional and
    // not at the text.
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

// One entry without a text id fails the whole reply, so a caller gets either the full lookup or an
// error and not a part of it. A name that is missing or not a text is tolerated, since the id can
// still be shown as known.
ReadResult<QHash<QString, QString>> readStaffNames(const QJsonObject &reply)
{
    auto items = readItemsList(reply);
    if (!items.ok())
        return ReadResult<QHash<QString, QString>>::failure(items.error());
    QHash<QString, QString> out;
    for (qsizetype i = 0; i < items->size(); ++i) {
        const QJsonObject item = items->at(i);
        const QJsonValue id = item.value("id"_L1);
        // The index in the message counts from zero: a bad third entry is reported as items[2].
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

QCoro::Task<ApiResult<QList<StaffMember>>> StaffRepository::listStaff()
{
    auto task = api::getList<StaffMember>(m_api, QStringLiteral("/staff"), {}, &StaffMember::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<StaffCredentials>> StaffRepository::createStaff(QString email, QString name, Role role, QStringList branchIds,
                                                                      PermissionSet permissions)
{
    // The body is finished before the sender is made, so the sender carries a plain copy and none
    // of the coroutine's arguments.
    const QJsonObject body = staffCreateBody(email, name, role, branchIds, permissions);
    auto send = [body](ApiClient &api) { return api.postJson(QStringLiteral("/staff"), body); };
    auto task = api::record<StaffCredentials>(m_api, QStringLiteral("staff"), std::move(send), &StaffCredentials::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<StaffMember>> StaffRepository::updateStaff(QString id, StaffUpdate update)
{
    const QJsonObject body = staffUpdateBody(update);
    const QString path = memberPath(id);
    auto send = [body, path](ApiClient &api) { return api.patchJson(path, body); };
    auto task = api::record<StaffMember>(m_api, QStringLiteral("staff"), std::move(send), &StaffMember::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> StaffRepository::removeStaff(QString id)
{
    // The path is captured by value, and the reply's content is not read: only success or failure
    // comes back.
    const QString path = memberPath(id);
    auto task = api::write(m_api, [path](ApiClient &api) { return api.deleteJson(path); });
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<StaffCredentials>> StaffRepository::resetStaffPassword(QString id)
{
    const QString path = memberPath(id) + QStringLiteral("/reset-password");
    // Sent without a body; the member is named by the path alone, and the new credentials come
    // from the reply.
    auto send = [path](ApiClient &api) { return api.postJson(path); };
    auto task = api::record<StaffCredentials>(m_api, QStringLiteral("staff"), std::move(send), &StaffCredentials::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QHash<QString, QString>>> StaffRepository::fetchStaffNames()
{
    // Asks the same address as listStaff() but with the narrower reader, so a bad value in a field
    // other than the id cannot fail the lookup.
    auto task = api::getRecord<QHash<QString, QString>>(m_api, QStringLiteral("/staff"), &readStaffNames);
    co_return co_await std::move(task);
}

} // namespace pelvo
