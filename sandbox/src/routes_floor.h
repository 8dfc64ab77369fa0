#pragma once

#include "routes.h"

namespace sandbox {

class ConfigRoutes;

// The floor: a branch's tables with their open bills, the day's figures, and the controls that
// open, add to, cancel from, close and reopen bills the way service would.
class FloorRoutes : public Routes
{
public:
    FloorRoutes(SandboxServer &server, const ConfigRoutes &config);

private:
    bool holds(const Caller &caller, const QString &permission) const;
    QJsonObject dailyFigures(const QStringList &branchIds, const QDate &day) const;

    const ConfigRoutes &m_config;
};

} // namespace sandbox
