#pragma once

#include "records/filters.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

// What the reviews screen shows, one for the app and kept in memory only; it starts unfiltered.
class ReviewFilterHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")
    Q_PROPERTY(pelvo::ReviewTargetEnum::Value target READ target NOTIFY filterChanged)
    // "" when no product is chosen.
    Q_PROPERTY(QString productId READ productIdText NOTIFY filterChanged)
    // 1 to 5; 0 for every rating. Writing anything outside 1 to 5 means every rating.
    Q_PROPERTY(int rating READ ratingValue WRITE setRatingValue NOTIFY filterChanged)
    // "visible" or "hidden"; "" for every status. Writing a text that names no status means every status.
    Q_PROPERTY(QString status READ statusName WRITE setStatusName NOTIFY filterChanged)
    Q_PROPERTY(bool unfiltered READ isUnfiltered NOTIFY filterChanged)

public:
    explicit ReviewFilterHolder(QObject *parent = nullptr);

    const ReviewFilter &filter() const { return m_filter; }
    ReviewTarget target() const { return m_filter.target(); }
    QString productIdText() const { return m_filter.productId().value_or(QString()); }
    int ratingValue() const { return m_filter.rating().value_or(0); }
    QString statusName() const { return m_filter.status() ? enumName(*m_filter.status()) : QString(); }
    bool isUnfiltered() const { return m_filter.isUnfiltered(); }

    // The product id is kept only for target product; rating and status stay.
    void setTarget(ReviewTarget target, std::optional<QString> productId = std::nullopt);
    void setRating(std::optional<int> rating);
    void setStatus(std::optional<ReviewStatus> status);

    // QML's forms: "" for no product.
    Q_INVOKABLE void setTarget(pelvo::ReviewTargetEnum::Value target, const QString &productId);
    void setRatingValue(int rating);
    void setStatusName(const QString &name);

public slots:
    void resetFilter();

signals:
    void filterChanged();

private:
    void replace(ReviewFilter next);

    ReviewFilter m_filter;
};

} // namespace pelvo
