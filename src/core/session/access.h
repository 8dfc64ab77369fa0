#pragma once

#include "records/enums.h"
#include "records/session.h"

#include <optional>

namespace pelvo {

// The owner always passes; anyone else by the explicit permission list, or by the role's
// defaults when that list is empty.
[[nodiscard]] bool hasPermission(const AppUser &user, Permission permission);
[[nodiscard]] bool hasPermission(const std::optional<AppUser> &user, Permission permission);

} // namespace pelvo
