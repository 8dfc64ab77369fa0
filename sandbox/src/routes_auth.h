#pragma once

#include "routes.h"

namespace sandbox {

// Sign-in, tokens and the session, the caller's own record and company, and the auth controls.
class AuthRoutes : public Routes
{
public:
    explicit AuthRoutes(SandboxServer &server);
};

} // namespace sandbox
