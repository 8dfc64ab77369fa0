#pragma once

#include "routes.h"

namespace sandbox {

// The caller's own two-factor set-up and the deletion of the caller's own account.
class SecurityRoutes : public Routes
{
public:
    explicit SecurityRoutes(SandboxServer &server);
};

} // namespace sandbox
