#include "routes.h"
#include "routes_auth.h"
#include "routes_branches.h"
#include "routes_config.h"
#include "routes_frame.h"

namespace sandbox {

std::vector<std::unique_ptr<Routes>> makeAreas(SandboxServer &server)
{
    std::vector<std::unique_ptr<Routes>> areas;
    areas.push_back(std::make_unique<FrameRoutes>(server));
    areas.push_back(std::make_unique<AuthRoutes>(server));
    areas.push_back(std::make_unique<BranchRoutes>(server));
    areas.push_back(std::make_unique<ConfigRoutes>(server));
    return areas;
}

} // namespace sandbox
