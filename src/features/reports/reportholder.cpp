/*
 * Loads the report for the chosen period and branch, and again when the inputs or the user change.
 * inputsChanged() compares a hash of the inputs with the one load() took, then calls restart() if
 * the report shown answers another query and reload() otherwise. load() notes its query, and the
 * dataChanged handler makes it the shown one. A closed session reloads a report that reaches today
 * at once while someone watches, and otherwise marks it stale for the next watch().
 */
#include "reportholder.h"

#include "providers/branchlistholder.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"
#include "reportfilterholder.h"

namespace pelvo {

ReportHolder::ReportHolder(Fetch fetch, Inputs inputs, QObject *parent)
    : AsyncHolder(parent)
    , m_fetch(std::move(fetch))
    , m_in(std::move(inputs))
{
    // Remembered so that onUserChanged() with the same id starts nothing.
    if (m_in.user)
        if (const auto u = m_in.user())
            m_userId = u->id();
    // Each input may change on its own or with another in one turn (a list that loads moves the
    // selected branch too); a load starts only when what it asks for differs.
    if (m_in.filter)
        connect(m_in.filter, &ReportFilterHolder::filterChanged, this, &ReportHolder::inputsChanged);
    if (m_in.selected)
        connect(m_in.selected, &SelectedBranchHolder::branchIdChanged, this, &ReportHolder::inputsChanged);
    if (m_in.branches) {
        // inputsKey() covers both the status and the list, so both signals are followed.
        connect(m_in.branches, &StateHolder::statusChanged, this, &ReportHolder::inputsChanged);
        connect(m_in.branches, &StateHolder::dataChanged, this, &ReportHolder::inputsChanged);
    }
    // Only the newest load's result is ever applied, so the data is that load's.
    connect(this, &StateHolder::dataChanged, this, [this] {
        m_shownQuery = hasData() ? std::optional<ReportQuery>(m_loadQuery) : std::nullopt;
    });
    if (m_in.feed) {
        m_subscription = new RealtimeSubscription(m_in.feed, {{QStringLiteral("session.closed")}, std::nullopt, std::nullopt, 0}, this);
        connect(m_subscription, &RealtimeSubscription::triggered, this, [this] {
            if (!m_followsToday)
                return;
            if (m_watchers > 0)
                reload();
            else
                m_stale = true;
        });
    }
    reload();
}

ReportHolder::~ReportHolder()
{
    if (m_subscription)
        m_subscription->dispose();
}

void ReportHolder::watch()
{
    // load() clears m_stale, so a later first watcher does not reload again without a new event.
    if (++m_watchers == 1 && m_stale)
        reload();
}

void ReportHolder::unwatch()
{
    // Held at zero so that a surplus unwatch() cannot keep the next watch() from counting as the
    // first.
    m_watchers = std::max(0, m_watchers - 1);
}

void ReportHolder::onUserChanged()
{
    std::optional<QString> id;
    if (m_in.user)
        if (const auto u = m_in.user())
            id = u->id();
    if (id == m_userId)
        return;
    m_userId = id;
    // The next user may have the same inputs; with the old key kept, a later input signal would be
    // taken as already loaded.
    m_lastKey.reset();
    restart();
}

size_t ReportHolder::inputsKey() const
{
    const ReportFilter filter = m_in.filter ? m_in.filter->filter() : ReportFilter();
    size_t key = qHash(filter);
    // For all branches the selected branch and the list stay out of the key, so their changes
    // start no load.
    if (!filter.allBranches()) {
        const std::optional<QString> branch = m_in.selected ? m_in.selected->branchId() : std::nullopt;
        key = qHashMulti(key, branch.has_value(), branch.value_or(QString()));
        if (m_in.branches) {
            const auto &list = m_in.branches->data();
            key = qHashMulti(key, int(m_in.branches->status()), list.has_value());
            if (list)
                key = qHashRange(list->begin(), list->end(), key);
        }
    }
    return key;
}

void ReportHolder::inputsChanged()
{
    if (m_lastKey && *m_lastKey == inputsKey())
        return;
    if (m_shownQuery && *m_shownQuery != queryNow())
        restart();
    else
        reload();
}

ReportQuery ReportHolder::queryNow() const
{
    const ReportFilter filter = m_in.filter ? m_in.filter->filter() : ReportFilter();
    ReportQuery query;
    if (!filter.allBranches() && m_in.selected)
        query.branchId = m_in.selected->branchId();
    const QDateTime now = m_in.clock ? m_in.clock->now() : QDateTime::currentDateTime();
    const DateRange range = computeReportRange(filter, now);
    query.first = range.first();
    query.last = range.last();
    // A custom range goes out as its two dates alone; other presets are named besides their dates.
    if (filter.preset() != ReportPreset::custom)
        query.preset = wireText(filter.preset());
    return query;
}

bool ReportHolder::waitsForBranches() const
{
    // A failed list ends the wait, so that load() can run and pass on its error.
    return m_in.filter && !m_in.filter->allBranches() && m_in.branches && !m_in.branches->hasData()
           && !m_in.branches->isError();
}

bool ReportHolder::canLoad() const
{
    if (m_in.user && !m_in.user())
        return false;
    return !waitsForBranches();
}

QCoro::Task<ApiResult<ReportResult>> ReportHolder::load()
{
    ++m_loadsStarted;
    m_stale = false;
    // Taken as the load starts, so signals that bring the same inputs while it runs start no
    // second one.
    m_lastKey = inputsKey();
    const ReportFilter filter = m_in.filter ? m_in.filter->filter() : ReportFilter();
    // The branch list failing while the report waits for it is the report's failure.
    if (!filter.allBranches() && m_in.branches && !m_in.branches->hasData() && m_in.branches->error()) {
        m_followsToday = false;
        co_return ApiResult<ReportResult>::err(*m_in.branches->error());
    }
    const QDateTime now = m_in.clock ? m_in.clock->now() : QDateTime::currentDateTime();
    const ReportQuery query = queryNow();
    m_loadQuery = query;
    // True when the range reaches today or later; one that ended yesterday ignores closed
    // sessions.
    m_followsToday = !(query.last < now.toLocalTime().date());
    // The copy lives in the coroutine frame, so the loader and its captures last as long as this
    // load does, whatever happens to m_fetch.
    const Fetch fetch = m_fetch;
    if (!fetch)
        co_return ApiResult<ReportResult>::err(ApiError::unknownError(QStringLiteral("no report loader")));
    auto task = fetch(query.branchId, query.first, query.preset, query.last);
    co_return co_await std::move(task);
}

} // namespace pelvo
