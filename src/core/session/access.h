#pragma once

#include "records/enums.h"
#include "records/session.h"

#include <QList>
#include <optional>

namespace pelvo {

// The owner always passes; anyone else by the explicit permission list, or by the role's
// defaults when that list is empty.
[[nodiscard]] bool hasPermission(const AppUser &user, Permission permission);
[[nodiscard]] bool hasPermission(const std::optional<AppUser> &user, Permission permission);
// Any one of them is enough.
[[nodiscard]] bool hasAnyPermission(const std::optional<AppUser> &user, const QList<Permission> &permissions);

} // namespace pelvo
