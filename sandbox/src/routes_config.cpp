/*
 * Serves the app's configuration and translations, and lets control routes change them while the
 * sandbox runs. The configuration starts from the seed and is held in memory; each change raises a
 * version number and emits an event. Maintenance is kept in the shared state, and document() lays
 * it over the configuration on each read.
 */
#include "routes_config.h"

namespace sandbox {

namespace {
// The codes for which translations can be set; the control route answers any other with 404.
const QStringList kCodes{QStringLiteral("tr"), QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("ar"),
                         QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("fr"), QStringLiteral("de"),
                         QStringLiteral("zh"), QStringLiteral("ja")};

// Objects merge member by member; anything else replaces.
QJsonObject deepMerge(QJsonObject base, const QJsonObject &partial)
{
    // Works on its own copy of base. {"a": {"x": 1, "y": 2}} merged with {"a": {"y": 3}} gives
    // {"a": {"x": 1, "y": 3}}. A null replaces the value and does not remove the key.
    for (auto it = partial.begin(); it != partial.end(); ++it) {
        if (it->isObject() && base.value(it.key()).isObject())
            base.insert(it.key(), deepMerge(base.value(it.key()).toObject(), it->toObject()));
        else
            base.insert(it.key(), *it);
    }
    return base;
}
} // namespace

ConfigRoutes::ConfigRoutes(SandboxServer &server)
    : Routes(server)
{
    // Loads the seed before any route can be called.
    reset();

    on("GET", QStringLiteral("/v1/app/config"), needs::open, [this](const Request &) {
        return Reply::json(document());
    });
    on("GET", QStringLiteral("/v1/app/translations/:code"), needs::open, [this](const Request &r) {
        return Reply::json({{QStringLiteral("items"), m_translations.value(r.param(QStringLiteral("code")))}});
    });

    on("PUT", QStringLiteral("/_sandbox/config"), needs::control, [this](const Request &r) {
        mergeConfig(r.body);
        return Reply::json(document());
    });
    on("PUT", QStringLiteral("/_sandbox/translations/:code"), needs::control, [this](const Request &r) {
        const QString code = r.param(QStringLiteral("code"));
        if (!kCodes.contains(code))
            return Reply::error(404, QStringLiteral("not_found"));
        setTranslations(code, r.body.value(QStringLiteral("items")).toObject());
        return Reply::json({{QStringLiteral("translations_version"), m_config.value(QStringLiteral("translations_version"))}});
    });
}

// Returns to the seeded configuration and drops all translations set since; no event is emitted.
void ConfigRoutes::reset()
{
    m_config = state().seed().value(QStringLiteral("config")).toObject();
    m_translations.clear();
}

QJsonObject ConfigRoutes::document() const
{
    QJsonObject doc = m_config;
    const SandboxState &state = this->state();
    // The live state wins over any "maintenance" stored in the configuration.
    doc.insert(QStringLiteral("maintenance"), QJsonObject{{QStringLiteral("active"), state.maintenanceActive()},
                                                          {QStringLiteral("message"), state.maintenanceMessage()}});
    return doc;
}

void ConfigRoutes::announceChange()
{
    hub().emitEvent(QStringLiteral("config.changed"), QString(),
                              {{QStringLiteral("version"), m_config.value(QStringLiteral("version"))}});
}

void ConfigRoutes::mergeConfig(const QJsonObject &partial)
{
    // The merge comes before the version is raised, so a version sent in the body is counted on
    // from: 7 is stored as 8.
    m_config = deepMerge(m_config, partial);
    // A list such as "announcements" is replaced whole by the merge above.
    m_config.insert(QStringLiteral("version"), m_config.value(QStringLiteral("version")).toInt() + 1);
    if (partial.contains(QStringLiteral("maintenance"))) {
        SandboxState &state = this->state();
        const QJsonObject m = partial.value(QStringLiteral("maintenance")).toObject();
        // A missing key keeps the current value, so a new message alone does not switch
        // maintenance on or off.
        state.setMaintenance(m.value(QStringLiteral("active")).toBool(state.maintenanceActive()),
                             m.value(QStringLiteral("message")).toString(state.maintenanceMessage()));
    }
    // Announced last, so a client that fetches the configuration on the event gets the new one.
    announceChange();
}

void ConfigRoutes::setTranslations(const QString &code, const QJsonObject &items)
{
    // Replaces the whole set for this code; items are not merged with the earlier ones.
    m_translations.insert(code, items);
    m_config.insert(QStringLiteral("translations_version"), m_config.value(QStringLiteral("translations_version")).toInt() + 1);
    announceChange();
}

} // namespace sandbox
