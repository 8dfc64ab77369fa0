#pragma once

#include "routes.h"

namespace sandbox {

// The closed and void bills of a branch, newest closing first, in pages.
class HistoryRoutes : public Routes
{
public:
    explicit HistoryRoutes(SandboxServer &server);
};

} // namespace sandbox
