#pragma once

#include "api/apiresult.h"
#include "records/review.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrlQuery>

#include <optional>

namespace pelvo {

class ApiClient;

// A branch's guest reviews in pages, and the venue's answers and visibility changes.
class ReviewsRepository : public QObject
{
    Q_OBJECT

public:
    explicit ReviewsRepository(ApiClient *api, QObject *parent = nullptr);

    // "limit", then "product_id", "target" (only "cafe"), "rating", "status" and "before", each
    // only with a value; "before" in UTC with milliseconds.
    [[nodiscard]] static QUrlQuery reviewsQuery(const std::optional<QDateTime> &before, bool cafeOnly, int limit,
                                                const std::optional<QString> &productId, std::optional<int> rating,
                                                std::optional<ReviewStatus> status);
    // The body of a reply: the text without surrounding blanks; "" removes the reply.
    [[nodiscard]] static QJsonObject replyBody(const QString &text);

    [[nodiscard]] QCoro::Task<ApiResult<ReviewsPage>> fetchReviews(QString branchId, std::optional<QDateTime> before,
                                                                  bool cafeOnly, int limit, std::optional<QString> productId,
                                                                  std::optional<int> rating,
                                                                  std::optional<ReviewStatus> status);
    [[nodiscard]] QCoro::Task<ApiResult<Review>> putReviewReply(QString reviewId, QString text);
    [[nodiscard]] QCoro::Task<ApiResult<Review>> setReviewHidden(QString reviewId, bool hidden);

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
