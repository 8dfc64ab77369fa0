#pragma once

#include "routes.h"

namespace sandbox {

// What guests owe after a bill closed on account, and the payments collected against it. Each
// collect request books once; nothing repeats it.
class ReceivableRoutes : public Routes
{
public:
    explicit ReceivableRoutes(SandboxServer &server);

private:
    // The stored receivable as the API sends it.
    static QJsonObject receivableReply(const QJsonObject &stored);
};

} // namespace sandbox
