#pragma once

#include "routes.h"

namespace sandbox {

// The tenant's audit log, newest first, in pages.
class AuditRoutes : public Routes
{
public:
    explicit AuditRoutes(SandboxServer &server);
};

} // namespace sandbox
