/*
 * Owns the filter, the clock and the report holder that the reports screen shares, and wires them
 * to the container's core services. The filter and clock exist from the start, while the report is
 * built on the first call to report() and kept. When the container's user changes to another id,
 * the filter is reset and then the report, if made, is told.
 */
#include "reportsservices.h"

#include "container/appcontainer.h"
#include "providers/branchlistholder.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/reports/reportsrepository.h"
#include "reportfilterholder.h"
#include "reportholder.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

ReportsServices::ReportsServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
    , m_filter(new ReportFilterHolder(this))
    , m_clock(new ClockHolder(this))
{
    // Remembered now so that the first change signal has an id to be compared with.
    if (const auto user = container->currentUser())
        m_userId = user->id();
    connect(container, &AppContainer::currentUserChanged, this, [this] {
        std::optional<QString> id;
        if (m_container)
            if (const auto user = m_container->currentUser())
                id = user->id();
        // A signal that leaves the id the same keeps the chosen period and scope.
        if (id == m_userId)
            return;
        // Someone else's period and scope are not carried over.
        m_userId = id;
        // The filter is reset before the report hears of the user, so the report does not meet the
        // previous user's filter.
        m_filter->reset();
        if (m_report)
            m_report->onUserChanged();
    });
}

ReportsServices *ReportsServices::of(AppContainer *container)
{
    return container->ensureService<ReportsServices>();
}

ReportsServices *ReportsServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // The engine would otherwise take ownership of what a singleton factory returns, but this
    // object belongs to the container.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

ReportHolder *ReportsServices::report()
{
    if (m_report || !m_container)
        return m_report;
    AppContainer *container = m_container;
    QPointer<ReportsRepository> repository = container->reportsRepository();
    auto fetch = [repository](std::optional<QString> branchId, QDate first, std::optional<QString> preset,
                              QDate last) -> QCoro::Task<ApiResult<ReportResult>> {
        // The repository is held weakly, so a load that starts after it is gone ends in an error
        // instead of a call on a dead object.
        if (!repository)
            co_return ApiResult<ReportResult>::err(ApiError::networkError(QStringLiteral("cancel")));
        auto task = repository->fetchReportSummary(std::move(branchId), first, std::move(preset), last);
        co_return co_await std::move(task);
    };
    // The choice is made once: a fetch set after this point has no effect on the report already
    // made.
    ReportHolder::Fetch chosen = m_fetch ? ReportHolder::Fetch(m_fetch) : ReportHolder::Fetch(std::move(fetch));
    ReportHolder::Inputs inputs;
    inputs.filter = m_filter;
    inputs.branches = container->branchList();
    inputs.selected = container->selectedBranch();
    inputs.clock = m_clock;
    inputs.feed = container->realtimeService();
    inputs.user = [container] { return container->currentUser(); };
    m_report = new ReportHolder(std::move(chosen), std::move(inputs), this);
    m_report->setTranslator(container->translator());
    // Made for a user who may read reports; the next user of the window may not.
    m_report->setAccessRule(container->accessRule({Permission::reports}));
    return m_report;
}

} // namespace pelvo
