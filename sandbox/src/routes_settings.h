#pragma once

#include "routes.h"

namespace sandbox {

// The business settings every signed-in member reads.
class SettingsRoutes : public Routes
{
public:
    explicit SettingsRoutes(SandboxServer &server);
};

} // namespace sandbox
