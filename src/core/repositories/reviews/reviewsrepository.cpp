#include "repositories/reviews/reviewsrepository.h"

#include "api/apiclient.h"
#include "repositories/querytime.h"

#include <QUrl>

namespace pelvo {

namespace {

QString reviewPath(const QString &id)
{
    return QStringLiteral("/reviews/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// One review object of a write's answer; an unreadable one is the unknown error.
Review readReview(const QJsonObject &reply, const char *what)
{
    auto read = Review::fromJson(reply);
    if (!read.ok())
        throw ApiError::unknownError(QLatin1String(what) + QStringLiteral(": ") + read.error());
    return std::move(read).value();
}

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
    if (productId)
        query.addQueryItem(QStringLiteral("product_id"), *productId);
    if (cafeOnly)
        query.addQueryItem(QStringLiteral("target"), QStringLiteral("cafe"));
    if (rating)
        query.addQueryItem(QStringLiteral("rating"), QString::number(*rating));
    if (status)
        query.addQueryItem(QStringLiteral("status"), enumName(*status));
    addQueryDateTime(query, QStringLiteral("before"), before);
    return query;
}

QJsonObject ReviewsRepository::replyBody(const QString &text)
{
    return {{QStringLiteral("text"), text.trimmed()}};
}

QCoro::Task<ApiResult<ReviewsPage>> ReviewsRepository::fetchReviews(QString branchId, std::optional<QDateTime> before,
                                                                   bool cafeOnly, int limit, std::optional<QString> productId,
                                                                   std::optional<int> rating,
                                                                   std::optional<ReviewStatus> status)
{
    QPointer<ApiClient> api = m_api;
    const QUrlQuery query = reviewsQuery(before, cafeOnly, limit, productId, rating, status);
    const QString path = QStringLiteral("/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(branchId))
                         + QStringLiteral("/reviews");
    auto call = [api, path, query]() -> QCoro::Task<ReviewsPage> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->getJson(path, query);
        auto read = ReviewsPage::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("reviews: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Review>> ReviewsRepository::putReviewReply(QString reviewId, QString text)
{
    QPointer<ApiClient> api = m_api;
    const QString path = reviewPath(reviewId) + QStringLiteral("/reply");
    const QJsonObject body = replyBody(text);
    auto call = [api, path, body]() -> QCoro::Task<Review> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->putJson(path, body);
        co_return readReview(reply, "review reply");
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<Review>> ReviewsRepository::setReviewHidden(QString reviewId, bool hidden)
{
    QPointer<ApiClient> api = m_api;
    const QString path = reviewPath(reviewId);
    const QJsonObject body{{QStringLiteral("hidden"), hidden}};
    auto call = [api, path, body]() -> QCoro::Task<Review> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QJsonObject reply = co_await api->patchJson(path, body);
        co_return readReview(reply, "review visibility");
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
