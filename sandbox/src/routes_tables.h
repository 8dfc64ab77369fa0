#pragma once

#include "routes.h"

namespace sandbox {

// Table administration: edit, delete, reorder and rotate a table's QR token. Every write
// announces "table.updated" for the table's branch.
class TableAdminRoutes : public Routes
{
public:
    explicit TableAdminRoutes(SandboxServer &server);

private:
    bool mayManage(const Caller &caller, const QString &branchId) const;
};

} // namespace sandbox
