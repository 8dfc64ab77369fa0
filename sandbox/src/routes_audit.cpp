/*
 * Answers the audit log request: a caller whose effective permissions include audit gets one page
 * of stored entries, walked from the newest back and narrowed by an optional time bound and actor.
 */
#include "routes_audit.h"

#include "audittrail.h"
#include "listpaging.h"

namespace sandbox {

AuditRoutes::AuditRoutes(SandboxServer &server)
    : Routes(server)
{
    on("GET", QStringLiteral("/v1/audit-logs"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!auth().effectivePermissions(caller.user).contains(QStringLiteral("audit")))
            return Reply::error(403, QStringLiteral("forbidden"));
        bool ok = true;
        const auto before = queryTime(r.query, QStringLiteral("before"), &ok);
        if (!ok)
            return Reply::error(422, QStringLiteral("invalid_range"));
        const int limit = pageLimit(r.query);
        // Presence decides, not the value: an empty actor_id still filters, and matches entries
        // whose own actor_id is empty or absent.
        const bool byActor = r.query.hasQueryItem(QStringLiteral("actor_id"));
        const QString actorId = r.query.queryItemValue(QStringLiteral("actor_id"), QUrl::FullyDecoded);

        // Stored oldest first, stamps rising: read from the end.
        const QList<QJsonObject> all = state().collection(QStringLiteral("audit_logs")).all();
        QList<QJsonObject> page;
        for (qsizetype i = all.size() - 1; i >= 0 && page.size() < limit; --i) {
            const QJsonObject &e = all[i];
            const QDateTime createdAt = QDateTime::fromString(e.value(QStringLiteral("created_at")).toString(), Qt::ISODateWithMs);
            // The bound is exclusive, so asking again with the oldest stamp already received does
            // not repeat that entry.
            if (before && createdAt >= *before)
                continue;
            if (byActor && e.value(QStringLiteral("actor_id")).toString() != actorId)
                continue;
            page.append(e);
        }
        Reply reply;
        // The lookup yields the role the actor has now, or an empty string when no user has that
        // id.
        reply.body = audit::listBody(page, [this](const QString &id) {
            const auto actor = auth().userById(id);
            return actor ? actor->value(QStringLiteral("role")).toString() : QString();
        });
        return reply;
    });
}

} // namespace sandbox
