#pragma once

#include "routes.h"

namespace sandbox {

// The company's staff: list, create and reset with a one-time password, edit, remove; each write
// within the caller's roles and branches, and recorded in the audit log.
class StaffRoutes : public Routes
{
public:
    explicit StaffRoutes(SandboxServer &server);
};

} // namespace sandbox
