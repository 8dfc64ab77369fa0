#pragma once

#include "api/apiresult.h"
#include "records/enums.h"
#include "records/settings.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace pelvo {

class ApiClient;
class AppContainer;

// What an edit changes; a value left empty is not sent, so the service never receives an
// unchanged field.
struct StaffUpdate {
    std::optional<QString> name;
    std::optional<QStringList> branchIds;
    std::optional<bool> active;
    std::optional<PermissionSet> permissions;
};

// The body of POST /staff: e-mail and name trimmed, the role by name, the branch ids, and the
// permissions' wire keys only for the custom role.
[[nodiscard]] QJsonObject staffCreateBody(const QString &email, const QString &name, Role role, const QStringList &branchIds,
                                          const PermissionSet &permissions);
// The body of PATCH /staff/{id}: only the keys given.
[[nodiscard]] QJsonObject staffUpdateBody(const StaffUpdate &update);
// Member id to name from a GET /staff reply; a later duplicate wins, a missing name is "".
[[nodiscard]] ReadResult<QHash<QString, QString>> readStaffNames(const QJsonObject &reply);

// The staff calls. One per container; every call returns its failure as a value.
class StaffRepository : public QObject
{
    Q_OBJECT

public:
    explicit StaffRepository(ApiClient *api, QObject *parent = nullptr);

    [[nodiscard]] QCoro::Task<ApiResult<QList<StaffMember>>> listStaff();
    [[nodiscard]] QCoro::Task<ApiResult<StaffCredentials>> createStaff(QString email, QString name, Role role, QStringList branchIds,
                                                                       PermissionSet permissions);
    [[nodiscard]] QCoro::Task<ApiResult<StaffMember>> updateStaff(QString id, StaffUpdate update);
    [[nodiscard]] QCoro::Task<ApiResult<void>> removeStaff(QString id);
    [[nodiscard]] QCoro::Task<ApiResult<StaffCredentials>> resetStaffPassword(QString id);
    // For screens that show people by id (history, activity): only ids and names are read.
    [[nodiscard]] QCoro::Task<ApiResult<QHash<QString, QString>>> fetchStaffNames();

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
