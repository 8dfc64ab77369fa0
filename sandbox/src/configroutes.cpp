/*
 * Serves one configuration document and the texts per language over HTTP, and lets the /_sandbox
 * control routes change them. The constructor loads the members from the seed, then registers the
 * reset hook, the routes and a gate, which share those members. A change updates the members first
 * and then emits "config.changed" through the realtime hub, so a client that reads after the event
 * sees the new values. A reset goes back to the seed without an event.
 */
#include "configroutes.h"

#include "sandboxserver.h"

namespace sandbox {

namespace {
// Only the PUT of translations checks this list and answers 404 for other codes. The GET answers
// an empty "items" object for a code without stored texts.
const QStringList kCodes{QStringLiteral("tr"), QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("ar"),
                         QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("fr"), QStringLiteral("de"),
                         QStringLiteral("zh"), QStringLiteral("ja")};

// Objects merge member by member; anything else replaces.
QJsonObject deepMerge(QJsonObject base, const QJsonObject &partial)
{
    for (auto it = partial.begin(); it != partial.end(); ++it) {
        // Merging {"a": {"x": 5}} into {"a": {"x": 1, "y": 2}} keeps "y" and gives {"a": {"x": 5,
        // "y": 2}}. A null in the partial is stored as null; it does not remove the key.
        if (it->isObject() && base.value(it.key()).isObject())
            base.insert(it.key(), deepMerge(base.value(it.key()).toObject(), it->toObject()));
        else
            base.insert(it.key(), *it);
    }
    return base;
}
} // namespace

ConfigRoutes::ConfigRoutes(SandboxServer *server)
    : QObject(server)
    , m_server(server)
{
    reset();
    server->onReset([this] { reset(); });

    server->route(QStringLiteral("GET"), QStringLiteral("/v1/app/config"), [this](const Request &) {
        return Reply::json(document());
    });
    server->route(QStringLiteral("GET"), QStringLiteral("/v1/app/translations/:code"), [this](const Request &r) {
        return Reply::json({{QStringLiteral("items"), m_translations.value(r.param(QStringLiteral("code")))}});
    });

    server->route(QStringLiteral("PUT"), QStringLiteral("/_sandbox/config"), [this](const Request &r) {
        mergeConfig(r.body);
        return Reply::json(document());
    });
    server->route(QStringLiteral("PUT"), QStringLiteral("/_sandbox/translations/:code"), [this](const Request &r) {
        const QString code = r.param(QStringLiteral("code"));
        if (!kCodes.contains(code))
            return Reply::error(404, QStringLiteral("not_found"));
        setTranslations(code, r.body.value(QStringLiteral("items")).toObject());
        return Reply::json({{QStringLiteral("translations_version"), m_config.value(QStringLiteral("translations_version"))}});
    });
    server->route(QStringLiteral("POST"), QStringLiteral("/_sandbox/maintenance"), [this](const Request &r) {
        setMaintenance(r.body.value(QStringLiteral("active")).toBool(), r.body.value(QStringLiteral("message")).toString());
        return Reply::json({});
    });

    // While in maintenance every /v1 path but /app/* answers 503.
    server->addGate([this](const Request &r) -> std::optional<Reply> {
        // Config and translations both live under /v1/app/, so clients can still read the switch
        // and its message during maintenance.
        if (!m_maintenance || r.path.startsWith(QLatin1String("/v1/app/")))
            return std::nullopt;
        return Reply::error(503, QStringLiteral("maintenance"), m_maintenanceMessage);
    });
}

void ConfigRoutes::reset()
{
    // The version counters also return to their seed values here, so they can go down after a
    // reset.
    m_config = m_server->state().seed().value(QStringLiteral("config")).toObject();
    m_translations.clear();
    m_maintenance = false;
    m_maintenanceMessage.clear();
}

QJsonObject ConfigRoutes::document() const
{
    QJsonObject doc = m_config;
    // This insert overwrites any "maintenance" member that the seed or a merge left in m_config,
    // so the members decide what is reported.
    doc.insert(QStringLiteral("maintenance"), QJsonObject{{QStringLiteral("active"), m_maintenance},
                                                          {QStringLiteral("message"), m_maintenanceMessage}});
    return doc;
}

void ConfigRoutes::announceChange()
{
    // The empty branch id makes the hub send this to all connected clients, whatever their
    // branches.
    m_server->hub().emitEvent(QStringLiteral("config.changed"), QString(),
                              {{QStringLiteral("version"), m_config.value(QStringLiteral("version"))}});
}

void ConfigRoutes::setMaintenance(bool active, const QString &message)
{
    m_maintenance = active;
    m_maintenanceMessage = message;
    announceChange();
}

void ConfigRoutes::mergeConfig(const QJsonObject &partial)
{
    // The merge runs before the counter is raised, so a "version" in the partial becomes the new
    // base: sending 7 stores 8. A missing version reads as 0 and becomes 1.
    m_config = deepMerge(m_config, partial);
    // A list such as "announcements" is replaced whole by the merge above.
    m_config.insert(QStringLiteral("version"), m_config.value(QStringLiteral("version")).toInt() + 1);
    if (partial.contains(QStringLiteral("maintenance"))) {
        const QJsonObject m = partial.value(QStringLiteral("maintenance")).toObject();
        // The current values serve as defaults, so {"active": true} alone keeps the message.
        m_maintenance = m.value(QStringLiteral("active")).toBool(m_maintenance);
        m_maintenanceMessage = m.value(QStringLiteral("message")).toString(m_maintenanceMessage);
    }
    announceChange();
}

void ConfigRoutes::setTranslations(const QString &code, const QJsonObject &items)
{
    m_translations.insert(code, items);
    // Only the translations counter moves here; "version" stays as it was.
    m_config.insert(QStringLiteral("translations_version"), m_config.value(QStringLiteral("translations_version")).toInt() + 1);
    announceChange();
}

} // namespace sandbox
