#pragma once

#include "routes.h"

#include <QDateTime>
#include <QHash>

namespace sandbox {

// Orders and the bill reads of the floor: a table's open bill, a bill by id, and taking an order
// with its idempotency key.
class OrderRoutes : public Routes
{
public:
    explicit OrderRoutes(SandboxServer &server);
    void reset() override;

private:
    struct KeyEntry {
        bool completed = false;
        QJsonObject reply; // the stored success, without "replayed"
        QDateTime at;
        qint64 owner = 0; // the held request that started it, when one did
    };

    bool holds(const Caller &caller, const QString &permission) const;
    Reply placeOrder(const Request &r, const Caller &caller);
    // Completed keys older than a day are forgotten.
    void expireKeys();

    // Idempotency keys of the one tenant.
    QHash<QString, KeyEntry> m_keys;
};

} // namespace sandbox
