#pragma once

#include "api/apierror.h"
#include "records/floor.h"
#include "repositories/staff/staffrepository.h"
#include "records/session.h"
#include "records/settings.h"
#include "staffrules.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <optional>

namespace pelvo {

class AppContainer;
class StaffCredentialsPresenter;
class StaffListHolder;
class StaffRepository;
class Translator;

// What the staff view-models read and call, handed in so that tests can give their own.
struct StaffContext {
    QPointer<StaffRepository> repository;
    QPointer<StaffListHolder> staffList;
    QPointer<Translator> translator;
    QPointer<StaffCredentialsPresenter> presenter;
    std::function<std::optional<AppUser>()> user;
    // The branch list, empty while it has no value.
    std::function<QList<Branch>()> branches;
    std::function<std::optional<QString>()> selectedBranchId;
    // The activity log filtered to one member.
    std::function<void(const QString &memberId)> openActivity;

    // The container's own.
    static StaffContext of(AppContainer *container);

    QString t(const QString &key, const QVariantMap &args = {}) const;
    // The error of a staff call: its own texts for the codes it knows, else the common one.
    QString errorText(const ApiError &error) const;
    // A role's label: its text, or the service's own word for a role this program does not know.
    QString roleLabel(const StaffMember &member) const;
    QString roleLabel(Role role) const;
    // "yMMMd Hm" in local time and the current language.
    QString dateTimeText(const QDateTime &when) const;
};

namespace staff {
// The permission switches as the views draw them: per group its heading and, per permission,
// its label, hint (or the implied note), whether it shows on and whether a tap does anything.
[[nodiscard]] QVariantList permissionGroupsView(const StaffContext &context, PermissionSet selected, bool enabled);
// The offered branches as chips: id, name, selected.
[[nodiscard]] QVariantList branchChoicesView(const QList<Branch> &offered, const QStringList &selected);
} // namespace staff

} // namespace pelvo
