/*
 * Lists a branch's reviews page by page and changes single reviews, either by putting a reply or
 * by switching their visibility. Reads build their query in reviewsQuery; both writes share
 * reviewPath and read the updated Review from the answer, so a caller can replace its copy without
 * fetching again.
 */
#include "repositories/reviews/reviewsrepository.h"

#include "api/apicall.h"
#include "repositories/querytime.h"

#include <QUrl>

namespace pelvo {

namespace {

// Encoding keeps the id one path segment: "a/b" becomes "a%2Fb". The encoded bytes are plain
// ASCII, so fromLatin1 loses nothing.
QString reviewPath(const QString &id)
{
    return QStringLiteral("/reviews/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// One review object of a write's answer; an unreadable one is the unknown error.
} // namespace

ReviewsRepository::ReviewsRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QUrlQuery ReviewsRepository::reviewsQuery(const std::optional<QDateTime> &before, bool cafeOnly, int limit,
                                          const std::optional<QString> &productId, std::optional<int> rating,
                                          std::optional<ReviewStatus> status)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    // Each filter is independent and adds its key only when set, so several can narrow the same
    // page. A rating passes through without a range check.
    if (productId)
        query.addQueryItem(QStringLiteral("product_id"), *productId);
    if (cafeOnly)
        query.addQueryItem(QStringLiteral("target"), QStringLiteral("cafe"));
    if (rating)
        query.addQueryItem(QStringLiteral("rating"), QString::number(*rating));
    if (status)
        query.addQueryItem(QStringLiteral("status"), enumName(*status));
    // This cursor is a QDateTime, so it carries milliseconds and no finer digits.
    addQueryDateTime(query, QStringLiteral("before"), before);
    return query;
}

QJsonObject ReviewsRepository::replyBody(const QString &text)
{
    // Outer whitespace is dropped, " Thanks " becoming "Thanks"; a blank text is still sent, as an
    // empty string.
    return {{QStringLiteral("text"), text.trimmed()}};
}

QCoro::Task<ApiResult<ReviewsPage>> ReviewsRepository::fetchReviews(QString branchId, std::optional<QDateTime> before,
                                                                   bool cafeOnly, int limit, std::optional<QString> productId,
                                                                   std::optional<int> rating,
                                                                   std::optional<ReviewStatus> status)
{
    const QUrlQuery query = reviewsQuery(before, cafeOnly, limit, productId, rating, status);
    const QString path = QStringLiteral("/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(branchId))
                         + QStringLiteral("/reviews");
    // The answer is read as one ReviewsPage record, not as a bare list of reviews.
    auto task = api::getRecord<ReviewsPage>(m_api, path, &ReviewsPage::fromJson, query);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Review>> ReviewsRepository::putReviewReply(QString reviewId, QString text)
{
    const QString path = reviewPath(reviewId) + QStringLiteral("/reply");
    const QJsonObject body = replyBody(text);
    auto send = [path, body](ApiClient &api) { return api.putJson(path, body); };
    // The label names the operation for the helper, and differs from the one used by
    // setReviewHidden.
    auto task = api::record<Review>(m_api, QStringLiteral("review reply"), std::move(send), &Review::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Review>> ReviewsRepository::setReviewHidden(QString reviewId, bool hidden)
{
    const QString path = reviewPath(reviewId);
    // The patch carries the wanted state rather than a toggle, so repeating it asks for the same
    // result.
    const QJsonObject body{{QStringLiteral("hidden"), hidden}};
    auto send = [path, body](ApiClient &api) { return api.patchJson(path, body); };
    auto task = api::record<Review>(m_api, QStringLiteral("review visibility"), std::move(send), &Review::fromJson);
    co_return co_await std::move(task);
}

} // namespace pelvo
