/*
 * Builds the sandbox server's route groups, one heap object per area, and returns them in a vector
 * that owns them. All are constructed with the same server reference, and two are also given the
 * configuration area, which has to be built before them.
 */
#include "routes.h"
#include "routes_audit.h"
#include "routes_auth.h"
#include "routes_bills.h"
#include "routes_branches.h"
#include "routes_catalog.h"
#include "routes_config.h"
#include "routes_floor.h"
#include "routes_frame.h"
#include "routes_history.h"
#include "routes_kitchen.h"
#include "routes_orders.h"
#include "routes_receivables.h"
#include "routes_reviews.h"
#include "routes_reports.h"
#include "routes_security.h"
#include "routes_settings.h"
#include "routes_staff.h"
#include "routes_storage.h"
#include "routes_tables.h"

namespace sandbox {

std::vector<std::unique_ptr<Routes>> makeAreas(SandboxServer &server)
{
    std::vector<std::unique_ptr<Routes>> areas;
    areas.push_back(std::make_unique<FrameRoutes>(server));
    areas.push_back(std::make_unique<AuthRoutes>(server));
    areas.push_back(std::make_unique<BranchRoutes>(server));
    auto config = std::make_unique<ConfigRoutes>(server);
    // Taken before the move, because `config` is null afterwards. Moving a unique_ptr hands over
    // the pointer and leaves the object where it is, so this reference stays valid even when later
    // push_backs reallocate the vector.
    const ConfigRoutes &configRef = *config;
    areas.push_back(std::move(config));
    // This area and the next refer to the configuration area, which lives as long as the returned
    // vector holds it.
    areas.push_back(std::make_unique<FloorRoutes>(server, configRef));
    areas.push_back(std::make_unique<ReportRoutes>(server, configRef));
    areas.push_back(std::make_unique<CatalogRoutes>(server));
    areas.push_back(std::make_unique<OrderRoutes>(server));
    areas.push_back(std::make_unique<BillRoutes>(server));
    areas.push_back(std::make_unique<HistoryRoutes>(server));
    areas.push_back(std::make_unique<KitchenRoutes>(server));
    areas.push_back(std::make_unique<AuditRoutes>(server));
    areas.push_back(std::make_unique<SettingsRoutes>(server));
    areas.push_back(std::make_unique<StaffRoutes>(server));
    areas.push_back(std::make_unique<TableAdminRoutes>(server));
    areas.push_back(std::make_unique<SecurityRoutes>(server));
    areas.push_back(std::make_unique<StorageRoutes>(server));
    areas.push_back(std::make_unique<ReviewRoutes>(server));
    areas.push_back(std::make_unique<ReceivableRoutes>(server));
    return areas;
}

} // namespace sandbox
