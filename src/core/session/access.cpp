#include "session/access.h"

namespace pelvo {

bool hasPermission(const AppUser &user, Permission permission)
{
    if (user.role() == Role::owner)
        return true;
    const PermissionSet &own = user.permissions();
    if (!own.isEmpty())
        return own.contains(permission);
    return defaultPermissionsFor(user.role()).contains(permission);
}

bool hasPermission(const std::optional<AppUser> &user, Permission permission)
{
    return user && hasPermission(*user, permission);
}

} // namespace pelvo
