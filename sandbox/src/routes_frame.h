#pragma once

#include "routes.h"

namespace sandbox {

// The frame of the service (health) and the sandbox's own controls: reset, faults, the request log, realtime, clock, maintenance.
class FrameRoutes : public Routes
{
public:
    explicit FrameRoutes(SandboxServer &server);
};

} // namespace sandbox
