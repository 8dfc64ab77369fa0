#include "routes_branches.h"

namespace sandbox {

namespace {

// The branch as the service sends it; internal keys of the record stay inside.
QJsonObject branchReply(const QJsonObject &b)
{
    QJsonObject out{{QStringLiteral("id"), b.value(QStringLiteral("id"))},
                    {QStringLiteral("slug"), b.value(QStringLiteral("slug"))},
                    {QStringLiteral("name"), b.value(QStringLiteral("name"))},
                    {QStringLiteral("is_active"), b.value(QStringLiteral("is_active")).toBool(true)}};
    const QJsonValue address = b.value(QStringLiteral("address"));
    if (address.isString())
        out.insert(QStringLiteral("address"), address);
    const QJsonValue created = b.value(QStringLiteral("created_at"));
    if (created.isString())
        out.insert(QStringLiteral("created_at"), created);
    return out;
}

} // namespace

BranchRoutes::BranchRoutes(SandboxServer &server)
    : Routes(server)
{
    // Only the caller's branches: a member with branch ids works in those alone, the owner and
    // members without any in all of them.
    on("GET", QStringLiteral("/v1/branches"), needs::member, [this](const Request &, const Caller &caller) {
        QStringList scope;
        if (caller.user.value(QStringLiteral("role")).toString() != QLatin1String("owner"))
            for (const auto &v : caller.user.value(QStringLiteral("branch_ids")).toArray())
                scope.append(v.toString());
        QJsonArray items;
        for (const QJsonObject &b : state().collection(QStringLiteral("branches")).all())
            if (scope.isEmpty() || scope.contains(b.value(QStringLiteral("id")).toString()))
                items.append(branchReply(b));
        return Reply::list(items);
    });
}

} // namespace sandbox
