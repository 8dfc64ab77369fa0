#pragma once

#include "holders/stateholder.h"
#include "records/activity.h"
#include "repositories/querytime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

// The audit log, newest first, one page of 50 at a time. It loads again from the first page
// when the person filter or the signed-in user changes.
class ActivityLogHolder : public AsyncHolder<ActivityPageState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")
    Q_PROPERTY(int count READ count NOTIFY dataChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY dataChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY dataChanged)

public:
    static constexpr int kPageSize = 50;

    // requestAuditLogs of the repository: actor id, before, limit.
    using Fetch = std::function<QCoro::Task<ApiResult<QList<ActivityEntry>>>(std::optional<QString>, std::optional<PreciseTime>, int)>;

    // Loads the first page at once when a user is signed in.
    ActivityLogHolder(Fetch fetch, std::optional<QString> actorId, std::optional<QString> userId,
                          QObject *parent = nullptr);

    int count() const { return data() ? int(data()->items().size()) : 0; }
    bool hasMore() const { return data() && data()->hasMore(); }
    bool loadingMore() const { return data() && data()->loadingMore(); }
    const std::optional<QString> &actorId() const { return m_actorId; }
    const std::optional<QString> &userId() const { return m_userId; }

    // One page for the kept person filter; more may follow exactly when a full page came.
    [[nodiscard]] QCoro::Task<ApiResult<ActivityPageState>> fetchActivityPage(std::optional<PreciseTime> before);
    // Appends the page before the last entry shown. False only when that page failed to load;
    // the entries shown stay either way. Does nothing while a page is loading or none is left,
    // and ends the paging when the last entry has no time to page from.
    [[nodiscard]] QCoro::Task<bool> loadMoreActivity();

public slots:
    // The person filter; another value loads again from the first page.
    void setActorId(std::optional<QString> actorId);
    // The signed-in user; another value (or none) drops what was shown.
    void setUserId(std::optional<QString> userId);
    // Both at once, with one new start when either changed (a new user comes without a filter).
    void rebuild(std::optional<QString> userId, std::optional<QString> actorId);

protected:
    QCoro::Task<ApiResult<ActivityPageState>> load() override;
    bool canLoad() const override { return m_userId.has_value(); }

private:
    static QCoro::Task<ApiResult<ActivityPageState>> fetchPage(Fetch fetch, std::optional<QString> actorId,
                                                               std::optional<PreciseTime> before);

    Fetch m_fetch;
    std::optional<QString> m_actorId;
    std::optional<QString> m_userId;
    // Tells the latest next-page request from older ones.
    quint64 m_moreTicket = 0;
};

} // namespace pelvo
