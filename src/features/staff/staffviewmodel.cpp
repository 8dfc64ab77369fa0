/*
 * Turns the staff list, the current user, the branches and the search text into the role groups
 * and tiles of the staff page. Once attached to a container, changes to these inputs run
 * rebuild(), which works out the whole state afresh and pushes the rows into models that outlive
 * the rebuild. The outer model holds one row per role shown, and each row points to that role's
 * own tile model kept in m_tiles. Until a context with a staff list is set, the state stays at
 * loading.
 */
#include "staffviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/stafflistholder.h"

#include <QQmlEngine>

namespace pelvo {

StaffViewModel::StaffViewModel(QObject *parent)
    : ViewModelBase(parent)
    , m_groups(new RecordListModel<StaffGroupRow>(
          {{"role", [](const StaffGroupRow &g) { return QVariant(g.role); }},
           {"heading", [](const StaffGroupRow &g) { return QVariant(g.heading); }},
           {"members", [](const StaffGroupRow &g) { return QVariant::fromValue(g.members); }}},
          this))
{
}

// Makes a role's model on first use and returns the same one from then on. This object is its
// parent and m_tiles never drops an entry, so the pointers held by group rows stay valid.
RecordListModel<StaffTileRow> *StaffViewModel::tileModel(const QString &role)
{
    if (auto *existing = m_tiles.value(role))
        return existing;
    auto *model = new RecordListModel<StaffTileRow>(
        {{"memberId", [](const StaffTileRow &t) { return QVariant(t.memberId); }},
         {"name", [](const StaffTileRow &t) { return QVariant(t.name); }},
         {"title", [](const StaffTileRow &t) { return QVariant(t.title); }},
         {"email", [](const StaffTileRow &t) { return QVariant(t.email); }},
         {"role", [](const StaffTileRow &t) { return QVariant(t.role); }},
         {"roleLabel", [](const StaffTileRow &t) { return QVariant(t.roleLabel); }},
         {"permCount", [](const StaffTileRow &t) { return QVariant(t.permCount); }},
         {"status", [](const StaffTileRow &t) { return QVariant(t.status); }},
         {"statusColor", [](const StaffTileRow &t) { return QVariant(t.statusColor); }},
         {"showStatus", [](const StaffTileRow &t) { return QVariant(t.showStatus); }},
         {"branches", [](const StaffTileRow &t) { return QVariant(t.branches); }},
         {"initials", [](const StaffTileRow &t) { return QVariant(t.initials); }},
         {"isMe", [](const StaffTileRow &t) { return QVariant(t.isMe); }},
         {"accessibleName", [](const StaffTileRow &t) { return QVariant(t.accessibleName); }}},
        this);
    m_tiles.insert(role, model);
    return model;
}

QList<StaffTileRow> StaffViewModel::tiles(const QString &role) const
{
    for (const StaffGroupRow &g : m_groups->rows())
        if (g.role == role)
            return m_tiles.value(role)->rows();
    return {};
}

void StaffViewModel::attached(AppContainer *container)
{
    {
        // The context supplies the user and the branches as functions, which announce nothing, so
        // their changes are followed through the container's signals below.
        setContext(StaffContext::of(container));
        connect(container, &AppContainer::currentUserChanged, this, &StaffViewModel::rebuild);
        connect(container->branchList(), &StateHolder::dataChanged, this, &StaffViewModel::rebuild);
    }
}

void StaffViewModel::setContext(StaffContext context)
{
    m_context = std::move(context);
    if (m_context.staffList) {
        connect(m_context.staffList, &StateHolder::dataChanged, this, &StaffViewModel::rebuild);
        // Status counts as well as data: a first load that fails brings no rows, yet has to move
        // the page from loading to error.
        connect(m_context.staffList, &StateHolder::statusChanged, this, &StaffViewModel::rebuild);
    }
    if (m_context.translator)
        connect(m_context.translator, &Translator::revisionChanged, this, &StaffViewModel::rebuild);
    rebuild();
}

void StaffViewModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // While the search field is hidden, this clears the text just set and emits queryChanged a
    // second time.
    rebuild();
}

bool StaffViewModel::searchVisible() const
{
    return m_context.staffList && m_context.staffList->hasData() && m_context.staffList->count() >= staff::kSearchFromMembers;
}

bool StaffViewModel::canCreate() const
{
    return m_context.user && !staff::assignableRoles(m_context.user()).isEmpty();
}

std::optional<StaffMember> StaffViewModel::member(const QString &id) const
{
    if (!m_context.staffList)
        return std::nullopt;
    // Searches the full list rather than the tiles, so a member hidden by the search is still
    // found.
    for (const StaffMember &m : m_context.staffList->members())
        if (m.id() == id)
            return m;
    return std::nullopt;
}

void StaffViewModel::retry()
{
    if (m_context.staffList)
        m_context.staffList->invalidate();
}

void StaffViewModel::refresh()
{
    if (AppContainer *container = this->container())
        container->branchList()->invalidate();
    if (m_context.staffList)
        m_context.staffList->reload();
}

void StaffViewModel::rebuild()
{
    StaffListHolder *list = m_context.staffList;
    // The search applies only while its field shows; a list that shrinks below it drops it.
    if (!searchVisible() && !m_query.isEmpty()) {
        // This has to happen before the grouping below, or a filter without a visible field would
        // go on hiding members. A list without data hides the field too, so the query is dropped
        // then as well.
        m_query.clear();
        emit queryChanged();
    }
    const std::optional<AppUser> user = m_context.user ? m_context.user() : std::nullopt;
    const QList<Branch> branches = m_context.branches ? m_context.branches() : QList<Branch>();
    QList<StaffGroupRow> rows;
    m_errorText.clear();
    m_noMatchText.clear();
    // Data is tested before the error, so a list that has both keeps showing its members.
    if (!list || !list->hasData()) {
        m_state = list && list->isError() ? State::error : State::loading;
        if (m_state == State::error && list->error())
            m_errorText = m_context.errorText(*list->error());
    } else {
        const QList<StaffMember> members = list->members();
        // Starts as true, so a list without members counts as empty too. With user A, the list {A}
        // gives empty and {A, B} does not; without a user, one member is enough to make it false.
        // It looks at the unfiltered members, so a search can't cause the empty state.
        bool onlyMe = true;
        for (const StaffMember &m : members)
            onlyMe = onlyMe && user && m.id() == user->id();
        const auto grouped = staff::groupStaffByRole(members, m_query);
        if (onlyMe) {
            m_state = State::empty;
        } else if (grouped.isEmpty()) {
            m_state = State::noMatch;
            m_noMatchText = m_context.t(QStringLiteral("staff.no_match"), {{QStringLiteral("query"), staff::trimmedText(m_query)}});
        } else {
            m_state = State::list;
            for (const auto &[role, groupMembers] : grouped) {
                QList<StaffTileRow> tiles;
                for (const StaffMember &m : groupMembers) {
                    const bool isMe = user && m.id() == user->id();
                    const QString title = isMe ? m_context.t(QStringLiteral("staff.me"), {{QStringLiteral("name"), m.name()}}) : m.name();
                    const staff::StaffStatus status = staff::staffStatus(m);
                    const bool showStatus = status != staff::StaffStatus::active;
                    const QString statusText = m_context.t(staff::staffStatusKey(status));
                    // No value means that the member belongs to all branches, while an empty text
                    // means no names to show and becomes a dash.
                    const auto names = staff::staffBranchNames(m, branches);
                    const QString summary = !names ? m_context.t(QStringLiteral("staff.all_branches"))
                                                   : names->isEmpty() ? QStringLiteral("—") : *names;
                    const QString roleLabel = m_context.roleLabel(m);
                    const QString permCount = m.role() == Role::custom
                        ? m_context.t(QStringLiteral("staff.perm_count"), {{QStringLiteral("n"), int(m.permissions().size())}})
                        : QString();
                    // The spoken text follows the tile: title, email, role, then branches. A
                    // status other than active goes in before the branches, so an active member's
                    // status is not read out.
                    QStringList spoken = {title, m.email(), roleLabel};
                    if (showStatus)
                        spoken.append(statusText);
                    spoken.append(summary);
                    tiles.append({m.id(), m.name(), title, m.email(), int(m.role()), roleLabel, permCount, statusText,
                                  staff::staffStatusColor(status), showStatus, summary, staff::staffInitials(m), isMe,
                                  spoken.join(QStringLiteral(", "))});
                }
                // This name is the key of the tile model, the id of the group row and the end of
                // the heading's translation key, so the three must keep using the same text.
                const QString roleName = enumName(role);
                RecordListModel<StaffTileRow> *model = tileModel(roleName);
                // The tiles are set before the group row is published below, so a new block
                // appears with its members already in it.
                model->setRows(tiles);
                rows.append({roleName, m_context.t(QStringLiteral("staff.group.") + roleName), model});
            }
        }
    }
    // In every state but list, rows is empty here, so the groups vanish and the loop below empties
    // the tile models.
    m_groups->setRows(rows);
    // A block that went keeps no tiles: it starts empty when it comes back.
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
        bool shown = false;
        for (const StaffGroupRow &g : rows)
            shown = shown || g.role == it.key();
        if (!shown)
            it.value()->setRows({});
    }
    // searchVisible and canCreate are worked out when read, so this signal is what makes bindings
    // read them again.
    emit changed();
}

} // namespace pelvo
