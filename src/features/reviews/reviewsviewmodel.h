#pragma once

#include "container/family.h"
#include "models/keyedlistmodel.h"
#include "records/catalogue.h"
#include "api/apierror.h"
#include "forms/formbase.h"
#include "records/review.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class QQuickItem;

namespace pelvo {

class AppContainer;
class BranchProductsHolder;
class ReviewsHolder;
class Translator;

// One review card's texts, read once from the review, its product and whether it is new.
struct ReviewRow {
    QString id;
    QString subject;   // "reviews.cafe", the product's name, or "—" for a product not known
    QString author;    // the nickname trimmed, or "reviews.guest"
    QString details;   // " · " table " · " date
    int rating = 0;
    QString comment;   // trimmed
    bool hasReply = false;
    QString replyText;
    QString replyHeader;
    bool hidden = false;
    bool isNew = false;
    bool venue = true;
    QString imageUrl;
    QString accessibleName;

    bool operator==(const ReviewRow &) const = default;
};

// The card texts of one review; `product` is none for a venue review or a product not in the map.
[[nodiscard]] ReviewRow reviewRowOf(const Review &review, const std::optional<Product> &product, bool isNew,
                                    const Translator *translator);
// The creation day as the card shows it: month abbreviated, day and year, in the language's order.
[[nodiscard]] QString reviewDate(const QDateTime &when, const QString &language);
// The filter's subject options: all, the venue, then the products sorted by lower-case name.
[[nodiscard]] QVariantList reviewTargetOptions(const QList<Product> &products, const Translator *translator);

// The reviews page: the feature switch, the body's state, the cards, the summary panel, the
// filter buttons and the actions of the cards.
class ReviewsViewModel : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    // QML reads the screen states by their scope.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(bool featureOn READ featureOn NOTIFY changed)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyBody READ emptyBody NOTIFY changed)
    // averageText, rounded, noRatings, countText, hiddenCount, hiddenText, aria, bars [{stars, count, fill, label}].
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY changed)
    Q_PROPERTY(QString targetText READ targetText NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool filtered READ filtered NOTIFY changed)
    // The current values of the three pickers: "all", "cafe" or "p:<id>"; 0 to 5; "all", "visible" or "hidden".
    Q_PROPERTY(QString targetValue READ targetValue NOTIFY changed)
    Q_PROPERTY(int ratingValue READ ratingValue NOTIFY changed)
    Q_PROPERTY(QString statusValue READ statusValue NOTIFY changed)
    // Roles as in ReviewRow: reviewId, subject, author, details, rating, comment, hasReply, replyText,
    // replyHeader, hidden, isNew, venue, imageUrl, accessibleName.
    Q_PROPERTY(pelvo::KeyedListModel *rows READ rows CONSTANT)
    Q_MOC_INCLUDE(<QQuickItem>)

public:
    // What the body shows; Disabled: the feature is switched off.
    enum class BodyState { Disabled, Error, Loading, Content };
    Q_ENUM(BodyState)

    explicit ReviewsViewModel(QObject *parent = nullptr);
    ReviewsViewModel(AppContainer *container, QObject *parent);
    ~ReviewsViewModel() override;

    bool featureOn() const;
    BodyState bodyState() const;
    QString errorMessage() const;
    bool refreshing() const;
    bool hasMore() const;
    bool loadingMore() const;
    QString emptyTitle() const;
    QString emptyBody() const;
    QVariantMap summary() const { return m_summary; }
    QString targetText() const;
    QString ratingText() const;
    QString statusText() const;
    bool filtered() const;
    QString targetValue() const;
    int ratingValue() const;
    QString statusValue() const;
    KeyedListModel *rows() const { return m_rows; }

    Q_INVOKABLE QVariantList targetOptions() const;
    Q_INVOKABLE QVariantList ratingOptions() const;
    Q_INVOKABLE QVariantList statusOptions() const;
    Q_INVOKABLE void pickTarget(const QString &value);
    Q_INVOKABLE void pickRating(int value);
    Q_INVOKABLE void pickStatus(const QString &value);
    Q_INVOKABLE void clearFilters();

    Q_INVOKABLE QString replyTextOf(const QString &reviewId) const;
    Q_INVOKABLE bool isHidden(const QString &reviewId) const;

    Q_INVOKABLE void retry();
    Q_INVOKABLE void refresh();
    // Each shows its outcome as a toast from `view` while it is still shown.
    Q_INVOKABLE void loadMore(QQuickItem *view);
    Q_INVOKABLE void saveReply(QQuickItem *view, const QString &reviewId, const QString &text);
    Q_INVOKABLE void removeReply(QQuickItem *view, const QString &reviewId);
    Q_INVOKABLE void setHidden(QQuickItem *view, const QString &reviewId, bool hidden);

    QCoro::Task<void> saveReplyNow(QPointer<QQuickItem> view, QString reviewId, QString text, QString doneKey);
    QCoro::Task<void> setHiddenNow(QPointer<QQuickItem> view, QString reviewId, bool hidden);
    QCoro::Task<void> loadMoreNow(QPointer<QQuickItem> view);

protected:
    void attached(AppContainer *container) override;

private:
    void follow();
    void followProducts();
    void rebuild();
    void rebuildRows();
    QString text(const char *key, const QVariantMap &args = {}) const;
    std::optional<Product> productOf(const QString &id) const;
    void showResult(const QPointer<QQuickItem> &view, const Result<void> &result);

    QPointer<ReviewsHolder> m_holder;
    QList<QMetaObject::Connection> m_holderConnections;
    QList<QMetaObject::Connection> m_productConnections;
    Lease<QString, BranchProductsHolder> m_products;
    QHash<QString, Product> m_productMap;
    RecordListModel<ReviewRow> *m_rows = nullptr;
    QVariantMap m_summary;
};

} // namespace pelvo
