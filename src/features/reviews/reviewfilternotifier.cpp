/*
 * Holds a review filter that listeners can follow through one signal. The setters never change the
 * filter in place: they build the next one and pass it to replace(), the single spot that
 * compares, stores and announces it. An empty product id becomes no product.
 */
#include "reviewfilternotifier.h"

namespace pelvo {

ReviewFilterNotifier::ReviewFilterNotifier(QObject *parent)
    : QObject(parent)
{
}

void ReviewFilterNotifier::setTarget(ReviewTarget target, std::optional<QString> productId)
{
    replace(m_filter.withTarget(target, std::move(productId)));
}

void ReviewFilterNotifier::setRating(std::optional<int> rating)
{
    replace(m_filter.withRating(rating));
}

void ReviewFilterNotifier::setStatus(std::optional<ReviewStatus> status)
{
    replace(m_filter.withStatus(status));
}

void ReviewFilterNotifier::setTarget(ReviewTargetEnum::Value target, const QString &productId)
{
    setTarget(target, productId.isEmpty() ? std::nullopt : std::optional<QString>(productId));
}

void ReviewFilterNotifier::setRatingValue(int rating)
{
    // 5 is kept as a rating, while 0 and 6 both become no rating.
    setRating(rating >= 1 && rating <= 5 ? std::optional<int>(rating) : std::nullopt);
}

void ReviewFilterNotifier::setStatusName(const QString &name)
{
    setStatus(enumFromName<ReviewStatus>(name));
}

void ReviewFilterNotifier::resetFilter()
{
    replace(ReviewFilter());
}

void ReviewFilterNotifier::replace(ReviewFilter next)
{
    if (next == m_filter)
        return;
    m_filter = std::move(next);
    emit filterChanged();
}

} // namespace pelvo
