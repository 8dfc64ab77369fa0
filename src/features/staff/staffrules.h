#pragma once

#include "records/enums.h"
#include "records/floor.h"
#include "records/session.h"
#include "records/settings.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The rules with which the back office edits staff: pure functions, no state and no I/O.
namespace pelvo::staff {

// The permissions each one brings along; only one level deep, so a single pass closes a set.
[[nodiscard]] PermissionSet impliedPermissions(Permission permission);
// The set with everything its members imply, in canonical order.
[[nodiscard]] PermissionSet withImpliedPermissions(PermissionSet permissions);
// Some selected permission implies this one (so its switch shows on and cannot be turned off).
[[nodiscard]] bool isImpliedBySelection(Permission permission, PermissionSet selected);
// What a tap on a permission's row makes of the selection: off when it shows on, else on, then
// closed. An implied row does not change.
[[nodiscard]] PermissionSet togglePermission(PermissionSet selected, Permission permission);

struct PermissionGroup {
    QString key;
    QList<Permission> permissions;
};
// The three groups in display order; every permission is in exactly one.
[[nodiscard]] const QList<PermissionGroup> &permissionGroups();
// The wire key with "." as "_": the tail of its label ("perms.") and hint ("perms_hint.") keys.
[[nodiscard]] QString permissionTextKey(Permission permission);
// "staff.roles." and the role's member name.
[[nodiscard]] QString roleLabelKey(Role role);
// The role colour; the waiter's is the palette's secondary text colour, handed in.
[[nodiscard]] QColor roleColor(Role role, const QColor &textSecondary);

// The roles the user may give to a new member and whose members the user may edit.
[[nodiscard]] QList<Role> assignableRoles(const AppUser &user);
[[nodiscard]] QList<Role> assignableRoles(const std::optional<AppUser> &user);
// Nobody edits their own account, an owner, a role they may not give, or a member with a role
// the service named with an unknown text; a non-owner only members whose branches all lie
// within theirs.
[[nodiscard]] bool canEditStaff(const AppUser &user, const StaffMember &member);
// The branches the user may offer: a user limited to some branches sees those, in the given
// order; the owner and users without a limit see all.
[[nodiscard]] QList<Branch> visibleBranchesFor(const AppUser &user, const QList<Branch> &branches);

// Staff grouped for the list: owner, manager, custom, waiter, kitchen, each only when some member
// matches the query (trimmed, compared case-insensitively with the name and the e-mail); members
// keep the list order within a group.
[[nodiscard]] QList<QPair<Role, QList<StaffMember>>> groupStaffByRole(const QList<StaffMember> &members,
                                                                     const QString &query);
// Up to two initials of the name's first words (whole code points), else the e-mail's first.
[[nodiscard]] QString staffInitials(const StaffMember &member);

enum class StaffStatus { active, pending, disabled };
// Inactive wins over a pending password change.
[[nodiscard]] StaffStatus staffStatus(const StaffMember &member);
[[nodiscard]] QString staffStatusKey(StaffStatus status);
[[nodiscard]] QColor staffStatusColor(StaffStatus status);
// The branch names of the member, in the member's order, unknown ids skipped; "" when none
// remains. The owner's summary is a text of its own, so this gives none for the owner.
[[nodiscard]] std::optional<QString> staffBranchNames(const StaffMember &member, const QList<Branch> &branches);

// 1 to 120 code points after trimming.
[[nodiscard]] bool isValidStaffName(const QString &name);
// At most 254 UTF-16 units after trimming, one "@", no white space of any kind, a dot after the "@".
[[nodiscard]] bool isValidStaffEmail(const QString &email);
// Every Unicode white space trimmed from both ends (QString::trimmed knows only some).
[[nodiscard]] QString trimmedText(const QString &text);
[[nodiscard]] qsizetype codePointCount(const QString &text);

inline constexpr int kMaxNameCodePoints = 120;
inline constexpr int kMaxEmailLength = 254;
inline constexpr int kMaxBranches = 50;
// From this many members on the list offers a search.
inline constexpr int kSearchFromMembers = 6;

} // namespace pelvo::staff
