/*
 * Works out which sections the home shell shows to the signed-in user and which one is selected.
 * User and configuration changes from the container end in rebuild(), which recomputes the list
 * and then repairs the selection. The selection is stored as a route name, not an index, so it
 * survives sections appearing or going. Realtime events take a separate path and only produce the
 * toast for ready dishes.
 */
#include "shell/shellmodel.h"

#include "container/appcontainer.h"
#include "providers/muteflagnotifier.h"
#include "realtime/realtimeservice.h"
#include "config/remoteconfignotifier.h"
#include "router/approuter.h"
#include "session/access.h"

#include <QJsonArray>

namespace pelvo {

// The order of the appends is the order on screen. The kitchen has two places: without the floor
// permission it leads and ignores its flag, and with it the kitchen follows the menu and needs the
// flag. Profile is added without a condition, so the list is never empty.
QList<ShellSection> shellSectionsFor(const std::optional<AppUser> &user, const RemoteConfig &config)
{
    const bool floor = hasPermission(user, Permission::floor);
    const bool kitchen = hasPermission(user, Permission::kitchen);
    const ShellSection kitchenSection{QStringLiteral("KitchenRoute"), QStringLiteral("nav.kitchen"),
                                      QStringLiteral("soup_kitchen"), QStringLiteral("soup_kitchen")};
    QList<ShellSection> out;
    if (floor)
        out.append({QStringLiteral("FloorRoute"), QStringLiteral("nav.tables"), QStringLiteral("table_restaurant"),
                    QStringLiteral("table_restaurant")});
    if (kitchen && !floor)
        out.append(kitchenSection);
    if (hasPermission(user, Permission::menuManage) && config.featureEnabled(Feature::menuManagement))
        out.append({QStringLiteral("MenuRoute"), QStringLiteral("nav.menu"), QStringLiteral("restaurant_menu"),
                    QStringLiteral("restaurant_menu")});
    if (kitchen && floor && config.featureEnabled(Feature::kitchenTab))
        out.append(kitchenSection);
    if (hasPermission(user, Permission::reports) && config.featureEnabled(Feature::reportsTab))
        out.append({QStringLiteral("ReportsRoute"), QStringLiteral("nav.reports"), QStringLiteral("insights"),
                    QStringLiteral("insights")});
    out.append({QStringLiteral("ProfileRoute"), QStringLiteral("nav.profile"), QStringLiteral("person_outline"),
                QStringLiteral("person")});
    return out;
}

// Turns a ready event into one line of text, or nothing for another type, another status or an
// empty item list. Quantity 2 of "Soup" and 1 of "Tea" give "2× Soup, 1× Tea" for the items
// placeholder.
std::optional<QString> readyToastText(const RealtimeEvent &event, const Translator &translator)
{
    if (event.type != QLatin1String("order_item.prep_changed")
        || event.data.value(QLatin1String("status")).toString() != QLatin1String("ready"))
        return std::nullopt;
    const QJsonArray items = event.data.value(QLatin1String("items")).toArray();
    if (items.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (const auto &v : items) {
        const QJsonObject item = v.toObject();
        const QJsonValue quantity = item.value(QLatin1String("quantity"));
        // Going through QVariant gives text for a quantity sent as a number as well as for one
        // sent as a string.
        parts << quantity.toVariant().toString() + QStringLiteral("× ") + item.value(QLatin1String("product_name")).toString();
    }
    QStringList tables;
    for (const auto &v : event.data.value(QLatin1String("table_names")).toArray())
        tables << v.toString();
    return translator.t(QStringLiteral("kitchen.ready_toast"),
            {{QStringLiteral("items"), parts.join(QStringLiteral(", "))}, {QStringLiteral("table"), tables.join(QStringLiteral(", "))}})
        .trimmed();
}

ShellModel::ShellModel(QObject *parent)
    : QObject(parent)
{
    // In the app the model follows the container's session, configuration and events.
    if (auto *container = AppContainer::instance()) {
        m_user = container->currentUser();
        m_translator = container->translator();
        m_readyMute = container->readyMute();
        // With this as the context, Qt drops the connection when the model is destroyed.
        connect(container, &AppContainer::currentUserChanged, this, [this, container] { setUser(container->currentUser()); });
        if (RemoteConfigNotifier *config = container->remoteConfig()) {
            m_config = config->config();
            connect(config, &RemoteConfigNotifier::configChanged, this,
                    [this](const RemoteConfig &, const RemoteConfig &next) { setConfig(next); });
        }
        connect(container->realtimeService(), &RealtimeService::eventReceived, this, &ShellModel::onRealtimeEvent);
    }
    // Needed without a container too: it fills in the profile section and selects it, so the model
    // never starts empty.
    rebuild();
}

void ShellModel::setUser(const std::optional<AppUser> &user)
{
    // An unchanged user stops here, so no signals go out and the views are not refreshed for
    // nothing.
    if (user == m_user)
        return;
    // Another person starts on the first section; the same person keeps theirs.
    if (!user || !m_user || user->id() != m_user->id())
        m_selected.clear();
    m_user = user;
    emit userChanged();
    rebuild();
}

void ShellModel::setConfig(const RemoteConfig &config)
{
    m_config = config;
    rebuild();
}

// With floor, menu and profile shown and profile selected, turning the menu flag off moves profile
// from index 2 to 1, while m_selected stays the same.
void ShellModel::rebuild()
{
    const auto next = shellSectionsFor(m_user, m_config);
    if (next != m_sections) {
        m_sections = next;
        emit sectionsChanged();
    }
    // The selection follows its route; when that section is gone, the first one takes over.
    const bool kept = std::any_of(m_sections.cbegin(), m_sections.cend(),
                                  [&](const ShellSection &s) { return s.route == m_selected; });
    if (!kept) {
        // first() needs a list that is not empty, which the unconditional profile section ensures.
        m_selected = m_sections.first().route;
        emit selectionChanged();
    } else {
        emit selectionChanged(); // the index may have moved
    }
}

// Does not depend on the current user or configuration, so this list stays the same while
// sectionMaps() changes.
QVariantList ShellModel::pageMaps() const
{
    // Everything granted, every flag on: the full list.
    const AppUser everything({}, {}, {}, Role::owner, {}, {}, {}, PermissionSet::all());
    return sectionMapsOf(shellSectionsFor(everything, RemoteConfig()));
}

QVariantList ShellModel::sectionMaps() const
{
    return sectionMapsOf(m_sections);
}

QVariantList ShellModel::sectionMapsOf(const QList<ShellSection> &sections)
{
    QVariantList out;
    AppRouter *router = AppRouter::current();
    for (const auto &s : sections) {
        // Without a router, or for a name it does not know, the page is an empty URL and the
        // section is still listed.
        const RouteDefinition *def = router ? router->route(s.route) : nullptr;
        out.append(QVariantMap{{QStringLiteral("route"), s.route},
                               {QStringLiteral("page"), def ? def->page : QUrl()},
                               {QStringLiteral("labelKey"), s.labelKey},
                               {QStringLiteral("icon"), s.icon},
                               {QStringLiteral("selectedIcon"), s.selectedIcon}});
    }
    return out;
}

int ShellModel::selectedIndex() const
{
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].route == m_selected)
            return int(i);
    return 0;
}

QString ShellModel::roleKey() const
{
    return m_user ? QStringLiteral("roles.") + enumName(m_user->role()) : QString();
}

void ShellModel::select(int index)
{
    // An index outside the list or the section already selected is ignored, so a repeated tap
    // sends no signal.
    if (index < 0 || index >= m_sections.size() || m_sections[index].route == m_selected)
        return;
    m_selected = m_sections[index].route;
    emit selectionChanged();
}

void ShellModel::onRealtimeEvent(const RealtimeEvent &event)
{
    // The toast is for users with the floor permission, even though the event comes from the
    // kitchen's work.
    if (!hasPermission(m_user, Permission::floor))
        return;
    if (!m_translator)
        return;
    // The second argument is true unless the mute flag is present and set; muting does not hold
    // back the text.
    if (const auto text = readyToastText(event, *m_translator))
        emit readyToast(*text, !(m_readyMute && m_readyMute->muted()));
}

} // namespace pelvo
