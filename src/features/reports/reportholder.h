#pragma once

#include "holders/stateholder.h"
#include "records/filters.h"
#include "records/report.h"
#include "records/session.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

class BranchListHolder;
class ClockHolder;
class RealtimeFeed;
class RealtimeSubscription;
class ReportFilterHolder;
class SelectedBranchHolder;

// What one report load asks the service for.
struct ReportQuery {
    std::optional<QString> branchId;
    QDate first;
    QDate last;
    std::optional<QString> preset; // none for a custom range
    bool operator==(const ReportQuery &) const = default;
};

// The report of the chosen period and scope. It loads again on every change of the filter, the
// selected branch or the branch list; while a period that reaches today is shown, every closed bill
// of any branch loads it again at once. A result that started before the latest change is dropped.
// The report shown stays while the same period and scope load again or fail to; another period or
// scope drops it at once, so no figure stays under a heading it does not belong to.
class ReportHolder : public AsyncHolder<ReportResult>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the reports' services")

public:
    // fetchReportSummary: branch id, first day, preset wire text, last day.
    using Fetch = std::function<QCoro::Task<ApiResult<ReportResult>>(std::optional<QString>, QDate,
                                                                     std::optional<QString>, QDate)>;
    using UserSource = std::function<std::optional<AppUser>()>;

    struct Inputs {
        ReportFilterHolder *filter = nullptr;
        BranchListHolder *branches = nullptr;
        SelectedBranchHolder *selected = nullptr;
        ClockHolder *clock = nullptr;
        RealtimeFeed *feed = nullptr;
        UserSource user;
    };

    ReportHolder(Fetch fetch, Inputs inputs, QObject *parent = nullptr);
    ~ReportHolder() override;

    // Screens showing the report; while none does, a closed bill only marks it stale and the next
    // screen to show it loads it again.
    void watch();
    void unwatch();
    int watchers() const { return m_watchers; }

    // Whether the load in flight or shown asked for a period that reaches today.
    bool followsToday() const { return m_followsToday; }
    int loadsStarted() const { return m_loadsStarted; }

    // The query the inputs make now, and the one the report held was loaded for.
    ReportQuery queryNow() const;
    const std::optional<ReportQuery> &shownQuery() const { return m_shownQuery; }

public slots:
    // The session's user may have changed: another one starts from nothing.
    void onUserChanged();

protected:
    QCoro::Task<ApiResult<ReportResult>> load() override;
    bool canLoad() const override;

private:
    bool waitsForBranches() const;
    size_t inputsKey() const;
    void inputsChanged();

    Fetch m_fetch;
    Inputs m_in;
    QPointer<RealtimeSubscription> m_subscription;
    std::optional<QString> m_userId;
    std::optional<size_t> m_lastKey;
    ReportQuery m_loadQuery;
    std::optional<ReportQuery> m_shownQuery;
    bool m_followsToday = false;
    bool m_stale = false;
    int m_watchers = 0;
    int m_loadsStarted = 0;
};

} // namespace pelvo
