/*
 * Keeps one review filter and tells listeners when it really changes. Each setter derives a whole
 * new filter from the current one and hands it to replace(), which stores it before emitting
 * filterChanged. The number and text setters first turn input outside their range into no value.
 */
#include "reviewfilterholder.h"

namespace pelvo {

ReviewFilterHolder::ReviewFilterHolder(QObject *parent)
    : QObject(parent)
{
}

void ReviewFilterHolder::setTarget(ReviewTarget target, std::optional<QString> productId)
{
    replace(m_filter.withTarget(target, std::move(productId)));
}

void ReviewFilterHolder::setRating(std::optional<int> rating)
{
    replace(m_filter.withRating(rating));
}

void ReviewFilterHolder::setStatus(std::optional<ReviewStatus> status)
{
    replace(m_filter.withStatus(status));
}

void ReviewFilterHolder::setTarget(ReviewTargetEnum::Value target, const QString &productId)
{
    setTarget(target, productId.isEmpty() ? std::nullopt : std::optional<QString>(productId));
}

void ReviewFilterHolder::setRatingValue(int rating)
{
    setRating(rating >= 1 && rating <= 5 ? std::optional<int>(rating) : std::nullopt);
}

void ReviewFilterHolder::setStatusName(const QString &name)
{
    setStatus(enumFromName<ReviewStatus>(name));
}

void ReviewFilterHolder::resetFilter()
{
    replace(ReviewFilter());
}

void ReviewFilterHolder::replace(ReviewFilter next)
{
    // An equal filter ends here, so picking the same value twice emits nothing.
    if (next == m_filter)
        return;
    m_filter = std::move(next);
    emit filterChanged();
}

} // namespace pelvo
