#pragma once

#include "billhistory.h"
#include "holders/stateholder.h"
#include "records/session.h"
#include "records/settings.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pelvo {

class ClockHolder;
class HistoryFilterHolder;
class RealtimeFeed;
class RealtimeSubscription;
class SelectedBranchHolder;

// The closed bills of the selected branch in the filter's span, newest closing first, with the
// next page on demand. A bill of the branch closed or reopened reloads it quietly after 400 ms.
// The span is worked out when the list is built (a new branch or filter, an invalidation).
class HistoryHolder : public AsyncHolder<BillHistoryState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the history services")
    Q_PROPERTY(int count READ count NOTIFY dataChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY dataChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY dataChanged)

public:
    static constexpr int kDebounceMs = 400;

    HistoryHolder(SessionHistoryFetch fetch, SelectedBranchHolder *branch, HistoryFilterHolder *filter, ClockHolder *clock,
                      RealtimeFeed *feed, QObject *parent = nullptr);

    BillHistoryState state() const { return data().value_or(BillHistoryState()); }
    int count() const { return int(state().items().size()); }
    bool truncated() const { return state().truncated(); }
    bool loadingMore() const { return state().loadingMore(); }

    // The next page after the last entry: true when nothing went wrong (also when there was
    // nothing to load), false when the page could not be loaded; the list stays either way.
    [[nodiscard]] QCoro::Task<bool> loadMoreHistory();
    // Loads again behind the list shown; a failure keeps it. Completes when the load has ended.
    [[nodiscard]] QCoro::Task<void> refreshQuietly();
    // Drops the list shown and loads afresh; a page or refresh under way is then ignored.
    void drop() { restart(); }

protected:
    QCoro::Task<ApiResult<BillHistoryState>> load() override;

private:
    std::optional<QString> branchId() const;
    HistoryDateSpan spanNow() const;

    SessionHistoryFetch m_fetch;
    QPointer<SelectedBranchHolder> m_branch;
    QPointer<HistoryFilterHolder> m_filter;
    QPointer<ClockHolder> m_clock;
    RealtimeSubscription *m_subscription = nullptr;
    // Taken from the clock when the list is built, so a list left open across midnight keeps
    // its day through pages and quiet reloads.
    HistoryDateSpan m_span;
};

// Person id → display name, for the waiters and closers of the history. A failed staff list
// gives an empty map; the signed-in user is always in it, under their own name.
class StaffNameMapHolder : public AsyncHolder<QHash<QString, QString>>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the history services")

public:
    using Fetch = std::function<QCoro::Task<ApiResult<QList<StaffMember>>>()>;
    using UserSource = std::function<std::optional<AppUser>()>;

    StaffNameMapHolder(Fetch fetch, UserSource user, QObject *parent = nullptr, AccessRule access = {});
    Q_INVOKABLE QString nameOf(const QString &personId) const { return data().value_or(QHash<QString, QString>()).value(personId); }
    void drop() { restart(); }

protected:
    QCoro::Task<ApiResult<QHash<QString, QString>>> load() override;

private:
    Fetch m_fetch;
    UserSource m_user;
};

} // namespace pelvo
