#pragma once

#include "routes.h"

#include <optional>

namespace sandbox {

// What a bill takes while it is open and at its end: discounts, comps, cancellations, the
// service-charge waiver, the close with its payments, and the reopen.
class BillRoutes : public Routes
{
public:
    explicit BillRoutes(SandboxServer &server);

private:
    // The caller's refusal for this permission on this branch, if any.
    std::optional<Reply> refusal(const Caller &caller, const QString &permission, const QString &branchId) const;
    // The bill reply after a stored change, with the event other terminals reload on.
    Reply changed(const QJsonObject &session, const QString &event, QJsonObject data = {});
    // The audit entry of a change to `session` not stored yet: its figures before and after.
    void recordChange(const Request &r, const Caller &caller, const QString &action, const QJsonObject &session);
    QJsonObject rules() const;
    Reply close(const Request &r, const Caller &caller);
    Reply discount(const Request &r, const Caller &caller);
};

} // namespace sandbox
