#pragma once

#include "routes.h"

namespace sandbox {

// A branch's guest reviews in pages with their summary, the venue's replies and hiding; guests
// write reviews only through the control.
class ReviewRoutes : public Routes
{
public:
    explicit ReviewRoutes(SandboxServer &server);

private:
    // The stored review as the API sends it.
    static QJsonObject reviewReply(const QJsonObject &stored);
};

} // namespace sandbox
