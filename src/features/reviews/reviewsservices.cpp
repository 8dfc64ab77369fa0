/*
 * Builds the review objects of one app container and wires them together. The filter and the
 * repository are made at once, the review list only on the first reviews() call. From then on
 * changes of user, branch and filter reach the list through signals, and the list reaches the
 * repository through three function objects. Ownership runs through QObject parents, with the
 * container at the top.
 */
#include "reviewsservices.h"

#include "container/appcontainer.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/reviews/reviewsrepository.h"
#include "reviewfilterholder.h"
#include "reviewsholder.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace pelvo {

ReviewsServices::ReviewsServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
    , m_filter(new ReviewFilterHolder(this))
    , m_repository(new ReviewsRepository(container->apiClient(), this))
{
}

ReviewsServices *ReviewsServices::of(AppContainer *container)
{
    return container->ensureService<ReviewsServices>();
}

ReviewsServices *ReviewsServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // The container owns this object, so the engine must not delete it as well.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

ReviewsHolder *ReviewsServices::reviews()
{
    if (m_reviews)
        return m_reviews;
    QPointer<ReviewsRepository> repository(m_repository);
    ReviewsHolder::Calls calls;
    // A call made after the repository is gone answers with a cancel error. The captured pointer
    // is read only before the wait: a coroutine lambda's captures live in the lambda, not in the
    // coroutine, so a later read would need the lambda to be still there.
    calls.fetch = [repository](QString branchId, std::optional<QDateTime> before, bool cafeOnly, int limit,
                               std::optional<QString> productId, std::optional<int> rating,
                               std::optional<ReviewStatus> status) -> QCoro::Task<ApiResult<ReviewsPage>> {
        if (!repository)
            co_return ApiResult<ReviewsPage>::err(ApiError::networkError(QStringLiteral("cancel")));
        auto task = repository->fetchReviews(std::move(branchId), std::move(before), cafeOnly, limit, std::move(productId),
                                             rating, status);
        co_return co_await std::move(task);
    };
    calls.putReply = [repository](QString id, QString text) -> QCoro::Task<ApiResult<Review>> {
        if (!repository)
            co_return ApiResult<Review>::err(ApiError::networkError(QStringLiteral("cancel")));
        auto task = repository->putReviewReply(std::move(id), std::move(text));
        co_return co_await std::move(task);
    };
    calls.setHidden = [repository](QString id, bool hidden) -> QCoro::Task<ApiResult<Review>> {
        if (!repository)
            co_return ApiResult<Review>::err(ApiError::networkError(QStringLiteral("cancel")));
        auto task = repository->setReviewHidden(std::move(id), hidden);
        co_return co_await std::move(task);
    };
    RealtimeFeed *feed = m_container ? m_container->realtimeService() : nullptr;
    m_reviews = new ReviewsHolder(std::move(calls), feed, m_container->selectedBranchId(), m_filter->filter(),
                                      m_container->currentUserId(), this);
    if (m_container) {
        m_reviews->setTranslator(m_container->translator());
        m_reviews->setAccessRule(m_container->accessRule({Permission::reviews}));
        // The list is the context object of these connections, so they end with it.
        connect(m_container, &AppContainer::currentUserChanged, m_reviews,
                [this] { m_reviews->setUserId(m_container->currentUserId()); });
        connect(m_container->selectedBranch(), &SelectedBranchHolder::branchIdChanged, m_reviews,
                [this] { m_reviews->setBranchId(m_container->selectedBranchId()); });
    }
    // The constructor took the filter as it was then; each later change comes through here, and
    // setFilter() skips an equal one.
    connect(m_filter, &ReviewFilterHolder::filterChanged, m_reviews, [this] { m_reviews->setFilter(m_filter->filter()); });
    return m_reviews;
}

} // namespace pelvo
