/*
 * Decides who may edit which staff member, how permissions pull in others, and how members are
 * grouped, labelled and checked. Everything works on its arguments alone. Permission changes run
 * through togglePermission(), which relies on impliedPermissions() and closes the result; editing
 * rights rest on assignableRoles(), which canEditStaff() narrows by account, role and branches.
 * Name and e-mail checks both start from trimmedText(), so outer white space never decides
 * validity.
 */
#include "staffrules.h"

#include "session/access.h"


namespace pelvo::staff {

PermissionSet impliedPermissions(Permission permission)
{
    switch (permission) {
    case Permission::billsClose:
    case Permission::itemsCancel:
    case Permission::billsDiscount:
    case Permission::billsComp:
        return {Permission::floor};
    case Permission::billsWriteoff:
    case Permission::billsReopen:
        // The whole chain is listed, floor included, although billsClose brings floor itself:
        // withImpliedPermissions() does not follow implications of implied permissions.
        return {Permission::floor, Permission::billsClose};
    default:
        return {};
    }
}

PermissionSet withImpliedPermissions(PermissionSet permissions)
{
    PermissionSet out = permissions;
    // Walks the given set while out grows, so permissions added here are not expanded in turn.
    for (Permission p : permissions.toList())
        for (Permission implied : impliedPermissions(p).toList())
            out = out.with(implied);
    return out;
}

bool isImpliedBySelection(Permission permission, PermissionSet selected)
{
    for (Permission p : selected.toList())
        if (impliedPermissions(p).contains(permission))
            return true;
    return false;
}

PermissionSet togglePermission(PermissionSet selected, Permission permission)
{
    // With {floor, billsClose} selected, a tap on floor ends here: removing it would only have it
    // added back by billsClose.
    if (isImpliedBySelection(permission, selected))
        return selected;
    QList<Permission> members = selected.toList();
    if (selected.contains(permission))
        members.removeAll(permission);
    else
        members.append(permission);
    // From an empty set, billsWriteoff gives {floor, billsClose, billsWriteoff}. Tapping it again
    // removes only itself; floor and billsClose stay selected.
    return withImpliedPermissions(PermissionSet(members));
}

const QList<PermissionGroup> &permissionGroups()
{
    using P = Permission;
    // Built once on the first call and kept, so the returned reference stays valid for callers. A
    // permission missing here would get no row.
    static const QList<PermissionGroup> groups = {
        {QStringLiteral("service"),
         {P::floor, P::billsClose, P::itemsCancel, P::billsDiscount, P::billsComp, P::billsWriteoff, P::billsReopen, P::kitchen}},
        {QStringLiteral("manage"), {P::menuManage, P::tablesManage, P::staffManage, P::reviews, P::settingsPayments}},
        {QStringLiteral("insight"), {P::history, P::reports, P::audit}},
    };
    return groups;
}

QString permissionTextKey(Permission permission)
{
    // Replaces every dot, not just the first: "a.b.c" becomes "a_b_c".
    return wireText(permission).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString roleLabelKey(Role role)
{
    return QStringLiteral("staff.roles.") + enumName(role);
}

QColor roleColor(Role role, const QColor &textSecondary)
{
    switch (role) {
    case Role::owner:
    case Role::custom:
        return QColor(0x3E, 0x7B, 0xFA);
    case Role::manager:
        return QColor(0x2F, 0xB6, 0x7C);
    case Role::kitchen:
        return QColor(0xF2, 0xA9, 0x3B);
    case Role::waiter:
        // Leaves the switch for the caller's palette colour, the only one here that is not fixed.
        break;
    }
    return textSecondary;
}

QList<Role> assignableRoles(const AppUser &user)
{
    // Managers and custom roles can be assigned by an owner only, and nobody can assign owner,
    // which also keeps owners out of canEditStaff().
    if (user.role() == Role::owner)
        return {Role::manager, Role::custom, Role::waiter, Role::kitchen};
    if (hasPermission(user, Permission::staffManage))
        return {Role::waiter, Role::kitchen};
    return {};
}

QList<Role> assignableRoles(const std::optional<AppUser> &user)
{
    // No user means no roles to assign.
    return user ? assignableRoles(*user) : QList<Role>();
}

bool canEditStaff(const AppUser &user, const StaffMember &member)
{
    if (member.id() == user.id())
        return false;
    // A role the service names with a text this program does not know reads as waiter; editing
    // it as one could hand a waiter's rights to whatever it really is.
    if (!member.roleKnown())
        return false;
    // Applies to owners as well: one owner cannot edit another, since owner is never assignable.
    if (!assignableRoles(user).contains(member.role()))
        return false;
    if (user.role() == Role::owner)
        return true;
    // One branch outside the user's own is enough to refuse: a user with {A, B} may not edit a
    // member with {A, C}. A member without branches passes.
    for (const QString &id : member.branchIds())
        if (!user.branchIds().contains(id))
            return false;
    return true;
}

QList<Branch> visibleBranchesFor(const AppUser &user, const QList<Branch> &branches)
{
    // An empty branch list on the user means no limit here, not no branches.
    if (user.role() == Role::owner || user.branchIds().isEmpty())
        return branches;
    QList<Branch> out;
    for (const Branch &b : branches)
        if (user.branchIds().contains(b.id()))
            out.append(b);
    return out;
}

QList<QPair<Role, QList<StaffMember>>> groupStaffByRole(const QList<StaffMember> &members, const QString &query)
{
    const QString q = trimmedText(query).toLower();
    QList<QPair<Role, QList<StaffMember>>> out;
    // This list sets the group order, and a member whose role is not in it would appear in no
    // group.
    for (Role role : {Role::owner, Role::manager, Role::custom, Role::waiter, Role::kitchen}) {
        QList<StaffMember> matching;
        for (const StaffMember &m : members) {
            if (m.role() != role)
                continue;
            // An empty query matches everybody; otherwise a hit anywhere in the name or the e-mail
            // is enough.
            if (q.isEmpty() || m.name().toLower().contains(q) || m.email().toLower().contains(q))
                matching.append(m);
        }
        if (!matching.isEmpty())
            out.append({role, matching});
    }
    return out;
}

namespace {
QString firstCodePointUpper(const QString &word)
{
    // Going through UCS-4 joins a surrogate pair into one value; taking the first QChar would cut
    // such a character in half.
    const QList<uint> cps = word.toUcs4();
    if (cps.isEmpty())
        return {};
    const char32_t cp = cps.first();
    return QString::fromUcs4(&cp, 1).toUpper();
}
} // namespace

QString staffInitials(const StaffMember &member)
{
    QString out;
    int words = 0;
    QString word;
    // The added space ends the last word, so the loop needs no extra step after it: "Ana Maria
    // Lopez" gives "AM" and "Ana" gives "A".
    const QString name = trimmedText(member.name()) + QLatin1Char(' ');
    for (QChar c : name) {
        if (!c.isSpace()) {
            word.append(c);
            continue;
        }
        // Several spaces in a row leave an empty word, which must not count as one of the two.
        if (word.isEmpty())
            continue;
        out += firstCodePointUpper(word);
        word.clear();
        if (++words == 2)
            break;
    }
    // A name that is empty or only white space falls back to the e-mail; without that too, the
    // result is empty.
    if (out.isEmpty() && !member.email().isEmpty())
        return firstCodePointUpper(member.email());
    return out;
}

StaffStatus staffStatus(const StaffMember &member)
{
    if (!member.active())
        return StaffStatus::disabled;
    return member.mustChangePassword() ? StaffStatus::pending : StaffStatus::active;
}

QString staffStatusKey(StaffStatus status)
{
    switch (status) {
    case StaffStatus::active: return QStringLiteral("staff.active");
    case StaffStatus::pending: return QStringLiteral("staff.pending");
    case StaffStatus::disabled: return QStringLiteral("staff.disabled");
    }
    // Reached only by a value outside the enum, as every enumerator returns above.
    return {};
}

QColor staffStatusColor(StaffStatus status)
{
    switch (status) {
    case StaffStatus::active: return QColor(0x2F, 0xB6, 0x7C);
    case StaffStatus::pending: return QColor(0xF2, 0xA9, 0x3B);
    case StaffStatus::disabled: return QColor(0xE5, 0x48, 0x4D);
    }
    return {};
}

std::optional<QString> staffBranchNames(const StaffMember &member, const QList<Branch> &branches)
{
    // An owner gives no value, which callers must tell apart from "", the result for a member with
    // no known branch.
    if (member.role() == Role::owner && member.roleKnown())
        return std::nullopt;
    QStringList names;
    for (const QString &id : member.branchIds())
        for (const Branch &b : branches)
            if (b.id() == id) {
                // Only matched ids add a name, so an unknown id leaves no stray comma; the break
                // takes the first branch if an id occurs twice.
                names.append(b.name());
                break;
            }
    return names.join(QStringLiteral(", "));
}

QString trimmedText(const QString &text)
{
    // QString::trimmed() takes QChar::isSpace(), which holds for every Unicode white space
    // (the separators and the control spaces).
    return text.trimmed();
}

qsizetype codePointCount(const QString &text)
{
    // A lone surrogate counts as one, as the service counts it.
    return text.toUcs4().size();
}

bool isValidStaffName(const QString &name)
{
    // Counts code points, so an emoji outside the basic plane is one although it takes two QChars.
    // White space alone trims to 0 and fails.
    const qsizetype n = codePointCount(trimmedText(name));
    return n >= 1 && n <= kMaxNameCodePoints;
}

bool isValidStaffEmail(const QString &email)
{
    // The service's pattern is ^[^\s@]+@[^\s@]+\.[^\s@]+$ with \s meaning every Unicode white
    // space; a regular expression without Unicode properties would let a no-break space through.
    const QString e = trimmedText(email);
    // The length is in UTF-16 units, unlike the name limit.
    if (e.isEmpty() || e.size() > kMaxEmailLength)
        return false;
    for (QChar c : e)
        if (c.isSpace())
            return false;
    const qsizetype at = e.indexOf(QLatin1Char('@'));
    // Position -1 means no "@" and 0 means nothing before it; the second search refuses another
    // "@".
    if (at <= 0 || e.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    const QStringView domain = QStringView(e).mid(at + 1);
    // Skips the first and last character, so the dot needs something on both sides: "a.b" passes,
    // ".b" and "a." do not. An empty domain never enters the loop.
    for (qsizetype i = 1; i + 1 < domain.size(); ++i)
        if (domain.at(i) == QLatin1Char('.'))
            return true;
    return false;
}

} // namespace pelvo::staff
