#pragma once

#include "forms/formbase.h"

#include "holders/stateholder.h"
#include "records/filters.h"
#include "records/review.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

class RealtimeFeed;
class RealtimeSubscription;

// The reviews shown: in display order, the summary of the page loaded last, the paging cursor
// (the oldest review's time) and the reviews a quiet refresh brought in.
class ReviewsState
{
public:
    ReviewsState() = default;
    ReviewsState(QList<Review> items, ReviewSummary summary, bool hasMore, std::optional<QDateTime> cursor, bool loadingMore,
                 QSet<QString> newIds)
        : m_items(std::move(items)), m_summary(std::move(summary)), m_hasMore(hasMore), m_cursor(std::move(cursor)),
          m_loadingMore(loadingMore), m_newIds(std::move(newIds)) {}

    [[nodiscard]] const QList<Review> &items() const { return m_items; }
    [[nodiscard]] const ReviewSummary &summary() const { return m_summary; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] const std::optional<QDateTime> &cursor() const { return m_cursor; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] const QSet<QString> &newIds() const { return m_newIds; }

    [[nodiscard]] ReviewsState withItems(QList<Review> items) const
    {
        return {std::move(items), m_summary, m_hasMore, m_cursor, m_loadingMore, m_newIds};
    }
    [[nodiscard]] ReviewsState withSummary(ReviewSummary summary) const
    {
        return {m_items, std::move(summary), m_hasMore, m_cursor, m_loadingMore, m_newIds};
    }
    [[nodiscard]] ReviewsState withLoadingMore(bool loadingMore) const
    {
        return {m_items, m_summary, m_hasMore, m_cursor, loadingMore, m_newIds};
    }

    bool operator==(const ReviewsState &) const = default;

private:
    QList<Review> m_items;
    ReviewSummary m_summary;
    bool m_hasMore = false;
    std::optional<QDateTime> m_cursor;
    bool m_loadingMore = false;
    QSet<QString> m_newIds;
};

// The guest reviews of the selected branch for the current filter, 20 at a time. A new review
// at the branch comes in quietly and is marked new; replies and visibility change on screen at
// once and are put back when the service refuses them.
class ReviewsHolder : public AsyncHolder<ReviewsState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")
    Q_PROPERTY(int count READ count NOTIFY dataChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY dataChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY dataChanged)

public:
    static constexpr int kPageSize = 20;
    static constexpr int kDebounceMs = 300;

    struct Calls {
        // fetchReviews of the repository: branch, before, cafe only, limit, product, rating, status.
        std::function<QCoro::Task<ApiResult<ReviewsPage>>(QString, std::optional<QDateTime>, bool, int, std::optional<QString>,
                                                          std::optional<int>, std::optional<ReviewStatus>)>
            fetch;
        std::function<QCoro::Task<ApiResult<Review>>(QString, QString)> putReply;
        std::function<QCoro::Task<ApiResult<Review>>(QString, bool)> setHidden;
    };

    // Loads the first page at once when a user is signed in (the empty state without a branch).
    ReviewsHolder(Calls calls, RealtimeFeed *feed, std::optional<QString> branchId, ReviewFilter filter,
                      std::optional<QString> userId, QObject *parent = nullptr);
    ~ReviewsHolder() override;

    int count() const { return data() ? int(data()->items().size()) : 0; }
    bool hasMore() const { return data() && data()->hasMore(); }
    bool loadingMore() const { return data() && data()->loadingMore(); }
    const std::optional<QString> &branchId() const { return m_branchId; }
    const ReviewFilter &filter() const { return m_filter; }
    RealtimeSubscription *subscription() const { return m_subscription; }

    // One page of the kept branch and filter before `cursor` (none: the newest).
    [[nodiscard]] QCoro::Task<ApiResult<ReviewsState>> loadReviewsPage(std::optional<QDateTime> cursor);
    // The first page again; the list shown stays when it fails.
    [[nodiscard]] QCoro::Task<void> reloadReviews();
    // Appends the next page. False only when that page was asked for and failed.
    [[nodiscard]] QCoro::Task<bool> loadMoreReviews();
    // Reviews of the first page not shown yet go first and are marked new; a failure changes nothing.
    [[nodiscard]] QCoro::Task<void> refreshReviewsMarkingNew();
    // The refused change's error, or none. Both show the change before the service answers.
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> saveReviewReply(Review review, QString text);
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> changeReviewVisibility(Review review, bool hidden);

    // After a change whose reply was lost: the review as the service holds it now goes in place
    // (while the list is the one it changed), and `applied` says whether the change is in it.
    [[nodiscard]] QCoro::Task<Settled> settleReview(Review review, std::function<bool(const Review &)> applied);

    // The review of that id as shown, or none.
    [[nodiscard]] std::optional<Review> reviewById(const QString &id) const;

public slots:
    void setBranchId(std::optional<QString> branchId);
    void setFilter(ReviewFilter filter);
    // Another user (or none): what was shown goes.
    void setUserId(std::optional<QString> userId);

protected:
    QCoro::Task<ApiResult<ReviewsState>> load() override;
    bool canLoad() const override { return m_userId.has_value(); }

private:
    struct Query {
        std::optional<QString> branchId;
        ReviewFilter filter;
    };
    static QCoro::Task<ApiResult<ReviewsState>> fetchPage(Calls calls, Query query, std::optional<QDateTime> cursor);
    // The updated review in place of the one with its id, or dropped when the filter's status no
    // longer shows it.
    void replaceReview(const Review &updated);
    // A refused change: that review back as it was, at its place, and the hidden count undone.
    void rollBack(const Review &before, qsizetype index, qint64 hiddenDelta);
    // Sends a change the list already shows: its reply takes the review's place, a refusal rolls it
    // back; either only while no list was loaded since generation.
    QCoro::Task<std::optional<ApiError>> sendShownChange(QCoro::Task<ApiResult<Review>> call, Review before, qsizetype index,
                                                         qint64 hiddenDelta, quint64 generation);
    void scheduleRefresh();

    Calls m_calls;
    std::optional<QString> m_branchId;
    ReviewFilter m_filter;
    std::optional<QString> m_userId;
    RealtimeSubscription *m_subscription = nullptr;
    quint64 m_moreTicket = 0;
};

} // namespace pelvo
