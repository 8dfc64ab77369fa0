#pragma once

#include "enums.h"
#include "readresult.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelvo {

// The venue's answer to a guest review; the service's "created_at" is checked, not kept.
class ReviewReply
{
public:
    ReviewReply() = default;
    explicit ReviewReply(QString text) : m_text(std::move(text)) {}
    [[nodiscard]] static ReadResult<ReviewReply> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] QString toString() const { return textform::Builder(u"ReviewReply").field(u"text", m_text).done(); }
    bool operator==(const ReviewReply &) const = default;
    friend size_t qHash(const ReviewReply &r, size_t seed = 0) { return hashing::Fold(u"ReviewReply", seed).all(r.m_text); }

private:
    QString m_text;
};

// One guest review of the venue (no product) or of one product.
class Review
{
public:
    Review() = default;
    Review(QString id, std::optional<QString> productId, int rating, QString comment, QString nickname, QDateTime createdAt,
           std::optional<ReviewReply> reply, ReviewStatus status, QString tableName, std::optional<QDateTime> hiddenAt,
           std::optional<QString> repliedByName)
        : m_id(std::move(id)), m_productId(std::move(productId)), m_rating(rating), m_comment(std::move(comment)),
          m_nickname(std::move(nickname)), m_createdAt(std::move(createdAt)), m_reply(std::move(reply)), m_status(status),
          m_tableName(std::move(tableName)), m_hiddenAt(std::move(hiddenAt)), m_repliedByName(std::move(repliedByName)) {}
    // "status", "reply" and "hidden_at" read leniently (anything unexpected means visible, no reply,
    // not hidden); every other key of the wrong type fails the read.
    [[nodiscard]] static ReadResult<Review> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const std::optional<QString> &productId() const { return m_productId; }
    [[nodiscard]] bool isAboutVenue() const { return !m_productId; }
    [[nodiscard]] int rating() const { return m_rating; }
    [[nodiscard]] const QString &comment() const { return m_comment; }
    [[nodiscard]] const QString &nickname() const { return m_nickname; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_createdAt; }
    [[nodiscard]] const std::optional<ReviewReply> &reply() const { return m_reply; }
    [[nodiscard]] ReviewStatus status() const { return m_status; }
    [[nodiscard]] bool isHidden() const { return m_status == ReviewStatus::hidden; }
    [[nodiscard]] const QString &tableName() const { return m_tableName; }
    [[nodiscard]] const std::optional<QDateTime> &hiddenAt() const { return m_hiddenAt; }
    [[nodiscard]] const std::optional<QString> &repliedByName() const { return m_repliedByName; }

    // Copies for the optimistic changes; everything else is kept. Showing always drops hiddenAt.
    [[nodiscard]] Review withReply(std::optional<ReviewReply> reply) const
    {
        Review r = *this;
        r.m_reply = std::move(reply);
        return r;
    }
    [[nodiscard]] Review withStatus(ReviewStatus status, std::optional<QDateTime> hiddenAt) const
    {
        Review r = *this;
        r.m_status = status;
        r.m_hiddenAt = status == ReviewStatus::hidden ? std::move(hiddenAt) : std::nullopt;
        return r;
    }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Review")
            .field(u"id", m_id)
            .field(u"productId", m_productId)
            .field(u"rating", m_rating)
            .field(u"comment", m_comment)
            .field(u"nickname", m_nickname)
            .field(u"createdAt", m_createdAt)
            .field(u"reply", m_reply)
            .field(u"status", m_status)
            .field(u"tableName", m_tableName)
            .field(u"hiddenAt", m_hiddenAt)
            .field(u"repliedByName", m_repliedByName)
            .done();
    }
    bool operator==(const Review &) const = default;
    friend size_t qHash(const Review &r, size_t seed = 0)
    {
        return hashing::Fold(u"Review", seed).all(r.m_id, r.m_productId, r.m_rating, r.m_comment, r.m_nickname, r.m_createdAt,
                                                   r.m_reply, r.m_status, r.m_tableName, r.m_hiddenAt, r.m_repliedByName);
    }

private:
    QString m_id;
    std::optional<QString> m_productId;
    int m_rating = 0;
    QString m_comment;
    QString m_nickname;
    QDateTime m_createdAt;
    std::optional<ReviewReply> m_reply;
    ReviewStatus m_status = ReviewStatus::visible;
    QString m_tableName;
    std::optional<QDateTime> m_hiddenAt;
    std::optional<QString> m_repliedByName;
};

// The ratings of a branch's reviews as the service counts them; the default is all zero.
class ReviewSummary
{
public:
    ReviewSummary() = default;
    // `distribution` holds the counts of 1 to 5 stars, in that order; missing entries count 0.
    ReviewSummary(double average, qint64 count, QList<qint64> distribution, qint64 hiddenCount)
        : m_average(average), m_count(count), m_distribution(std::move(distribution)), m_hiddenCount(hiddenCount)
    {
        m_distribution.resize(5, 0);
    }
    // Absent keys give 0; a "distribution" that is not an object fails the read.
    [[nodiscard]] static ReadResult<ReviewSummary> fromJson(const QJsonObject &json);

    [[nodiscard]] double average() const { return m_average; }
    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] const QList<qint64> &distribution() const { return m_distribution; }
    // The count of one star value, 1 to 5; 0 outside.
    [[nodiscard]] qint64 countOf(int stars) const { return stars >= 1 && stars <= 5 ? m_distribution.at(stars - 1) : 0; }
    [[nodiscard]] qint64 hiddenCount() const { return m_hiddenCount; }

    [[nodiscard]] ReviewSummary withHiddenCount(qint64 hiddenCount) const { return {m_average, m_count, m_distribution, hiddenCount}; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ReviewSummary")
            .field(u"average", m_average)
            .field(u"count", m_count)
            .field(u"distribution", m_distribution)
            .field(u"hiddenCount", m_hiddenCount)
            .done();
    }
    bool operator==(const ReviewSummary &) const = default;

private:
    double m_average = 0.0;
    qint64 m_count = 0;
    QList<qint64> m_distribution = QList<qint64>(5, 0);
    qint64 m_hiddenCount = 0;
};

// One answer of the list call: the reviews newest first and the branch's summary.
class ReviewsPage
{
public:
    ReviewsPage() = default;
    ReviewsPage(QList<Review> items, ReviewSummary summary) : m_items(std::move(items)), m_summary(std::move(summary)) {}
    // "items" and "summary" may be absent; one unreadable review fails the whole page.
    [[nodiscard]] static ReadResult<ReviewsPage> fromJson(const QJsonObject &json);

    [[nodiscard]] const QList<Review> &items() const { return m_items; }
    [[nodiscard]] const ReviewSummary &summary() const { return m_summary; }

    bool operator==(const ReviewsPage &) const = default;
    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ReviewsPage").field(u"items", m_items).field(u"summary", m_summary).done();
    }

private:
    QList<Review> m_items;
    ReviewSummary m_summary;
};

} // namespace pelvo
