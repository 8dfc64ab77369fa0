/*
 * Turns the review list, its summary and the filter into finished rows, texts and options for a
 * page, and passes the page's actions back. follow() takes the review list once the feature is on,
 * and followProducts() takes the products of the selected branch. Their changes run through
 * rebuildRows() for the cards and rebuild() for the summary, which ends by emitting changed.
 * Filter picks go to the shared ReviewFilterHolder and come back through its signal. Actions run
 * as coroutines nobody waits for, so they hold this object and the page's item by QPointer.
 */
#include "reviewsviewmodel.h"

#include "i18n/numbers.h"

#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "feedback/toastcontroller.h"
#include "i18n/dates.h"
#include "i18n/translator.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "providers/selectedbranchholder.h"
#include "reviewfilterholder.h"
#include "reviewsholder.h"
#include "reviewsservices.h"

#include <QLocale>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace pelvo {

namespace {

const QString kDot = QStringLiteral(" · ");

// Without a translator the key itself is returned, so callers need no null test of their own.
QString translated(const Translator *translator, const char *key, const QVariantMap &args = {})
{
    const QString k = QString::fromLatin1(key);
    return translator ? translator->t(k, args) : k;
}

QString languageOf(const Translator *translator)
{
    return translator ? translator->language() : QStringLiteral("en");
}

} // namespace

// The day is taken in local time: a review written at 23:30 UTC carries the next day's date in a
// zone two hours ahead. An invalid time gives an empty text.
QString reviewDate(const QDateTime &when, const QString &language)
{
    if (!when.isValid())
        return {};
    // The long date without its weekday, with the month's short name.
    return formatDateBySkeleton(when.toLocalTime().date(), QStringLiteral("yMMMd"), language);
}

ReviewRow reviewRowOf(const Review &review, const std::optional<Product> &product, bool isNew, const Translator *translator)
{
    ReviewRow row;
    row.id = review.id();
    row.venue = review.isAboutVenue();
    // A review about a product that is not among the known ones, for example while the products
    // are still loading, shows a dash until the rows are built again.
    row.subject = row.venue ? translated(translator, "reviews.cafe") : product ? product->name() : QStringLiteral("—");
    // A nickname of blanks counts as none and gets the guest label.
    const QString nickname = review.nickname().trimmed();
    row.author = nickname.isEmpty() ? translated(translator, "reviews.guest") : nickname;
    // A table name in Latin letters would set the line reading from the left, its first separator
    // away from the author.
    row.details = (translator ? translator->lineStart() : QString()) + kDot + review.tableName() + kDot + reviewDate(review.createdAt(), languageOf(translator));
    row.rating = review.rating();
    row.comment = review.comment().trimmed();
    row.hasReply = review.reply().has_value();
    row.replyText = review.reply() ? review.reply()->text() : QString();
    // A missing and an empty name both lead to the header without a name. The header is filled
    // even when there is no reply, so hasReply has to decide whether it is shown.
    const QString by = review.repliedByName().value_or(QString());
    row.replyHeader = !by.isEmpty() ? translated(translator, "reviews.replied_by", {{QStringLiteral("name"), by}})
                                    : translated(translator, "reviews.cafe_reply");
    row.hidden = review.isHidden();
    row.isNew = isNew;
    row.imageUrl = product ? product->imageUrl().value_or(QString()) : QString();
    // The spoken name has a fixed order: subject, author, rating, then the badges that apply.
    // Date, comment and reply are not part of it.
    QStringList parts{row.subject, row.author,
                      translated(translator, "reviews.rating_aria", {{QStringLiteral("n"), row.rating}})};
    if (isNew)
        parts << translated(translator, "reviews.new_badge");
    if (row.hidden)
        parts << translated(translator, "reviews.hidden_badge");
    row.accessibleName = parts.join(QStringLiteral(", "));
    return row;
}

// The values are the ones targetValue() reports and pickTarget() reads back. The "p:" prefix keeps
// product ids apart from the fixed words, so even a product with the id "cafe" stays distinct.
QVariantList reviewTargetOptions(const QList<Product> &products, const Translator *translator)
{
    QVariantList out{QVariantMap{{QStringLiteral("value"), QStringLiteral("all")},
                                 {QStringLiteral("label"), translated(translator, "reviews.target_all")}},
                     QVariantMap{{QStringLiteral("value"), QStringLiteral("cafe")},
                                 {QStringLiteral("label"), translated(translator, "reviews.cafe")}}};
    QList<Product> sorted = products;
    // Compares lower-case names by character code, not by the rules of a language. Names that
    // differ only in case count as equal and keep their incoming order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Product &a, const Product &b) { return a.name().toLower() < b.name().toLower(); });
    for (const Product &p : std::as_const(sorted))
        out.append(QVariantMap{{QStringLiteral("value"), QStringLiteral("p:") + p.id()}, {QStringLiteral("label"), p.name()}});
    return out;
}

// ---- ReviewsViewModel ----

ReviewsViewModel::ReviewsViewModel(QObject *parent)
    : ReviewsViewModel(nullptr, parent)
{
}

ReviewsViewModel::ReviewsViewModel(AppContainer *container, QObject *parent)
    : FormBase(parent)
{
    auto id = [](const ReviewRow &r) { return r.id; };
    // Each name hands out one field of ReviewRow, so a new field needs an entry here as well as a
    // value in reviewRowOf().
    m_rows = new RecordListModel<ReviewRow>(
        {{"reviewId", [](const ReviewRow &r) { return QVariant(r.id); }},
         {"subject", [](const ReviewRow &r) { return QVariant(r.subject); }},
         {"author", [](const ReviewRow &r) { return QVariant(r.author); }},
         {"details", [](const ReviewRow &r) { return QVariant(r.details); }},
         {"rating", [](const ReviewRow &r) { return QVariant(r.rating); }},
         {"comment", [](const ReviewRow &r) { return QVariant(r.comment); }},
         {"hasReply", [](const ReviewRow &r) { return QVariant(r.hasReply); }},
         {"replyText", [](const ReviewRow &r) { return QVariant(r.replyText); }},
         {"replyHeader", [](const ReviewRow &r) { return QVariant(r.replyHeader); }},
         {"hidden", [](const ReviewRow &r) { return QVariant(r.hidden); }},
         {"isNew", [](const ReviewRow &r) { return QVariant(r.isNew); }},
         {"venue", [](const ReviewRow &r) { return QVariant(r.venue); }},
         {"imageUrl", [](const ReviewRow &r) { return QVariant(r.imageUrl); }},
         {"accessibleName", [](const ReviewRow &r) { return QVariant(r.accessibleName); }}},
        this, id);
    // The model has to exist by now, because attached() leads to rebuildRows(), which writes to
    // it.
    if (container)
        attach(container);
}

ReviewsViewModel::~ReviewsViewModel() = default;

void ReviewsViewModel::attached(AppContainer *container)
{
    FormBase::attached(container);
    // The feature may be switched on after the page was attached; follow() then takes the list at
    // that moment.
    connect(container->remoteConfig(), &RemoteConfigHolder::configChanged, this, [this] { follow(); });
    connect(container->selectedBranch(), &SelectedBranchHolder::branchIdChanged, this, [this] { followProducts(); });
    // A filter change needs no new rows here. The list holder hears the same signal, and its own
    // change brings the rows.
    connect(ReviewsServices::of(container)->filter(), &ReviewFilterHolder::filterChanged, this, [this] { rebuild(); });
    if (container->translator())
        connect(container->translator(), &Translator::revisionChanged, this, [this] {
            // Rows come before rebuild(), so they are already in the new language when changed is
            // emitted.
            rebuildRows();
            rebuild();
        });
    follow();
}

// Runs on attach and again on each change of the configuration, but takes the holder only once, so
// its connections are not doubled. If the feature is switched off later the holder is kept, and
// bodyState() reports Disabled before looking at it.
void ReviewsViewModel::follow()
{
    // Switched off, the page asks for nothing.
    if (!featureOn() || m_holder) {
        rebuildRows();
        rebuild();
        return;
    }
    // The first reviews() call creates the list and asks for its first page, which is why it is
    // put off until the feature is on.
    m_holder = ReviewsServices::of(m_container)->reviews();
    m_holderConnections << followHolder<ReviewsViewModel>(m_holder.data(), this, &ReviewsViewModel::rebuild, &ReviewsViewModel::changed);
    // A refresh starting or ending moves no data, so the page only has to read its properties
    // again.
    m_holderConnections << connect(m_holder, &StateHolder::refreshingChanged, this, &ReviewsViewModel::changed);
    followProducts();
}

void ReviewsViewModel::followProducts()
{
    // The old branch's connections are cut before its products are let go, or data still arriving
    // for that branch would rebuild this page.
    for (const auto &c : std::as_const(m_productConnections))
        disconnect(c);
    m_productConnections.clear();
    m_products = {};
    // With the feature off or no branch selected the id is empty and no products are taken.
    // Product rows then fall back to the dash.
    const QString branchId = m_container && featureOn() ? m_container->selectedBranch()->branchIdText() : QString();
    if (!branchId.isEmpty()) {
        m_products = m_container->catalogServices()->branchProducts()->lease(branchId);
        m_productConnections << connect(m_products.get(), &StateHolder::dataChanged, this, [this] {
            rebuildRows();
            rebuild();
        });
    }
    // Done at once and not only on dataChanged, since the old branch's names must go and the new
    // products may already have their data.
    rebuildRows();
    rebuild();
}

std::optional<Product> ReviewsViewModel::productOf(const QString &id) const
{
    const auto it = m_productMap.constFind(id);
    return it == m_productMap.constEnd() ? std::nullopt : std::optional<Product>(*it);
}

void ReviewsViewModel::rebuildRows()
{
    // The map comes before the rows, because productOf() reads it while they are made. The target
    // label and options use the same map later, so they match the last rebuild of the rows.
    m_productMap.clear();
    if (m_products && m_products->data())
        for (const Product &p : *m_products->data())
            m_productMap.insert(p.id(), p);
    // Rows carry their finished texts, so a new language or product name changes cards in place.
    QList<ReviewRow> rows;
    if (m_holder && m_holder->data()) {
        const ReviewsState &state = *m_holder->data();
        const Translator *translator = m_container ? m_container->translator() : nullptr;
        rows.reserve(state.items().size());
        for (const Review &r : state.items())
            rows.append(reviewRowOf(r, r.productId() ? productOf(*r.productId()) : std::nullopt, state.newIds().contains(r.id()),
                                    translator));
    }
    // Without data this sets an empty list, so cards of an earlier user or branch do not stay
    // behind.
    m_rows->setRows(std::move(rows));
}

void ReviewsViewModel::rebuild()
{
    // When the list holder's signal led here, the rows have to be made too. Other callers have
    // already made them or, after a filter change, need none. With neither a sender nor a holder
    // both sides are null, and the extra pass only sets empty rows.
    if (sender() == m_holder.data())
        rebuildRows();
    const ReviewSummary s = m_holder && m_holder->data() ? m_holder->data()->summary() : ReviewSummary();
    const QString language = languageOf(m_container ? m_container->translator() : nullptr);
    const QString average = formatFixed(s.average(), 1, language);
    // Halves round away from zero: an average of 4.5 gives 5 and 4.4 gives 4, while averageText
    // keeps one decimal.
    const int rounded = int(std::round(s.average()));
    // The bars are scaled to the largest count, not to the total: counts of 8, 4 and 0 fill 1.0,
    // 0.5 and 0.0. With no ratings at all top stays 0, and the test below gives empty bars instead
    // of dividing by zero.
    qint64 top = 0;
    for (int stars = 1; stars <= 5; ++stars)
        top = std::max(top, s.countOf(stars));
    QVariantList bars;
    for (int stars = 5; stars >= 1; --stars) {
        const qint64 n = s.countOf(stars);
        bars.append(QVariantMap{{QStringLiteral("stars"), stars},
                                {QStringLiteral("count"), n},
                                {QStringLiteral("fill"), top > 0 ? double(n) / double(top) : 0.0},
                                {QStringLiteral("label"), text("reviews.stars", {{QStringLiteral("n"), stars}}) + QStringLiteral(": ")
                                                              + QString::number(n)}});
    }
    m_summary = {{QStringLiteral("averageText"), average},
                 {QStringLiteral("rounded"), rounded},
                 {QStringLiteral("noRatings"), s.count() == 0},
                 {QStringLiteral("countText"), text("reviews.count", {{QStringLiteral("n"), s.count()}})},
                 {QStringLiteral("hiddenCount"), s.hiddenCount()},
                 {QStringLiteral("hiddenText"), text("reviews.hidden_count", {{QStringLiteral("n"), s.hiddenCount()}})},
                 {QStringLiteral("aria"), average + QStringLiteral(", ") + text("reviews.rating_aria", {{QStringLiteral("n"), rounded}})},
                 {QStringLiteral("bars"), bars}};
    // Comes after m_summary is set, so whoever reads the properties on this signal gets the new
    // values.
    emit changed();
}

QString ReviewsViewModel::text(const char *key, const QVariantMap &args) const
{
    return translated(m_container ? m_container->translator() : nullptr, key, args);
}

// Without a container the feature counts as on, so an unattached page shows as loading and not as
// disabled.
bool ReviewsViewModel::featureOn() const
{
    return !m_container || m_container->remoteConfig()->config().featureEnabled(Feature::reviews);
}

// The order of the tests matters. Switched off wins over a list that is still held, and an error
// shows only when there is nothing else to show, so a failed refresh leaves the reviews on screen.
ReviewsViewModel::BodyState ReviewsViewModel::bodyState() const
{
    if (!featureOn())
        return BodyState::Disabled;
    if (!m_holder)
        return BodyState::Loading;
    if (m_holder->isError() && !m_holder->hasData())
        return BodyState::Error;
    return m_holder->hasData() ? BodyState::Content : BodyState::Loading;
}

QString ReviewsViewModel::errorMessage() const
{
    if (!m_holder)
        return {};
    const QString message = m_holder->errorMessage();
    // An error that brings no text of its own gets the general one, so the page does not show an
    // empty message.
    return message.isEmpty() ? text("errors.generic") : message;
}

bool ReviewsViewModel::refreshing() const { return m_holder && m_holder->isRefreshing(); }
bool ReviewsViewModel::hasMore() const { return m_holder && m_holder->hasMore(); }
bool ReviewsViewModel::loadingMore() const { return m_holder && m_holder->loadingMore(); }

bool ReviewsViewModel::filtered() const
{
    return m_container && !ReviewsServices::of(m_container)->filter()->isUnfiltered();
}

QString ReviewsViewModel::emptyTitle() const { return text(filtered() ? "reviews.empty_filtered" : "reviews.empty"); }
QString ReviewsViewModel::emptyBody() const { return filtered() ? QString() : text("reviews.empty_body"); }

// Gives the filter's target in the form the option list uses, so a picker can find its entry: a
// product with the id 17 becomes "p:17".
QString ReviewsViewModel::targetValue() const
{
    if (!m_container)
        return QStringLiteral("all");
    const ReviewFilter &f = ReviewsServices::of(m_container)->filter()->filter();
    switch (f.target()) {
    case ReviewTarget::all: return QStringLiteral("all");
    case ReviewTarget::cafe: return QStringLiteral("cafe");
    case ReviewTarget::product: return QStringLiteral("p:") + f.productId().value_or(QString());
    }
    return QStringLiteral("all");
}

int ReviewsViewModel::ratingValue() const
{
    return m_container ? ReviewsServices::of(m_container)->filter()->ratingValue() : 0;
}

QString ReviewsViewModel::statusValue() const
{
    // The filter holder says "" for every status where the option list says "all"; pickStatus()
    // makes the reverse change.
    const QString s = m_container ? ReviewsServices::of(m_container)->filter()->statusName() : QString();
    return s.isEmpty() ? QStringLiteral("all") : s;
}

QString ReviewsViewModel::targetText() const
{
    const QString value = targetValue();
    if (value == u"all")
        return text("reviews.target_all");
    if (value == u"cafe")
        return text("reviews.cafe");
    // Cuts off the two characters of the prefix, so "p:17" looks up 17. A product that is not in
    // the map, such as one from another branch, falls back to the text that asks for a choice.
    const std::optional<Product> p = productOf(value.mid(2));
    return p ? p->name() : text("reviews.pick_product");
}

QString ReviewsViewModel::ratingText() const
{
    const int r = ratingValue();
    return r == 0 ? text("reviews.rating_all") : text("reviews.stars", {{QStringLiteral("n"), r}});
}

QString ReviewsViewModel::statusText() const
{
    const QString s = statusValue();
    return text(s == u"visible" ? "reviews.status_visible" : s == u"hidden" ? "reviews.status_hidden" : "reviews.status_all");
}

// Offers the products known at the last rebuildRows(), so until they have loaded only the two
// fixed entries are there.
QVariantList ReviewsViewModel::targetOptions() const
{
    QList<Product> products = m_productMap.values();
    return reviewTargetOptions(products, m_container ? m_container->translator() : nullptr);
}

QVariantList ReviewsViewModel::ratingOptions() const
{
    // 0 is the same value ratingValue() gives for no rating, so the first entry matches an unset
    // filter.
    QVariantList out{QVariantMap{{QStringLiteral("value"), 0}, {QStringLiteral("label"), text("reviews.rating_all")}}};
    for (int n = 5; n >= 1; --n)
        out.append(QVariantMap{{QStringLiteral("value"), n}, {QStringLiteral("label"), text("reviews.stars", {{QStringLiteral("n"), n}})}});
    return out;
}

// Apart from "all", the values are status names that setStatusName() takes as they are.
QVariantList ReviewsViewModel::statusOptions() const
{
    return {QVariantMap{{QStringLiteral("value"), QStringLiteral("all")}, {QStringLiteral("label"), text("reviews.status_all")}},
            QVariantMap{{QStringLiteral("value"), QStringLiteral("visible")}, {QStringLiteral("label"), text("reviews.status_visible")}},
            QVariantMap{{QStringLiteral("value"), QStringLiteral("hidden")}, {QStringLiteral("label"), text("reviews.status_hidden")}}};
}

// Writes only to the filter holder; the page and the review list both follow from its signal. An
// unknown value, or "p:" without an id, changes nothing.
void ReviewsViewModel::pickTarget(const QString &value)
{
    if (!m_container)
        return;
    ReviewFilterHolder *filter = ReviewsServices::of(m_container)->filter();
    if (value == u"all")
        filter->setTarget(ReviewTarget::all);
    else if (value == u"cafe")
        filter->setTarget(ReviewTarget::cafe);
    else if (value.startsWith(u"p:") && value.size() > 2)
        filter->setTarget(ReviewTarget::product, value.mid(2));
}

void ReviewsViewModel::pickRating(int value)
{
    if (m_container)
        ReviewsServices::of(m_container)->filter()->setRatingValue(value);
}

void ReviewsViewModel::pickStatus(const QString &value)
{
    // "all" is turned into the empty text, which names no status and so lifts the restriction.
    if (m_container)
        ReviewsServices::of(m_container)->filter()->setStatusName(value == u"all" ? QString() : value);
}

void ReviewsViewModel::clearFilters()
{
    if (m_container)
        ReviewsServices::of(m_container)->filter()->resetFilter();
}

// Empty for an unknown review as well as for one without a reply. saveReply() compares the typed
// text with this.
QString ReviewsViewModel::replyTextOf(const QString &reviewId) const
{
    const std::optional<Review> r = m_holder ? m_holder->reviewById(reviewId) : std::nullopt;
    return r && r->reply() ? r->reply()->text() : QString();
}

bool ReviewsViewModel::isHidden(const QString &reviewId) const
{
    const std::optional<Review> r = m_holder ? m_holder->reviewById(reviewId) : std::nullopt;
    // An id that is not in the list counts as not hidden.
    return r && r->isHidden();
}

void ReviewsViewModel::retry()
{
    // Starts the load over, unlike refresh(), which asks for the quiet reload that keeps the list
    // when it fails.
    if (m_holder)
        m_holder->invalidate();
}

void ReviewsViewModel::refresh()
{
    if (!m_holder || !m_container)
        return;
    // The products are asked for anew as well, because the cards take their names and pictures
    // from them.
    const QString branchId = m_container->selectedBranch()->branchIdText();
    if (!branchId.isEmpty())
        m_container->catalogServices()->invalidateBranchProducts(branchId);
    auto task = m_holder->reloadReviews();
    Q_UNUSED(task);
}

void ReviewsViewModel::showResult(const QPointer<QQuickItem> &view, const Result<void> &result)
{
    // Only to a page that is still there.
    if (!view || !view->window())
        return;
    showToast(view, result.message, !result.done());
}

void ReviewsViewModel::loadMore(QQuickItem *view)
{
    // The item is wrapped before the coroutine starts, since the page may be closed while the
    // request is under way and a plain pointer would then dangle.
    auto task = loadMoreNow(QPointer<QQuickItem>(view));
    Q_UNUSED(task);
}

QCoro::Task<void> ReviewsViewModel::loadMoreNow(QPointer<QQuickItem> view)
{
    if (!m_holder)
        co_return;
    QPointer<ReviewsViewModel> self(this);
    auto task = m_holder->loadMoreReviews();
    const bool ok = co_await std::move(task);
    // Success needs no message, as the new cards come through the holder's own signal. This object
    // is tested before text() is called on it, and the item before its window is read.
    if (ok || !self || !view || !view->window())
        co_return;
    showToast(view, text("errors.generic"), true);
}

void ReviewsViewModel::saveReply(QQuickItem *view, const QString &reviewId, const QString &text)
{
    // A reply of blanks, or the one already there, sends nothing.
    if (text.trimmed().isEmpty() || text.trimmed() == replyTextOf(reviewId))
        return;
    // The text goes on as typed, since saveReplyNow() and the holder each trim it. Inside this
    // method the parameter hides the member function text().
    auto task = saveReplyNow(QPointer<QQuickItem>(view), reviewId, text, QStringLiteral("reviews.reply_saved"));
    Q_UNUSED(task);
}

void ReviewsViewModel::removeReply(QQuickItem *view, const QString &reviewId)
{
    // Goes past saveReply(), which would stop at the blank text: here the empty text is the very
    // thing that removes the reply.
    auto task = saveReplyNow(QPointer<QQuickItem>(view), reviewId, QString(), QStringLiteral("reviews.reply_removed"));
    Q_UNUSED(task);
}

QCoro::Task<void> ReviewsViewModel::saveReplyNow(QPointer<QQuickItem> view, QString reviewId, QString text, QString doneKey)
{
    // A copy of the review from before the change. It gives the later check the id and creation
    // time even if the review has left the list by then. A review that is no longer listed ends
    // the action without a message.
    const std::optional<Review> review = m_holder ? m_holder->reviewById(reviewId) : std::nullopt;
    if (!review)
        co_return;
    QPointer<ReviewsViewModel> self(this);
    // The check may run after the list holder is gone, so it gets a QPointer of its own and then
    // answers Unclear.
    QPointer<ReviewsHolder> controller = m_holder;
    // Trimmed the same way as the text the holder sends, so the comparison in the check is like
    // with like.
    const QString wanted = text.trimmed();
    // The holder's coroutine runs up to its first wait during this call, so the new reply is on
    // screen before submit() is given the task.
    auto write = asWriteResult(m_holder->saveReviewReply(*review, text));
    auto settle = [controller, review, wanted]() -> QCoro::Task<Settled> {
        if (!controller)
            co_return Settled::Unclear;
        auto check = controller->settleReview(*review, [wanted](const Review &now) {
            // After a save the texts must be equal. After a removal `wanted` is empty, and a
            // review without a reply counts as done.
            return now.reply() ? now.reply()->text() == wanted : wanted.isEmpty();
        });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), doneKey, settle);
    const Result<void> result = co_await std::move(submitted);
    // showResult() is a member and needs this object; it tests for itself whether the page's item
    // is still there.
    if (self)
        showResult(view, result);
}

void ReviewsViewModel::setHidden(QQuickItem *view, const QString &reviewId, bool hidden)
{
    auto task = setHiddenNow(QPointer<QQuickItem>(view), reviewId, hidden);
    Q_UNUSED(task);
}

QCoro::Task<void> ReviewsViewModel::setHiddenNow(QPointer<QQuickItem> view, QString reviewId, bool hidden)
{
    // The id is looked up again here, so the change starts from the review as it is listed now and
    // not from what the card showed.
    const std::optional<Review> review = m_holder ? m_holder->reviewById(reviewId) : std::nullopt;
    if (!review)
        co_return;
    const bool wasHidden = review->isHidden();
    QPointer<ReviewsViewModel> self(this);
    QPointer<ReviewsHolder> controller = m_holder;
    // The card and the hidden count change within this call already; a refusal later puts both
    // back in the holder.
    auto write = asWriteResult(m_holder->changeReviewVisibility(*review, hidden));
    auto settle = [controller, review, hidden]() -> QCoro::Task<Settled> {
        if (!controller)
            co_return Settled::Unclear;
        // Looks only at whether the review is hidden now, so a reply changed in the meantime does
        // not affect the answer.
        auto check = controller->settleReview(*review, [hidden](const Review &now) { return now.isHidden() == hidden; });
        co_return co_await std::move(check);
    };
    // The message follows from the state before the change: a review that was hidden gets the
    // shown message, a visible one the hidden message.
    auto submitted = submit(std::move(write), wasHidden ? QStringLiteral("reviews.shown_toast") : QStringLiteral("reviews.hidden_toast"), settle);
    const Result<void> result = co_await std::move(submitted);
    if (self)
        showResult(view, result);
}

} // namespace pelvo
