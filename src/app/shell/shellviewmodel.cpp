/*
 * Turns the signed-in user, the remote configuration and the route table into the navigation
 * sections the shell shows, and turns realtime events into ready toasts. User and configuration
 * changes both end in rebuild(), which recomputes the list and then settles the selection. The
 * selection is stored as a route name and its index is looked up on demand, so it survives
 * sections appearing or moving. Two free functions do the filtering and the toast wording from
 * their arguments and the route table, without touching the model's state.
 */
#include "shell/shellviewmodel.h"

#include "container/appcontainer.h"
#include "providers/muteflagholder.h"
#include "realtime/realtimeservice.h"
#include "config/remoteconfigholder.h"
#include "router/approuter.h"
#include "session/access.h"

#include <QJsonArray>
#include <QQmlEngine>

namespace pelvo {

QList<ShellSection> shellSectionsFor(const std::optional<AppUser> &user, const RemoteConfig &config)
{
    const QList<RouteDefinition> &table = appRouteTable();
    // A name that is missing from the table counts as a route the user can't open.
    const auto opens = [&](const QString &name) {
        const auto it = std::find_if(table.cbegin(), table.cend(), [&](const RouteDefinition &r) { return r.name == name; });
        return it != table.cend() && it->opensFor(user);
    };
    struct Ranked {
        bool leads;
        int order;
        ShellSection section;
    };
    QList<Ranked> ranked;
    for (const RouteDefinition &route : table) {
        if (!route.section || !route.opensFor(user))
            continue;
        const ShellEntry &entry = *route.section;
        // An entry can name a route in leadsWithout; when this user can't open that route, the
        // entry moves to the front and its feature flag is no longer consulted. It must still pass
        // opensFor() above.
        const bool leads = !entry.leadsWithout.isEmpty() && !opens(entry.leadsWithout);
        if (!leads && entry.flag && !config.featureEnabled(*entry.flag))
            continue;
        ranked.append({leads, entry.order, {route.name, route.titleKey, entry.icon, entry.selectedIcon, route.page}});
    }
    // Leading sections come first, then ascending order, with ties left in table order. For
    // example, orders 0, 1 and a leading 2 come out as 2, 0, 1.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return a.leads != b.leads ? a.leads : a.order < b.order;
    });
    QList<ShellSection> out;
    out.reserve(ranked.size());
    for (Ranked &r : ranked)
        out.append(std::move(r.section));
    return out;
}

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
        // Going through QVariant gives text whether the quantity arrives as a number or a string:
        // 2 with "Soup" becomes "2× Soup".
        parts << quantity.toVariant().toString() + QStringLiteral("× ") + item.value(QLatin1String("product_name")).toString();
    }
    QStringList tables;
    for (const auto &v : event.data.value(QLatin1String("table_names")).toArray())
        tables << v.toString();
    // A null QString equals an empty one, so this drops both blank names and entries that were not
    // strings.
    tables.removeAll(QString());
    // Without a table (a takeaway) the text has no place for one, rather than an empty one.
    if (tables.isEmpty())
        return translator.t(QStringLiteral("kitchen.ready_toast_no_table"),
                            {{QStringLiteral("items"), parts.join(QStringLiteral(", "))}});
    return translator.t(QStringLiteral("kitchen.ready_toast"),
            {{QStringLiteral("items"), parts.join(QStringLiteral(", "))}, {QStringLiteral("table"), tables.join(QStringLiteral(", "))}})
        .trimmed();
}

ShellViewModel::ShellViewModel(QObject *parent)
    : QObject(parent)
{
    rebuild();
}

void ShellViewModel::classBegin()
{
    // QML calls this before it assigns the object's properties, so bindings already find the
    // container's user and configuration.
    setContainer(AppContainer::of(qmlEngine(this)));
}

void ShellViewModel::setContainer(AppContainer *container)
{
    // Setting the same container again must stop here, or its signals would be connected twice and
    // each event would raise two toasts.
    if (!container || m_container == container)
        return;
    m_container = container;
    m_translator = container->translator();
    m_readyMute = container->readyMute();
    connect(container, &AppContainer::currentUserChanged, this, [this, container] { setUser(container->currentUser()); });
    if (RemoteConfigHolder *config = container->remoteConfig()) {
        m_config = config->config();
        connect(config, &RemoteConfigHolder::configChanged, this,
                [this](const RemoteConfig &, const RemoteConfig &next) { setConfig(next); });
    }
    connect(container->realtimeService(), &RealtimeService::eventReceived, this, &ShellViewModel::onRealtimeEvent);
    setUser(container->currentUser());
    // setUser() returns early when the user is unchanged, so the configuration taken above needs
    // its own rebuild.
    rebuild();
}

void ShellViewModel::setUser(const std::optional<AppUser> &user)
{
    if (user == m_user)
        return;
    // Another person starts on the first section; the same person keeps theirs.
    if (!user || !m_user || user->id() != m_user->id())
        m_selected.clear();
    m_user = user;
    // Listeners run before the rebuild: during this signal the sections are still the previous
    // user's.
    emit userChanged();
    rebuild();
}

void ShellViewModel::setConfig(const RemoteConfig &config)
{
    m_config = config;
    rebuild();
}

void ShellViewModel::rebuild()
{
    const auto next = shellSectionsFor(m_user, m_config);
    // Comparing first spares views a reset when a new configuration or user leads to the same
    // sections.
    if (next != m_sections) {
        m_sections = next;
        emit sectionsChanged();
    }
    // The selection follows its route; when that section is gone, the first one takes over.
    const bool kept = std::any_of(m_sections.cbegin(), m_sections.cend(),
                                  [&](const ShellSection &s) { return s.route == m_selected; });
    // Until this runs, a selection whose section has gone reads as index 0, which is what handlers
    // of sectionsChanged see.
    if (!kept) {
        m_selected = m_sections.first().route;
        emit selectionChanged();
    } else {
        emit selectionChanged(); // the index may have moved
    }
}

// Ignores permissions, flags and leading entries, so the result stays constant but its positions
// can differ from those in sectionMaps(). Match the two by route, not by index.
QVariantList ShellViewModel::pageMaps() const
{
    // Every section of the table, whoever may see it.
    QList<std::pair<int, ShellSection>> all;
    for (const RouteDefinition &route : appRouteTable())
        if (route.section)
            all.append({route.section->order, {route.name, route.titleKey, route.section->icon, route.section->selectedIcon, route.page}});
    // Compares the order alone, since ShellSection has no ordering of its own.
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<ShellSection> sections;
    for (auto &entry : all)
        sections.append(std::move(entry.second));
    return sectionMapsOf(sections);
}

QVariantList ShellViewModel::sectionMaps() const
{
    return sectionMapsOf(m_sections);
}

QVariantList ShellViewModel::sectionMapsOf(const QList<ShellSection> &sections)
{
    QVariantList out;
    for (const auto &s : sections) {
        out.append(QVariantMap{{QStringLiteral("route"), s.route},
                               {QStringLiteral("page"), s.page},
                               {QStringLiteral("labelKey"), s.labelKey},
                               {QStringLiteral("icon"), s.icon},
                               {QStringLiteral("selectedIcon"), s.selectedIcon}});
    }
    return out;
}

int ShellViewModel::selectedIndex() const
{
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].route == m_selected)
            return int(i);
    return 0;
}

QString ShellViewModel::roleKey() const
{
    return m_user ? QStringLiteral("roles.") + enumName(m_user->role()) : QString();
}

void ShellViewModel::select(int index)
{
    // An index outside the current list is ignored, and choosing the selected section again emits
    // nothing.
    if (index < 0 || index >= m_sections.size() || m_sections[index].route == m_selected)
        return;
    m_selected = m_sections[index].route;
    emit selectionChanged();
}

void ShellViewModel::onRealtimeEvent(const RealtimeEvent &event)
{
    // Checked for each event, so a change of user or permissions takes effect with the next one.
    if (!hasPermission(m_user, Permission::floor))
        return;
    if (!m_translator)
        return;
    // Muting silences only the chime; the toast still appears. With no mute holder the chime
    // sounds.
    if (const auto text = readyToastText(event, *m_translator))
        emit readyToast(*text, !(m_readyMute && m_readyMute->muted()));
}

} // namespace pelvo
