/*
 * Builds the rows and texts of the activity screen from the log, the person filter, the staff and
 * branch lists and the signed-in user. Signals from these sources lead to rebuild, which computes
 * everything afresh and ends with one changed signal. Choosing a person, loading more and
 * refreshing go out to the services and come back through those same signals. Which tiles are open
 * is kept here by entry id, apart from the rows, so it survives a rebuild.
 */
#include "activityviewmodel.h"

#include "activityactorfilter.h"
#include "activitylogholder.h"
#include "activityservices.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/stafflistholder.h"

#include <QLocale>
#include <QQuickItem>

#include <algorithm>

namespace pelvo {

ActivityViewModel::ActivityViewModel(QObject *parent)
    : ViewModelBase(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_days(new RecordListModel<ActivityDayRow>(
          {{"day", [](const ActivityDayRow &d) { return QVariant(d.day); }},
           {"label", [](const ActivityDayRow &d) { return QVariant(d.label); }},
           {"entries", [](const ActivityDayRow &d) { return QVariant::fromValue(d.entries); }}},
          this))
{
}

void ActivityViewModel::attached(AppContainer *container)
{
    // Null until this point, which is why the methods below test it before use.
    m_services = ActivityServices::of(container);
    // Makes the log if nobody has yet, so attaching the screen can be what starts the first load.
    ActivityLogHolder *log = m_services->activityLog();
    connect(log, &StateHolder::dataChanged, this, &ActivityViewModel::rebuild);
    connect(log, &StateHolder::statusChanged, this, &ActivityViewModel::rebuild);
    connect(log, &StateHolder::errorMessageChanged, this, &ActivityViewModel::rebuild);
    connect(m_services->actorFilter(), &ActivityActorFilter::actorIdChanged, this, &ActivityViewModel::rebuild);
    connect(container->staffList(), &StateHolder::dataChanged, this, &ActivityViewModel::rebuild);
    connect(container->branchList(), &StateHolder::dataChanged, this, &ActivityViewModel::rebuild);
    connect(container, &AppContainer::currentUserChanged, this, &ActivityViewModel::rebuild);
    // The rows hold finished texts, not keys, so a change of language has to build them again.
    if (Translator *tr = container->translator())
        connect(tr, &Translator::revisionChanged, this, &ActivityViewModel::rebuild);
    // The sources may have been filled before the connections were made, and then no signal would
    // come.
    rebuild();
}

void ActivityViewModel::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    // The today and yesterday headings depend on the clock.
    rebuild();
}

RecordListModel<ActivityTileRow> *ActivityViewModel::tileModel(const QString &day)
{
    // The same model is handed back for a day across rebuilds, so its rows are replaced in place
    // and a view bound to it need not start over.
    if (auto *existing = m_tiles.value(day))
        return existing;
    auto *model = new RecordListModel<ActivityTileRow>(
        {{"entryId", [](const ActivityTileRow &t) { return QVariant(t.entryId); }},
         {"title", [](const ActivityTileRow &t) { return QVariant(t.title); }},
         {"subtitle", [](const ActivityTileRow &t) { return QVariant(t.subtitle); }},
         {"icon", [](const ActivityTileRow &t) { return QVariant(t.icon); }},
         {"neutral", [](const ActivityTileRow &t) { return QVariant(t.neutral); }},
         {"toneColor", [](const ActivityTileRow &t) { return QVariant(t.toneColor); }},
         {"expandable", [](const ActivityTileRow &t) { return QVariant(t.expandable); }},
         {"changes", [](const ActivityTileRow &t) { return QVariant(t.changes); }},
         {"ip", [](const ActivityTileRow &t) { return QVariant(t.ip); }},
         {"hasRaw", [](const ActivityTileRow &t) { return QVariant(t.hasRaw); }},
         {"rawBefore", [](const ActivityTileRow &t) { return QVariant(t.rawBefore); }},
         {"rawAfter", [](const ActivityTileRow &t) { return QVariant(t.rawAfter); }},
         {"expanded", [](const ActivityTileRow &t) { return QVariant(t.expanded); }},
         {"rawShown", [](const ActivityTileRow &t) { return QVariant(t.rawShown); }},
         {"accessibleName", [](const ActivityTileRow &t) { return QVariant(t.accessibleName); }},
         {"controller", [](const ActivityTileRow &t) { return QVariant::fromValue(t.controller); }}},
        this);
    m_tiles.insert(day, model);
    return model;
}

QList<ActivityTileRow> ActivityViewModel::tiles(const QString &day) const
{
    // Looks up without creating, unlike tileModel: a day that is not shown gives an empty list and
    // leaves no model behind.
    const auto *model = m_tiles.value(day);
    return model ? model->rows() : QList<ActivityTileRow>();
}

ActivityTileRow ActivityViewModel::tileRow(const ActivityEntry &entry, const QList<ManagedBranch> &branches) const
{
    const Translator *tr = m_container ? m_container->translator() : nullptr;
    ActivityTileRow row;
    row.entryId = entry.id();
    row.title = activity::titleOf(entry, tr);
    // Reads m_names, so rebuild must fill the names before it makes any row.
    row.subtitle = activity::subtitleOf(entry, m_names, branches, tr);
    row.icon = activity::entityIcon(entry.action());
    const std::optional<QString> colour = activity::toneColour(activity::toneOfAction(entry.action()));
    // No colour means neutral; toneColor is then empty and must not be used without checking this
    // flag.
    row.neutral = !colour;
    row.toneColor = colour.value_or(QString());
    row.expandable = activity::hasDetails(entry);
    for (const auto &[label, value] : activity::describeFieldChanges(entry, branches, tr))
        row.changes.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    row.ip = entry.ip();
    row.hasRaw = activity::hasRawData(entry);
    row.rawBefore = activity::rawText(entry.before());
    row.rawAfter = activity::rawText(entry.after());
    // A remembered id does not open a tile whose entry has no details.
    row.expanded = row.expandable && m_expanded.contains(row.entryId);
    row.rawShown = m_raw.contains(row.entryId);
    QStringList spoken{row.title, row.subtitle};
    // The spoken text names what a press would do, so an open tile says hide and a closed one says
    // show.
    if (row.expandable)
        spoken.append(tr ? tr->t(row.expanded ? QStringLiteral("activity.hide_details") : QStringLiteral("activity.show_details"))
                         : QString());
    row.accessibleName = spoken.join(QStringLiteral(", "));
    row.controller = const_cast<ActivityViewModel *>(this);
    return row;
}

bool ActivityViewModel::hasPerson() const
{
    return m_services && m_services->actorFilter()->hasActor();
}

QString ActivityViewModel::personId() const
{
    return m_services ? m_services->actorFilter()->actorIdText() : QString();
}

QString ActivityViewModel::personAccessibleName() const
{
    const Translator *tr = m_container ? m_container->translator() : nullptr;
    return (tr ? tr->t(QStringLiteral("activity.person")) : QStringLiteral("activity.person")) + QStringLiteral(", ") + m_personChoice;
}

void ActivityViewModel::rebuild()
{
    const Translator *tr = m_container ? m_container->translator() : nullptr;
    auto t = [tr](const QString &key) { return tr ? tr->t(key) : key; };

    // The names of the filter and the tiles: the staff list, then the signed-in user over it.
    m_names.clear();
    if (m_container) {
        for (const StaffMember &m : m_container->staffList()->members())
            m_names.insert(m.id(), m.name());
        if (const std::optional<AppUser> user = m_container->currentUser())
            m_names.insert(user->id(), user->name());
    }
    const std::optional<QString> actor = m_services ? m_services->actorFilter()->actorId() : std::nullopt;
    // A filter on someone who is not in the names still counts as a filter: it reads as an unknown
    // person, not as everyone.
    m_personChoice = actor ? m_names.value(*actor, t(QStringLiteral("activity.unknown_person"))) : t(QStringLiteral("activity.everyone"));

    ActivityLogHolder *log = m_services ? m_services->activityLog() : nullptr;
    const QList<ManagedBranch> branches =
        m_container && m_container->branchList()->data() ? *m_container->branchList()->data() : QList<ManagedBranch>();

    QList<ActivityDayRow> days;
    // Reset first because only the list branch sets the paging flags again; otherwise an error or
    // an empty log would keep those of the list before.
    m_errorText.clear();
    m_hasMore = false;
    m_loadingMore = false;
    if (!log) {
        // The order of the tests matters: an error goes before missing data, which would otherwise
        // read as loading, and missing data before the first use of data().
        m_state = State::loading;
    } else if (log->isError()) {
        m_state = State::error;
        m_errorText = log->errorMessage();
    } else if (!log->hasData()) {
        m_state = State::loading;
    } else if (log->data()->items().isEmpty()) {
        m_state = State::empty;
    } else {
        m_state = State::list;
        m_hasMore = log->data()->hasMore();
        m_loadingMore = log->data()->loadingMore();
        // Read once for the whole pass, so headings cannot disagree when midnight falls between
        // two groups.
        const QDate today = m_clock().toLocalTime().date();
        m_rowsById.clear();
        for (const auto &[day, entries] : activity::groupByDay(log->data()->items())) {
            // The key is the date in ISO form, which does not change with the language as the
            // label does.
            const QString key = day.toString(Qt::ISODate);
            QList<ActivityTileRow> rows;
            for (const ActivityEntry &e : entries) {
                rows.append(tileRow(e, branches));
                m_rowsById.insert(e.id(), rows.last());
            }
            auto *model = tileModel(key);
            model->setRows(rows);
            // Headings are upper case by the language's own rules (Turkish "i" becomes "İ").
            days.append({key, QLocale(tr ? tr->language() : QStringLiteral("tr")).toUpper(activity::dayLabel(day, today, tr)), model});
        }
    }
    m_emptyText = t(actor ? QStringLiteral("activity.empty_person") : QStringLiteral("activity.empty_body"));
    // The day rows are replaced before any tile model is dropped, so the day list no longer refers
    // to a model that is about to go.
    m_days->setRows(days);
    // Days no longer shown let their lists go.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        // When there is no list to show, days is empty and all tile models go. The ids in
        // m_expanded stay, so an opened entry is open again once it comes back.
        const bool shown = std::any_of(days.begin(), days.end(), [&](const ActivityDayRow &d) { return d.day == it.key(); });
        if (!shown) {
            // Deleted later, not at once, because a view may still be working with the model while
            // this call runs.
            it.value()->deleteLater();
            // Erasing gives the next position, so the step forward belongs to the other branch
            // only; doing both would skip a day.
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    // Sent last, when texts, state and models agree with each other.
    emit changed();
}

QVariantList ActivityViewModel::personOptions() const
{
    const Translator *tr = m_container ? m_container->translator() : nullptr;
    QList<std::pair<QString, QString>> people;
    for (auto it = m_names.constBegin(); it != m_names.constEnd(); ++it)
        people.append({it.key(), it.value()});
    // The names come from a hash, which has no order of its own.
    std::stable_sort(people.begin(), people.end(), [](const auto &a, const auto &b) {
        const int c = a.second.toLower().compare(b.second.toLower());
        // Equal names are ordered by id, so two people called Ada keep their places from one call
        // to the next.
        return c != 0 ? c < 0 : a.first < b.first;
    });
    // The choice of everyone is put in front after sorting, so it stays first whatever the names
    // are.
    QVariantList out{QVariantMap{{QStringLiteral("value"), QString()},
                                 {QStringLiteral("label"), tr ? tr->t(QStringLiteral("activity.everyone")) : QStringLiteral("activity.everyone")}}};
    for (const auto &[id, name] : people)
        out.append(QVariantMap{{QStringLiteral("value"), id}, {QStringLiteral("label"), name}});
    return out;
}

void ActivityViewModel::choosePerson(const QString &id)
{
    if (m_services)
        m_services->actorFilter()->setActorIdText(id);
}

void ActivityViewModel::clearPerson()
{
    if (m_services)
        m_services->actorFilter()->clear();
}

void ActivityViewModel::toggleExpanded(const QString &entryId)
{
    const auto row = m_rowsById.constFind(entryId);
    // Ids without a row and entries without details are ignored, so no state is kept for a tile
    // that cannot open.
    if (row == m_rowsById.constEnd() || !row->expandable)
        return;
    // remove tells whether the id was there: if so the tile closes, if not it is added and the
    // tile opens.
    if (!m_expanded.remove(entryId))
        m_expanded.insert(entryId);
    rebuild();
}

void ActivityViewModel::toggleRaw(const QString &entryId)
{
    if (!m_raw.remove(entryId))
        m_raw.insert(entryId);
    // The set is read only while rows are made, so without this the tile would not change.
    rebuild();
}

void ActivityViewModel::loadMore(QQuickItem *view)
{
    if (m_services)
        m_services->onLoadMoreActivity(view);
}

void ActivityViewModel::scrolled(qreal remaining, QQuickItem *view)
{
    // With 399 left the next page is asked for, with 400 not yet. Starting a page marks the data
    // as loading, and rebuild copies that mark, so further scroll events do not ask again.
    if (m_state == State::list && m_hasMore && !m_loadingMore && std::max<qreal>(remaining, 0) < 400)
        loadMore(view);
}

void ActivityViewModel::retry()
{
    // Starts only the log again; refresh also reloads the staff list.
    if (m_services)
        m_services->activityLog()->invalidate();
}

void ActivityViewModel::refresh()
{
    if (m_services)
        m_services->refreshActivityLog();
}

} // namespace pelvo
