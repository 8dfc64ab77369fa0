/*
 * Reads and changes the business settings, one JSON object with a section each for payments, bills
 * and delegation. A write checks the caller, validates the whole body, replaces its section
 * outright and answers with the complete settings, along with a settings.changed event naming the
 * section. There are no partial updates: a body that lacks a required key is refused and the old
 * section stays.
 */
#include "routes_settings.h"

#include "authbook.h"

#include <QSet>

namespace sandbox {

namespace {

// The accepted payment methods; their order here is also the order in which they are stored.
const QStringList &canonicalMethods()
{
    static const QStringList methods{QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("meal_voucher"),
                                     QStringLiteral("on_account")};
    return methods;
}

bool validRules(const QJsonObject &b)
{
    // A missing key is not a boolean either, so all four switches must be sent.
    for (const char *key : {"discounts_enabled", "comps_enabled", "writeoffs_enabled", "tips_enabled"})
        if (!b.value(QLatin1String(key)).isBool())
            return false;
    for (const char *key : {"service_charge_pct", "manager_max_discount_pct"}) {
        const QJsonValue v = b.value(QLatin1String(key));
        // JSON has one number type, so whole numbers are tested by comparing with the integer
        // form: 12 passes and 12.5 does not. Both 0 and 100 are allowed.
        if (!v.isDouble() || v.toDouble() != double(v.toInteger()) || v.toInteger() < 0 || v.toInteger() > 100)
            return false;
    }
    // Whole and not negative, but without an upper limit; zero is valid.
    for (const char *key : {"max_writeoff", "auto_writeoff_up_to"}) {
        const QJsonValue v = b.value(QLatin1String(key));
        if (!v.isDouble() || v.toDouble() != double(v.toInteger()) || v.toInteger() < 0)
            return false;
    }
    const QJsonValue reasons = b.value(QStringLiteral("reasons"));
    // Between 1 and 20 reasons are required, so the list cannot be emptied.
    if (!reasons.isArray() || reasons.toArray().isEmpty() || reasons.toArray().size() > 20)
        return false;
    QSet<QString> seen;
    for (const auto &r : reasons.toArray()) {
        const QString t = r.toString();
        // Blank text is refused, yet the 40 characters are counted with surrounding spaces and the
        // text is kept untrimmed. Duplicates are found by exact comparison, so texts differing in
        // case count as two.
        if (!r.isString() || t.trimmed().isEmpty() || t.size() > 40 || seen.contains(t))
            return false;
        seen.insert(t);
    }
    return true;
}

} // namespace

SettingsRoutes::SettingsRoutes(SandboxServer &server)
    : Routes(server)
{
    on("GET", QStringLiteral("/v1/settings/business"), needs::member, [this](const Request &, const Caller &) {
        return Reply::json(state().settings());
    });

    on("PUT", QStringLiteral("/v1/settings/business/payments"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!auth().effectivePermissions(caller.user).contains(QStringLiteral("settings.payments")))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QJsonValue methods = r.body.value(QStringLiteral("enabled_methods"));
        QJsonArray kept;
        // Walking the known methods instead of the sent ones puts them in canonical order: card,
        // cash is stored as cash, card.
        for (const QString &m : canonicalMethods())
            if (methods.toArray().contains(m))
                kept.append(m);
        // The size comparison catches unknown names and repeats: cash sent twice keeps one of two
        // and is refused. A value that is not an array reads as an empty one above and fails here,
        // as does an empty list.
        if (!methods.isArray() || kept.isEmpty() || kept.size() != methods.toArray().size()
            || !r.body.value(QStringLiteral("split_enabled")).isBool())
            return Reply::error(422, QStringLiteral("invalid_methods"));
        state().settings().insert(QStringLiteral("payments"),
                                  QJsonObject{{QStringLiteral("enabled_methods"), kept},
                                              {QStringLiteral("split_enabled"), r.body.value(QStringLiteral("split_enabled"))}});
        return Reply::json(state().settings()).withEvent(QStringLiteral("settings.changed"), QString(), {{QStringLiteral("section"), QStringLiteral("payments")}});
    });

    on("PUT", QStringLiteral("/v1/settings/business/bills"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!auth().effectivePermissions(caller.user).contains(QStringLiteral("settings.payments")))
            return Reply::error(403, QStringLiteral("forbidden"));
        if (!validRules(r.body))
            return Reply::error(422, QStringLiteral("invalid_rules"));
        QJsonObject rules;
        // Copies the nine validated keys by name, so extra keys in the body are not stored.
        for (const char *key : {"discounts_enabled", "comps_enabled", "writeoffs_enabled", "tips_enabled", "service_charge_pct",
                                "manager_max_discount_pct", "max_writeoff", "auto_writeoff_up_to", "reasons"})
            rules.insert(QLatin1String(key), r.body.value(QLatin1String(key)));
        state().settings().insert(QStringLiteral("bills"), rules);
        return Reply::json(state().settings()).withEvent(QStringLiteral("settings.changed"), QString(), {{QStringLiteral("section"), QStringLiteral("bills")}});
    });

    on("PUT", QStringLiteral("/v1/settings/business/delegation"), needs::member, [this](const Request &r, const Caller &caller) {
        // Tests the role itself and not a permission, so a manager cannot widen the delegation.
        if (caller.user.value(QStringLiteral("role")).toString() != QLatin1String("owner"))
            return Reply::error(403, QStringLiteral("forbidden"));
        const QJsonValue manager = r.body.value(QStringLiteral("manager"));
        const QJsonArray areas = manager.toArray();
        // Leaves two valid values: an empty list, which delegates nothing, and a list holding just
        // "payments". A missing key is refused and does not count as empty.
        if (!manager.isArray() || areas.size() > 1 || (areas.size() == 1 && areas.at(0).toString() != QLatin1String("payments")))
            return Reply::error(422, QStringLiteral("invalid_delegation"));
        state().settings().insert(QStringLiteral("delegation"), QJsonObject{{QStringLiteral("manager"), areas}});
        return Reply::json(state().settings()).withEvent(QStringLiteral("settings.changed"), QString(), {{QStringLiteral("section"), QStringLiteral("delegation")}});
    });
}

} // namespace sandbox
