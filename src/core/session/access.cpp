/*
 * Answers whether a user may do something, from the role and the user's own permission list,
 * without keeping any state; no user means no permission.
 */
#include "session/access.h"

#include <algorithm>

namespace pelvo {

bool hasPermission(const AppUser &user, Permission permission)
{
    if (user.role() == Role::owner)
        return true;
    const PermissionSet &own = user.permissions();
    // The list replaces the role's defaults and is not added to them.
    if (!own.isEmpty())
        return own.contains(permission);
    return defaultPermissionsFor(user.role()).contains(permission);
}

bool hasPermission(const std::optional<AppUser> &user, Permission permission)
{
    return user && hasPermission(*user, permission);
}

// An empty list of permissions gives false, even for the owner.
bool hasAnyPermission(const std::optional<AppUser> &user, const QList<Permission> &permissions)
{
    return user && std::any_of(permissions.cbegin(), permissions.cend(), [&](Permission p) { return hasPermission(*user, p); });
}

} // namespace pelvo
