/*
 * Turns JSON objects from the service into review records: single reviews with an optional reply,
 * the rating summary, and the page that holds both. Each reader pulls its keys through a
 * JsonReader, which notes problems while reading goes on, and finish then gives the result. The
 * page reader hands nested objects down to the review and summary readers, and a review does the
 * same for its reply.
 */
#include "review.h"
#include "jsonreader.h"

namespace pelvo {

using namespace Qt::StringLiterals;

ReadResult<ReviewReply> ReviewReply::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"ReviewReply");
    QString text = r.textOr("text"_L1);
    r.dateTime("created_at"_L1);
    return r.finish(ReviewReply(std::move(text)));
}

ReadResult<Review> Review::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Review");
    QString id = r.text("id"_L1);
    std::optional<QString> productId = r.optText("product_id"_L1);
    const qint64 rating = r.integerOr("rating"_L1, 0, Fraction::drop);
    QString comment = r.textOr("comment"_L1);
    QString nickname = r.textOr("nickname"_L1);
    QDateTime createdAt = r.dateTime("created_at"_L1);
    // Anything but an object is no reply; an object must read in full.
    std::optional<ReviewReply> reply;
    if (r.raw("reply"_L1).isObject())
        reply = r.optNested<ReviewReply>("reply"_L1, &ReviewReply::fromJson);
    const ReviewStatus status = r.textIfText("status"_L1) == u"hidden"_s ? ReviewStatus::hidden : ReviewStatus::visible;
    QString tableName = r.textOr("table_name"_L1);
    // Only a non-empty text is looked at, and then it has to be a date-time.
    std::optional<QDateTime> hiddenAt;
    if (const std::optional<QString> text = r.textIfText("hidden_at"_L1); text && !text->isEmpty())
        hiddenAt = r.optDateTime("hidden_at"_L1);
    std::optional<QString> repliedByName = r.optText("replied_by_name"_L1);
    // The rating is clamped to the int range before the narrowing cast, so 3000000000 becomes
    // 2147483647 instead of wrapping to a negative number. Nothing here limits it to 1 to 5 stars.
    return r.finish(Review(std::move(id), std::move(productId), int(qBound(qint64(INT_MIN), rating, qint64(INT_MAX))), std::move(comment),
                           std::move(nickname), std::move(createdAt), std::move(reply), status, std::move(tableName),
                           std::move(hiddenAt), std::move(repliedByName)));
}

ReadResult<ReviewSummary> ReviewSummary::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"ReviewSummary");
    double average = 0.0;
    const QJsonValue avg = r.raw("average"_L1);
    // A missing or null average stays 0.0. A text such as "4.5" is not converted but reported as a
    // wrong type.
    if (avg.isDouble())
        average = avg.toDouble();
    else if (!avg.isUndefined() && !avg.isNull())
        r.wrongType("average"_L1, u"a number");
    const qint64 count = r.integerOr("count"_L1, 0, Fraction::drop);
    const qint64 hiddenCount = r.integerOr("hidden_count"_L1, 0, Fraction::drop);
    QList<qint64> distribution(5, 0);
    const QJsonValue dist = r.raw("distribution"_L1);
    if (dist.isObject()) {
        const QJsonObject counts = dist.toObject();
        // The keys are the star values as text, and stars - 1 is the slot: {"3": 2, "5": 12} gives
        // [0, 0, 2, 0, 12]. Other keys are ignored.
        for (int stars = 1; stars <= 5; ++stars) {
            const QJsonValue v = counts.value(QString::number(stars));
            if (v.isUndefined() || v.isNull())
                continue;
            // A bad count is noted and the loop goes on, so later star values are still checked.
            if (const auto n = wholeNumber(v, Fraction::drop))
                distribution[stars - 1] = *n;
            else
                r.fail(u"\"distribution\".\"%1\" must be a number"_s.arg(stars));
        }
    } else if (!dist.isUndefined() && !dist.isNull()) {
        r.wrongType("distribution"_L1, u"an object");
    }
    return r.finish(ReviewSummary(average, count, std::move(distribution), hiddenCount));
}

ReadResult<ReviewsPage> ReviewsPage::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"ReviewsPage");
    QList<Review> items = r.list<Review>("items"_L1, &Review::fromJson);
    ReviewSummary summary;
    // Without a summary to take over, the page keeps the default one with its five zero counts.
    if (std::optional<ReviewSummary> read = r.optNested<ReviewSummary>("summary"_L1, &ReviewSummary::fromJson))
        summary = std::move(*read);
    return r.finish(ReviewsPage(std::move(items), std::move(summary)));
}

} // namespace pelvo
