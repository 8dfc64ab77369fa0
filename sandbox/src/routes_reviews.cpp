/*
 * Registers four review routes: listing a branch's reviews, answering one, hiding or showing one,
 * and creating one through the sandbox control. Each handler works on JSON objects in the
 * "reviews" collection; the two that edit fetch a copy through a shared access check, change it
 * and put it back. Reviews leave through one shaping function, so the list and the single replies
 * have the same form. Refused requests return before anything is stored, audited or announced.
 */
#include "routes_reviews.h"

#include "listpaging.h"

#include <algorithm>

namespace sandbox {

namespace {

// Names both the collection and the permission that opens it, so the two have to keep the same
// spelling.
const QString kReviews = QStringLiteral("reviews");

QDateTime createdAtOf(const QJsonObject &review)
{
    return QDateTime::fromString(review.value(QStringLiteral("created_at")).toString(), Qt::ISODateWithMs);
}

// Any status other than "hidden", a missing one included, counts as visible.
bool isHidden(const QJsonObject &review)
{
    return review.value(QStringLiteral("status")).toString() == QLatin1String("hidden");
}

// A text field of a control body: absent is "", another type is refused.
bool optionalText(const QJsonObject &body, const char *key, QString *out)
{
    // An explicit JSON null is treated like an absent key. On a refusal the output string is left
    // as it was.
    const QJsonValue v = body.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        out->clear();
        return true;
    }
    if (!v.isString())
        return false;
    *out = v.toString();
    return true;
}

} // namespace

QJsonObject ReviewRoutes::reviewReply(const QJsonObject &stored)
{
    // Copies by a fixed list of keys, so a new stored field stays out of the API until it is named
    // here; branch_id, for one, is not sent. Nulls are dropped, which makes absent and null look
    // the same to the client.
    QJsonObject out;
    for (const char *key : {"id", "product_id", "rating", "comment", "nickname", "created_at", "reply", "table_name",
                            "hidden_at", "replied_by_name"}) {
        const QJsonValue v = stored.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull())
            out.insert(QLatin1String(key), v);
    }
    // These three are sent as empty strings when missing, so a client can read them without
    // testing for them; the other keys may be absent.
    for (const char *key : {"comment", "nickname", "table_name"})
        if (!out.contains(QLatin1String(key)))
            out.insert(QLatin1String(key), QString());
    // Seeded replies carry no time of their own: they count from the review.
    if (QJsonObject reply = out.value(QStringLiteral("reply")).toObject(); out.contains(QStringLiteral("reply"))
                                                                         && !reply.contains(QStringLiteral("created_at"))) {
        // The reply is a copy taken out of the object, so the changed copy has to be inserted
        // again to take effect.
        reply.insert(QStringLiteral("created_at"), stored.value(QStringLiteral("created_at")));
        out.insert(QStringLiteral("reply"), reply);
    }
    // Computed instead of copied, so a review stored without a status still goes out as "visible".
    out.insert(QStringLiteral("status"), isHidden(stored) ? QStringLiteral("hidden") : QStringLiteral("visible"));
    return out;
}

ReviewRoutes::ReviewRoutes(SandboxServer &server)
    : Routes(server)
{
    // The review the caller may touch: it exists, the caller holds "reviews" and acts in its branch.
    auto reachable = [this](const QString &id, const Caller &caller, Reply *refusal) -> std::optional<QJsonObject> {
        // The permission comes first, so a caller without it gets 403 whether or not the id
        // exists. The branch test has to come last, since the branch is known only from the review
        // itself.
        if (!auth().effectivePermissions(caller.user).contains(kReviews)) {
            *refusal = Reply::error(403, QStringLiteral("forbidden"));
            return std::nullopt;
        }
        Collection &reviews = state().collection(kReviews);
        if (!reviews.contains(id)) {
            *refusal = Reply::error(404, QStringLiteral("not_found"));
            return std::nullopt;
        }
        // A copy: what a handler changes in it reaches the collection only through put().
        QJsonObject review = reviews.value(id);
        if (!inBranchScope(caller.user, review.value(QStringLiteral("branch_id")).toString())) {
            *refusal = Reply::error(403, QStringLiteral("forbidden"));
            return std::nullopt;
        }
        return review;
    };

    on("GET", QStringLiteral("/v1/branches/:id/reviews"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString branchId = r.param(QStringLiteral("id"));
        if (!auth().effectivePermissions(caller.user).contains(kReviews))
            return Reply::error(403, QStringLiteral("forbidden"));
        // An unknown branch answers 404 before the scope is looked at; a known one outside the
        // caller's scope answers 403.
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        if (!inBranchScope(caller.user, branchId))
            return Reply::error(403, QStringLiteral("forbidden"));
        bool ok = true;
        const auto before = queryTime(r.query, QStringLiteral("before"), &ok);
        if (!ok)
            return Reply::error(422, QStringLiteral("invalid_range"));
        const int limit = pageLimit(r.query);
        // Presence is tested apart from the value. An empty product_id therefore still filters and
        // keeps the reviews that have no product, the same ones target=cafe keeps.
        const bool byProduct = r.query.hasQueryItem(QStringLiteral("product_id"));
        const QString productId = r.query.queryItemValue(QStringLiteral("product_id"), QUrl::FullyDecoded);
        const bool cafeOnly = r.query.queryItemValue(QStringLiteral("target")) == QLatin1String("cafe");
        const QString ratingText = r.query.queryItemValue(QStringLiteral("rating"));
        // Reuses ok, which toInt sets to false for an empty string; the isEmpty test below keeps a
        // missing rating from being refused.
        const int rating = ratingText.toInt(&ok);
        if (!ratingText.isEmpty() && (!ok || rating < 1 || rating > 5))
            return Reply::error(422, QStringLiteral("invalid_rating"));
        const QString status = r.query.queryItemValue(QStringLiteral("status"));
        if (!status.isEmpty() && status != QLatin1String("visible") && status != QLatin1String("hidden"))
            return Reply::error(422, QStringLiteral("invalid_status"));

        QList<QJsonObject> matching;
        // Only branch and subject filter here. Rating, status and before wait for the second loop,
        // because the summary must still see the reviews they leave out.
        for (const QJsonObject &rv : state().collection(kReviews).all()) {
            if (rv.value(QStringLiteral("branch_id")).toString() != branchId)
                continue;
            const QString product = rv.value(QStringLiteral("product_id")).toString();
            if ((byProduct && product != productId) || (cafeOnly && !product.isEmpty()))
                continue;
            matching.append(rv);
        }
        // Newest first, which paging relies on: the page fills from the front. Reviews with equal
        // times keep their collection order.
        std::stable_sort(matching.begin(), matching.end(),
                         [](const QJsonObject &a, const QJsonObject &b) { return createdAtOf(a) > createdAtOf(b); });

        // The summary covers the subject, not the stars, the visibility or the page.
        qint64 sum = 0;
        qint64 count = 0;
        qint64 hidden = 0;
        qint64 stars[5] = {0, 0, 0, 0, 0};
        QJsonArray items;
        // Runs through all matches even once the page is full, since the later ones still count in
        // the summary.
        for (const QJsonObject &rv : std::as_const(matching)) {
            const int value = int(rv.value(QStringLiteral("rating")).toInteger());
            // A hidden review adds to hidden_count alone and so moves neither the average nor the
            // stars.
            if (isHidden(rv)) {
                ++hidden;
            } else {
                ++count;
                sum += value;
                // Guards the array index: rating 1 goes to slot 0 and rating 5 to slot 4.
                if (value >= 1 && value <= 5)
                    ++stars[value - 1];
            }
            // An empty filter text means no filter. With status=hidden the right side is true, so
            // visible reviews are skipped. The before bound is strict: a review created at exactly
            // that time is left out, so passing the time of a page's last review does not return
            // that review again.
            if ((!ratingText.isEmpty() && value != rating) || (!status.isEmpty() && isHidden(rv) != (status == QLatin1String("hidden")))
                || (before && createdAtOf(rv) >= *before) || items.size() >= limit)
                continue;
            items.append(reviewReply(rv));
        }
        QJsonObject distribution;
        // All five keys, "1" to "5", are sent, also those with a count of zero.
        for (int i = 0; i < 5; ++i)
            distribution.insert(QString::number(i + 1), stars[i]);
        // Visible ratings 5, 4 and 4 give 13 / 3, about 4.33, unrounded. With no visible review
        // the average is 0.0 instead of a division by zero.
        const QJsonObject summary{{QStringLiteral("average"), count ? double(sum) / double(count) : 0.0},
                                  {QStringLiteral("count"), count},
                                  {QStringLiteral("distribution"), distribution},
                                  {QStringLiteral("hidden_count"), hidden}};
        return Reply::list(items, {{QStringLiteral("summary"), summary}});
    });

    // The access check is captured by copy because it is a local of the constructor; a reference
    // to it would dangle once the constructor returns.
    on("PUT", QStringLiteral("/v1/reviews/:id/reply"), needs::member, [this, reachable](const Request &r, const Caller &caller) {
        Reply refusal;
        std::optional<QJsonObject> review = reachable(r.param(QStringLiteral("id")), caller, &refusal);
        if (!review)
            return refusal;
        const QJsonValue textValue = r.body.value(QStringLiteral("text"));
        // The limit applies to the trimmed text, so surrounding blanks do not count towards the
        // 1000. A missing text is refused; clearing a reply takes an explicit empty string.
        if (!textValue.isString() || textValue.toString().trimmed().size() > 1000)
            return Reply::error(422, QStringLiteral("invalid_text"));
        const QString text = textValue.toString().trimmed();
        if (text.isEmpty()) {
            // Empty or blank text withdraws the reply. The name goes with it, or the review would
            // still show who answered.
            review->remove(QStringLiteral("reply"));
            review->remove(QStringLiteral("replied_by_name"));
        } else {
            // Replaces an earlier reply whole, with a new time and the name of the present caller.
            // The name is stored as it is now, not looked up when the review is read.
            review->insert(QStringLiteral("reply"), QJsonObject{{QStringLiteral("text"), text},
                                                                {QStringLiteral("created_at"), state().stamp()}});
            review->insert(QStringLiteral("replied_by_name"), caller.user.value(QStringLiteral("name")).toString());
        }
        state().collection(kReviews).put(*review);
        // Withdrawing a reply is audited under the same action as writing one.
        auth().audit(caller.userId, QStringLiteral("review.replied"), review->value(QStringLiteral("id")).toString());
        return Reply::json(reviewReply(*review));
    });

    on("PATCH", QStringLiteral("/v1/reviews/:id"), needs::member, [this, reachable](const Request &r, const Caller &caller) {
        Reply refusal;
        std::optional<QJsonObject> review = reachable(r.param(QStringLiteral("id")), caller, &refusal);
        if (!review)
            return refusal;
        const QJsonValue hiddenValue = r.body.value(QStringLiteral("hidden"));
        // A strict boolean is required, so a missing key cannot be taken for "show".
        if (!hiddenValue.isBool())
            return Reply::error(422, QStringLiteral("validation_error"));
        const bool hide = hiddenValue.toBool();
        // Hiding an already hidden review changes nothing in it, so hidden_at keeps the time of
        // the first hiding. Showing drops that time, and a later hiding sets a new one. The audit
        // entry is written in either case.
        if (hide && !isHidden(*review)) {
            review->insert(QStringLiteral("status"), QStringLiteral("hidden"));
            review->insert(QStringLiteral("hidden_at"), state().stamp());
        } else if (!hide) {
            review->insert(QStringLiteral("status"), QStringLiteral("visible"));
            review->remove(QStringLiteral("hidden_at"));
        }
        state().collection(kReviews).put(*review);
        auth().audit(caller.userId, hide ? QStringLiteral("review.hidden") : QStringLiteral("review.shown"),
                     review->value(QStringLiteral("id")).toString());
        return Reply::json(reviewReply(*review));
    });

    // A guest's review, as the guest pages would write it.
    on("POST", QStringLiteral("/_sandbox/reviews"), needs::control, [this](const Request &r) {
        const QString branchId = r.body.value(QStringLiteral("branch_id")).toString();
        if (!state().collection(QStringLiteral("branches")).contains(branchId))
            return Reply::error(404, QStringLiteral("not_found"));
        const QJsonValue ratingValue = r.body.value(QStringLiteral("rating"));
        const double rating = ratingValue.toDouble();
        if (!ratingValue.isDouble() || rating != double(int(rating)) || rating < 1 || rating > 5)
            return Reply::error(422, QStringLiteral("invalid_rating"));
        QString productId, comment, nickname, tableName;
        if (!optionalText(r.body, "product_id", &productId) || !optionalText(r.body, "comment", &comment)
            || !optionalText(r.body, "nickname", &nickname) || !optionalText(r.body, "table_name", &tableName))
            return Reply::error(422, QStringLiteral("validation_error"));
        if (!productId.isEmpty() && !state().collection(QStringLiteral("products")).contains(productId))
            return Reply::error(404, QStringLiteral("not_found"));
        QJsonObject review{{QStringLiteral("id"), state().nextId(QStringLiteral("rv"))},
                           {QStringLiteral("branch_id"), branchId},
                           {QStringLiteral("rating"), int(rating)},
                           {QStringLiteral("comment"), comment},
                           {QStringLiteral("nickname"), nickname},
                           {QStringLiteral("table_name"), tableName},
                           {QStringLiteral("status"), QStringLiteral("visible")},
                           {QStringLiteral("created_at"), state().stamp()}};
        // The key is left out for a review of the venue itself; the list reads the missing key as
        // an empty product and so finds it under target=cafe.
        if (!productId.isEmpty())
            review.insert(QStringLiteral("product_id"), productId);
        state().collection(kReviews).put(review);
        const QString id = review.value(QStringLiteral("id")).toString();
        // The event carries the id and not the review's content.
        return Reply::json(reviewReply(review), 201)
            .withEvent(QStringLiteral("review.created"), branchId, {{QStringLiteral("review_id"), id}});
    });
}

} // namespace sandbox
