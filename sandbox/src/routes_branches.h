#pragma once

#include "routes.h"

namespace sandbox {

// The branches the caller works in.
class BranchRoutes : public Routes
{
public:
    explicit BranchRoutes(SandboxServer &server);
};

} // namespace sandbox
