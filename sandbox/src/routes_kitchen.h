#pragma once

#include "routes.h"

namespace sandbox {

// The kitchen: a branch's board of open order items, and the prep status the cooks move them through.
class KitchenRoutes : public Routes
{
public:
    explicit KitchenRoutes(SandboxServer &server);

private:
    bool holds(const Caller &caller, const QString &permission) const;
    QJsonArray board(const QString &branchId, const QString &station) const;
};

} // namespace sandbox
