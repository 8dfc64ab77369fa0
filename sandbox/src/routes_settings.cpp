#include "routes_settings.h"

namespace sandbox {

SettingsRoutes::SettingsRoutes(SandboxServer &server)
    : Routes(server)
{
    on("GET", QStringLiteral("/v1/settings/business"), needs::member, [this](const Request &, const Caller &) {
        return Reply::json(state().settings());
    });
}

} // namespace sandbox
