/*
 * Tests ReviewsHolder and the row and option builders beside it without a server: fetching,
 * replying and hiding are fake tasks that stay open until the test answers them. A Rig wires the
 * fakes, a feed and a holder together; building it with a branch starts fetch 0, and show()
 * answers the newest open fetch. Later fetches are numbered in the order they start, so a test can
 * answer one by index, late or with a failure. Coroutine results go through start(), which keeps
 * the task alive and stores its outcome for later checks. Functions ending in _data supply the
 * rows for the test of the same name.
 */
#include "fakeloader.h"
#include "realtime/realtimefeed.h"
#include "manualclock.h"
#include "realtime/realtimesubscription.h"
#include "reviewsholder.h"
#include "reviewsviewmodel.h"
#include "i18n/translator.h"

#include <QTest>

using namespace pelvo;

namespace {

// The using-declaration makes publishStatus callable from the tests, so they can play a connection
// that comes and goes.
class FakeFeed : public RealtimeFeed
{
public:
    using RealtimeFeed::publishStatus;
};

// A fixed UTC instant keeps the computed times equal on every machine and in every time zone.
// Review ages and hidden times are counted from it.
const QDateTime kStart(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);

// The age is subtracted, so a larger minutesAgo means an older review: 19 gives 11:41. A hidden
// review also gets kStart as its hidden time and others get none, so status and time agree in the
// fixtures.
Review review(const QString &id, int minutesAgo = 0, ReviewStatus status = ReviewStatus::visible,
              std::optional<QString> reply = std::nullopt)
{
    return Review(id, std::nullopt, 4, QStringLiteral("fine"), QStringLiteral("Ada"), kStart.addSecs(-60 * minutesAgo),
                  reply ? std::optional<ReviewReply>(ReviewReply(*reply)) : std::nullopt, status, QStringLiteral("T1"),
                  status == ReviewStatus::hidden ? std::optional<QDateTime>(kStart) : std::nullopt, std::nullopt);
}
// Id and age both come from the running index, so the list is newest first, and reviews(5, 20)
// continues reviews(20) with rv_20 to rv_24 and no overlap.
QList<Review> reviews(int count, int from = 0)
{
    QList<Review> out;
    for (int i = from; i < from + count; ++i)
        out.append(review(QStringLiteral("rv_%1").arg(i), i));
    return out;
}
ReviewSummary summary(qint64 hidden = 0) { return ReviewSummary(4.0, 3, {0, 0, 0, 3, 0}, hidden); }

// The arguments of one fetch, without its limit. They are logged when the call starts, so
// asked->last() is the latest query even while its answer is still open.
struct Asked {
    QString branchId;
    std::optional<QDateTime> before;
    bool cafeOnly = false;
    std::optional<QString> productId;
    std::optional<int> rating;
    std::optional<ReviewStatus> status;
};

// The holder over fake calls; every call waits until the test finishes it.
struct Rig {
    FakeLoader<ReviewsPage> pages;
    FakeLoader<Review> replies;
    FakeLoader<Review> hides;
    // Held through a shared pointer because the fetch lambda keeps its own copy of what it
    // captures; a plain list would be filled there and stay empty here.
    std::shared_ptr<QList<Asked>> asked = std::make_shared<QList<Asked>>();
    std::shared_ptr<QList<QPair<QString, QString>>> replyCalls = std::make_shared<QList<QPair<QString, QString>>>();
    // Declared before the holder, which is given a pointer to it: members are destroyed in reverse
    // order, so the feed outlives the holder.
    FakeFeed feed;
    std::unique_ptr<ReviewsHolder> holder;

    explicit Rig(std::optional<QString> branch = QStringLiteral("br_1"), ReviewFilter filter = {})
    {
        ReviewsHolder::Calls calls;
        // The lambdas capture copies of the loaders, and those copies share their state with the
        // members. That is why answering through pages finishes a task that pagesCopy handed out.
        auto pagesCopy = pages;
        auto askedCopy = asked;
        calls.fetch = [pagesCopy, askedCopy](QString b, std::optional<QDateTime> before, bool cafe, int limit,
                                             std::optional<QString> p, std::optional<int> r,
                                             std::optional<ReviewStatus> s) mutable {
            Q_UNUSED(limit);
            askedCopy->append({b, before, cafe, p, r, s});
            return pagesCopy.next();
        };
        auto repliesCopy = replies;
        auto replyLog = replyCalls;
        calls.putReply = [repliesCopy, replyLog](QString id, QString text) mutable {
            replyLog->append({id, text});
            return repliesCopy.next();
        };
        auto hidesCopy = hides;
        calls.setHidden = [hidesCopy](QString, bool) mutable { return hidesCopy.next(); };
        holder = std::make_unique<ReviewsHolder>(std::move(calls), &feed, branch, filter, QStringLiteral("us_1"));
    }
    // The first page of these reviews, shown.
    void show(QList<Review> items, ReviewSummary s = summary())
    {
        // Taking the newest open fetch makes this work for the first load and after a reload
        // alike. Tests read the holder straight afterwards without waiting, so the answer must
        // have been applied when this returns.
        pages.succeed(pages.newestOpen(), ReviewsPage(std::move(items), std::move(s)));
    }
    QStringList ids() const
    {
        QStringList out;
        if (holder->data())
            for (const Review &r : holder->data()->items())
                out << r.id();
        return out;
    }
    // Without data the result is -1, which cannot be mistaken for a real count of zero.
    qint64 hiddenCount() const { return holder->data() ? holder->data()->summary().hiddenCount() : -1; }
};

// Starts a task and keeps it running while the test moves on. The coroutine holds only the
// outcome, not the handle that owns its own frame.
template <typename T>
struct Running {
    // Empty until the coroutine finishes. When T is itself an optional, value() has two levels:
    // the outer one says whether the task is done, the inner one what it returned.
    std::shared_ptr<std::optional<T>> outcome = std::make_shared<std::optional<T>>();
    QCoro::Task<void> task;
    const std::optional<T> &value() const { return *outcome; }
};
template <typename T>
std::shared_ptr<Running<T>> start(QCoro::Task<T> task)
{
    auto r = std::make_shared<Running<T>>();
    // The lambda captures nothing and takes its inputs as parameters on purpose. Parameters are
    // moved into the coroutine frame, while captures would die with the temporary lambda at the
    // end of this statement, before a suspended task resumes.
    r->task = [](std::shared_ptr<std::optional<T>> out, QCoro::Task<T> t) -> QCoro::Task<void> {
        out->emplace(co_await std::move(t));
    }(r->outcome, std::move(task));
    return r;
}
struct RunningVoid {
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    QCoro::Task<void> task;
};
// A void task has no value to store in an optional, so a flag records that it finished. As a
// non-template, this overload is preferred over the template above for Task<void>.
std::shared_ptr<RunningVoid> start(QCoro::Task<void> task)
{
    auto r = std::make_shared<RunningVoid>();
    r->task = [](std::shared_ptr<bool> done, QCoro::Task<void> t) -> QCoro::Task<void> {
        co_await std::move(t);
        *done = true;
    }(r->done, std::move(task));
    return r;
}

} // namespace

class TestReviewsController : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row, so that loads from one
    // run do not reach into the next.
    void cleanup() { settleLoads(); }

    void withoutABranchNothingIsAsked()
    {
        Rig rig(std::nullopt);
        // Having no branch still ends in data, namely the default state, so a view can tell it
        // from a load in progress. No fetch is started for it.
        QTRY_VERIFY(rig.holder->hasData());
        QCOMPARE(rig.pages.started(), 0);
        QCOMPARE(*rig.holder->data(), ReviewsState());
    }

    void theFilterBecomesTheQuery()
    {
        Rig rig(QStringLiteral("br_1"), ReviewFilter(ReviewTarget::product, QStringLiteral("pr_3"), 4, ReviewStatus::hidden));
        QCOMPARE(rig.asked->size(), 1);
        const Asked a = rig.asked->first();
        QCOMPARE(a.productId, std::optional<QString>(QStringLiteral("pr_3")));
        QVERIFY(!a.cafeOnly);
        QCOMPARE(a.rating, std::optional<int>(4));
        QCOMPARE(a.status, std::optional<ReviewStatus>(ReviewStatus::hidden));
        // The filter is built from an empty one, so the product, rating and status above are gone.
        // The cafe target travels as the cafeOnly flag with no product id, and the new query
        // starts at once although the first is still open.
        rig.holder->setFilter(ReviewFilter().withTarget(ReviewTarget::cafe, std::nullopt));
        QCOMPARE(rig.asked->size(), 2);
        QVERIFY(rig.asked->last().cafeOnly);
        QCOMPARE(rig.asked->last().productId, std::nullopt);
        rig.pages.releaseAll();
    }

    // A page asked for before the branch, the filter or the user changed is not shown.
    void aLateAnswerForAnotherKeyIsDropped_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("branch") << "branch";
        QTest::newRow("filter") << "filter";
        QTest::newRow("sign-out") << "user";
    }
    void aLateAnswerForAnotherKeyIsDropped()
    {
        QFETCH(QString, change);
        Rig rig;
        rig.show({review(QStringLiteral("old"))});
        // Fetch 0 filled the list; this starts fetch 1, which is still open when the key changes.
        // A new branch or filter then starts fetch 2, while signing out starts nothing, hence the
        // counts 3 and 2 below.
        rig.holder->reload();
        if (change == u"branch")
            rig.holder->setBranchId(QStringLiteral("br_2"));
        else if (change == u"filter")
            rig.holder->setFilter(ReviewFilter().withRating(5));
        else
            rig.holder->setUserId(std::nullopt);
        // What was shown went at once.
        QVERIFY(!rig.holder->hasData());
        rig.pages.succeed(1, ReviewsPage({review(QStringLiteral("late"))}, summary()));
        QVERIFY(!rig.holder->reviewById(QStringLiteral("late")));
        if (change != u"user") {
            QCOMPARE(rig.pages.started(), 3);
            rig.pages.succeed(2, ReviewsPage({review(QStringLiteral("fresh"))}, summary()));
            QCOMPARE(rig.ids(), QStringList{"fresh"});
        } else {
            QCOMPARE(rig.pages.started(), 2);
            QVERIFY(!rig.holder->hasData());
        }
    }

    void pagingFollowsTheOldestReview()
    {
        Rig rig;
        // Twenty reviews leave hasMore on. The cursor is the time of the last one, rv_19, 19
        // minutes before noon or 11:41, and it goes out as the before argument of the next fetch.
        rig.show(reviews(20));
        QVERIFY(rig.holder->hasMore());
        QCOMPARE(rig.holder->data()->cursor(), std::optional<QDateTime>(kStart.addSecs(-60 * 19)));

        auto more = start(rig.holder->loadMoreReviews());
        QVERIFY(rig.holder->loadingMore());
        QCOMPARE(rig.asked->last().before, std::optional<QDateTime>(kStart.addSecs(-60 * 19)));
        // A second tap while the page loads asks for nothing.
        auto again = start(rig.holder->loadMoreReviews());
        QCOMPARE(rig.pages.started(), 2);
        rig.pages.succeed(1, ReviewsPage(reviews(5, 20), summary()));
        QTRY_VERIFY(more->value().has_value());
        QVERIFY(*more->value());
        // The second page is appended, 20 + 5 = 25, and its shorter length marks the end of the
        // list.
        QCOMPARE(rig.holder->count(), 25);
        QVERIFY(!rig.holder->hasMore());
        QVERIFY(!rig.holder->loadingMore());
    }

    void anEmptyNextPageKeepsTheCursorAndAFailedOneSaysSo()
    {
        Rig rig;
        rig.show(reviews(20));
        const auto cursor = rig.holder->data()->cursor();
        auto failed = start(rig.holder->loadMoreReviews());
        // A failure returns false and clears the loading flag but leaves hasMore on, so the same
        // page can be asked for again. The next block does that as fetch 2.
        rig.pages.fail(1, ApiError::networkError(QStringLiteral("down")));
        QTRY_VERIFY(failed->value().has_value());
        QVERIFY(!*failed->value());
        QVERIFY(!rig.holder->loadingMore());
        QVERIFY(rig.holder->hasMore());
        QCOMPARE(rig.holder->count(), 20);

        auto empty = start(rig.holder->loadMoreReviews());
        // An empty page is a success, but it proves that nothing older exists, so hasMore goes
        // off. It has no last review to take a time from, so the old cursor must stay.
        rig.pages.succeed(2, ReviewsPage({}, summary()));
        QTRY_VERIFY(empty->value().has_value());
        QVERIFY(*empty->value());
        QVERIFY(!rig.holder->hasMore());
        QCOMPARE(rig.holder->data()->cursor(), cursor);
    }

    void aQuietRefreshPutsNewcomersFirstAndMarksThem()
    {
        Rig rig;
        rig.show({review(QStringLiteral("a"), 10), review(QStringLiteral("b"), 20)});
        auto refresh = start(rig.holder->refreshReviewsMarkingNew());
        // The answer holds y, x and a. Since a was already listed, only y and x are marked as new,
        // and b, which the answer lacks, is kept at the end rather than dropped. The hidden count
        // is taken from the new summary.
        rig.pages.succeed(1, ReviewsPage({review(QStringLiteral("y"), 1), review(QStringLiteral("x"), 2), review(QStringLiteral("a"), 10)},
                                         summary(4)));
        QTRY_COMPARE(rig.ids(), (QStringList{"y", "x", "a", "b"}));
        QCOMPARE(rig.holder->data()->newIds(), (QSet<QString>{"y", "x"}));
        QCOMPARE(rig.hiddenCount(), 4);

        // A failed one changes nothing; a full reload forgets the marks.
        auto failed = start(rig.holder->refreshReviewsMarkingNew());
        rig.pages.fail(2, ApiError::networkError(QStringLiteral("down")));
        QCOMPARE(rig.ids(), (QStringList{"y", "x", "a", "b"}));
        auto reload = start(rig.holder->reloadReviews());
        // Unlike the quiet refresh, this answer replaces the list, so y comes back without the
        // mark it carried before.
        rig.pages.succeed(3, ReviewsPage({review(QStringLiteral("y"), 1)}, summary()));
        QTRY_VERIFY(rig.holder->data()->newIds().isEmpty());
    }

    void aBurstOfNewReviewsLoadsOnce_data()
    {
        QTest::addColumn<QStringList>("branches"); // of the three events; "-" for none
        QTest::addColumn<int>("loads");
        QTest::newRow("this branch") << QStringList{"br_1", "br_1", "br_1"} << 1;
        // An event without a branch id is treated as concerning the shown branch, so it loads like
        // a matching one. An event for another branch is ignored.
        QTest::newRow("no branch counts") << QStringList{"-", "-", "-"} << 1;
        QTest::newRow("another branch") << QStringList{"br_2", "br_2", "br_2"} << 0;
    }
    void aBurstOfNewReviewsLoadsOnce()
    {
        QFETCH(QStringList, branches);
        QFETCH(int, loads);
        Rig rig;
        rig.show(reviews(2));
        ManualClock clock;
        auto *subscription = rig.holder->findChild<RealtimeSubscription *>();
        QVERIFY(subscription);
        // The subscription is reached as a QObject child of the holder. Its timer must be swapped
        // before the first event, so that the debounce runs on the manual clock and no real time
        // has to pass.
        subscription->setDebounceTimer(clock.timer());
        for (const QString &b : branches) {
            RealtimeEvent e;
            e.type = QStringLiteral("review.created");
            if (b != u"-")
                e.branchId = b;
            emit rig.feed.eventReceived(e);
            clock.advance(100);
        }
        // Nothing before the debounce has passed since the last event.
        clock.advance(ReviewsHolder::kDebounceMs - 101);
        QCOMPARE(rig.pages.started(), 1);
        clock.advance(1);
        QCOMPARE(rig.pages.started(), 1 + loads);
        // The whole burst is spent in one load: no timer is left that could start a second one.
        QCOMPARE(clock.pending(), false);
        rig.pages.releaseAll();
    }

    void reconnectingLooksForNewReviews()
    {
        Rig rig;
        rig.show(reviews(2));
        // The first connect adds no fetch, because the page was loaded just before. Only a connect
        // that follows a drop loads again, as events may have been missed in between.
        rig.feed.publishStatus(RealtimeStatus::connected);
        rig.feed.publishStatus(RealtimeStatus::offline);
        QCOMPARE(rig.pages.started(), 1);
        rig.feed.publishStatus(RealtimeStatus::connected);
        QCOMPARE(rig.pages.started(), 2);
        rig.pages.releaseAll();
    }

    // Two changes in flight; the first one is refused. Only that review goes back, at its place,
    // with its count, and only while the list is still the one it changed.
    void aRefusedChangeUndoesOnlyItself_data()
    {
        QTest::addColumn<QString>("statusFilter");  // "", "visible"
        QTest::addColumn<bool>("reloadBetween");
        QTest::addColumn<QStringList>("idsWhileSent");
        QTest::addColumn<QStringList>("idsAfter");
        QTest::addColumn<qint64>("hiddenAfter");
        QTest::addColumn<bool>("aHiddenAfter");
        QTest::addColumn<QString>("bReplyAfter");

        QTest::newRow("any status: A comes back visible, B keeps its reply")
            << "" << false << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"} << qint64(1) << false << "Thanks";
        QTest::newRow("visible only: A left the list and returns to its place")
            << "visible" << false << QStringList{"b", "c"} << QStringList{"a", "b", "c"} << qint64(1) << false << "Thanks";
        // The reloaded page brings a hidden count of 7. Undoing the hide against this newer list
        // would wrongly lower it to 6, so the refusal must leave it alone.
        QTest::newRow("list reloaded meanwhile: nothing is put back")
            << "" << true << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"} << qint64(7) << false << "";
    }
    void aRefusedChangeUndoesOnlyItself()
    {
        QFETCH(QString, statusFilter);
        QFETCH(bool, reloadBetween);
        QFETCH(QStringList, idsWhileSent);
        QFETCH(QStringList, idsAfter);
        QFETCH(qint64, hiddenAfter);
        QFETCH(bool, aHiddenAfter);
        QFETCH(QString, bReplyAfter);

        ReviewFilter filter = ReviewFilter().withStatus(enumFromName<ReviewStatus>(statusFilter));
        Rig rig(QStringLiteral("br_1"), filter);
        rig.show({review(QStringLiteral("a"), 1), review(QStringLiteral("b"), 2), review(QStringLiteral("c"), 3)}, summary(1));

        // Both changes show before the service answers. Hiding A raises the count from 1 to 2 and,
        // under the visible filter, takes A out of the list; the reply to B is trimmed before it
        // is sent and shown.
        auto hideA = start(rig.holder->changeReviewVisibility(*rig.holder->reviewById(QStringLiteral("a")), true));
        auto replyB = start(rig.holder->saveReviewReply(*rig.holder->reviewById(QStringLiteral("b")), QStringLiteral("  Thanks ")));
        QCOMPARE(rig.ids(), idsWhileSent);
        QCOMPARE(rig.hiddenCount(), 2);
        QCOMPARE(rig.replyCalls->first().second, QStringLiteral("Thanks"));
        QCOMPARE(rig.holder->reviewById(QStringLiteral("b"))->reply(), std::optional<ReviewReply>(ReviewReply(QStringLiteral("Thanks"))));

        // B is confirmed before A is refused. Restoring a copy of the whole list taken before the
        // hide would therefore wipe out B's reply.
        rig.replies.succeed(0, review(QStringLiteral("b"), 2, ReviewStatus::visible, QStringLiteral("Thanks")));
        if (reloadBetween) {
            rig.holder->reload();
            rig.show({review(QStringLiteral("a"), 1), review(QStringLiteral("b"), 2), review(QStringLiteral("c"), 3)}, summary(7));
        }
        rig.hides.fail(0, ApiError::serverError(403, QStringLiteral("forbidden")));
        QTRY_VERIFY(hideA->value().has_value());
        // The outer optional says that the task is done, the inner one holds the error. For B,
        // done with an empty inner value means success.
        QVERIFY(hideA->value()->has_value());
        QVERIFY(replyB->value().has_value() && !replyB->value()->has_value());

        QCOMPARE(rig.ids(), idsAfter);
        QCOMPARE(rig.hiddenCount(), hiddenAfter);
        QCOMPARE(rig.holder->reviewById(QStringLiteral("a"))->isHidden(), aHiddenAfter);
        const auto b = rig.holder->reviewById(QStringLiteral("b"));
        QCOMPARE(b->reply() ? b->reply()->text() : QString(), bReplyAfter);
    }

    void visibilityCountsAndCopies_data()
    {
        QTest::addColumn<bool>("startHidden");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<qint64>("hiddenAfter");
        // The count starts at 1 and moves only when the status really changes: hiding a visible
        // review gives 2, showing a hidden one gives 0, and repeating the present status leaves 1.
        QTest::newRow("hiding a visible one") << false << true << qint64(2);
        QTest::newRow("showing a hidden one") << true << false << qint64(0);
        QTest::newRow("showing a visible one") << false << false << qint64(1);
        QTest::newRow("hiding a hidden one") << true << true << qint64(1);
    }
    void visibilityCountsAndCopies()
    {
        QFETCH(bool, startHidden);
        QFETCH(bool, hide);
        QFETCH(qint64, hiddenAfter);
        Rig rig;
        const Review r = review(QStringLiteral("a"), 1, startHidden ? ReviewStatus::hidden : ReviewStatus::visible, QStringLiteral("Hi"));
        rig.show({r}, summary(1));
        auto change = start(rig.holder->changeReviewVisibility(r, hide));
        QCOMPARE(rig.hiddenCount(), hiddenAfter);
        const Review shown = *rig.holder->reviewById(QStringLiteral("a"));
        QCOMPARE(shown.isHidden(), hide);
        // The hidden time is set and cleared together with the status, while the reply is carried
        // over untouched.
        QCOMPARE(shown.hiddenAt().has_value(), hide);
        QCOMPARE(shown.reply(), r.reply());
        // The service's answer replaces the copy; the adjusted count stays.
        rig.hides.succeed(0, r.withStatus(hide ? ReviewStatus::hidden : ReviewStatus::visible, kStart));
        QTRY_VERIFY(change->value().has_value());
        QCOMPARE(rig.hiddenCount(), hiddenAfter);
        // The count was adjusted locally, so confirming the change needs no second page fetch.
        QCOMPARE(rig.pages.started(), 1);
    }

    void aReplyOfBlanksRemovesIt()
    {
        Rig rig;
        rig.show({review(QStringLiteral("a"), 1, ReviewStatus::hidden, QStringLiteral("Old"))});
        auto save = start(rig.holder->saveReviewReply(*rig.holder->reviewById(QStringLiteral("a")), QStringLiteral("   ")));
        // The three blanks are trimmed to an empty text, which is what the service receives, and
        // the shown reply disappears at once. The hidden status is not affected.
        QCOMPARE(rig.replyCalls->first().second, QString());
        QVERIFY(!rig.holder->reviewById(QStringLiteral("a"))->reply());
        QVERIFY(rig.holder->reviewById(QStringLiteral("a"))->isHidden());
        rig.replies.releaseAll();
    }

    void cardTexts_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<bool>("productKnown");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("detailsStart");

        // With no translator passed, translated texts come out as their keys, such as
        // reviews.cafe. The nickname is trimmed first, so one made of blanks counts as missing and
        // becomes the guest text.
        QTest::newRow("venue, named guest") << "  Ada " << "T1" << "" << false << "reviews.cafe" << "Ada" << " · T1 · ";
        QTest::newRow("empty nickname") << "" << "T1" << "" << false << "reviews.cafe" << "reviews.guest" << " · T1 · ";
        // A missing table keeps its place in the line: both separators remain, with nothing
        // between them.
        QTest::newRow("blank nickname, no table") << "   " << "" << "" << false << "reviews.cafe" << "reviews.guest" << " ·  · ";
        QTest::newRow("known product") << "Ada" << "T1" << "pr_1" << true << "Künefe" << "Ada" << " · T1 · ";
        // A review whose product cannot be found shows a dash as its subject. It still counts as a
        // product review, since venue depends on the product id alone.
        QTest::newRow("unknown product") << "Ada" << "T1" << "pr_9" << false << "—" << "Ada" << " · T1 · ";
    }
    void cardTexts()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, table);
        QFETCH(QString, productId);
        QFETCH(bool, productKnown);
        QFETCH(QString, subject);
        QFETCH(QString, author);
        QFETCH(QString, detailsStart);
        const Review r(QStringLiteral("rv"), productId.isEmpty() ? std::nullopt : std::optional<QString>(productId), 3,
                       QStringLiteral("  ok  "), nickname, kStart, std::nullopt, ReviewStatus::visible, table, std::nullopt, std::nullopt);
        const std::optional<Product> product = productKnown ? std::optional<Product>(Product(productId, QStringLiteral("c"), QStringLiteral("Künefe"), {}, 100, true, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt))
                                                            : std::nullopt;
        const ReviewRow row = reviewRowOf(r, product, false, nullptr);
        QCOMPARE(row.subject, subject);
        QCOMPARE(row.author, author);
        QVERIFY2(row.details.startsWith(detailsStart), qPrintable(row.details));
        // Only the start of the line is compared exactly; the part after the last separator merely
        // has to exist.
        QVERIFY(row.details.size() > detailsStart.size());
        QCOMPARE(row.comment, QStringLiteral("ok"));
        QCOMPARE(row.venue, productId.isEmpty());
    }

    // A table name in Latin letters starts the line after the author; in Arabic the line still
    // reads from the right, so that its first separator stands next to the author.
    void detailsReadWhereTheLanguageReads_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("detailsStart");
        QTest::newRow("tr") << "tr_TR" << QStringLiteral(" · T1 · ");
        // U+200F is the invisible right-to-left mark. Spaces and dots have no strong direction, so
        // without the mark the Latin T1 would be the first strong character and the line would be
        // laid out from the left.
        QTest::newRow("ar") << "ar_SA" << QStringLiteral("\u200F · T1 · ");
    }
    void detailsReadWhereTheLanguageReads()
    {
        QFETCH(QString, locale);
        QFETCH(QString, detailsStart);
        Translator translator;
        translator.start(nullptr, locale);
        const Review r(QStringLiteral("rv"), std::nullopt, 3, QString(), QStringLiteral("Ada"), kStart, std::nullopt,
                       ReviewStatus::visible, QStringLiteral("T1"), std::nullopt, std::nullopt);
        const ReviewRow row = reviewRowOf(r, std::nullopt, false, &translator);
        QVERIFY2(row.details.startsWith(detailsStart), qPrintable(row.details));
    }

    void productsSortByLowerCaseName()
    {
        auto p = [](const char *id, const char *name) {
            return Product(QString::fromLatin1(id), QStringLiteral("c"), QString::fromUtf8(name), {}, 1, true, {}, std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt);
        };
        // The two fixed choices come first, then the products as ayran, Baklava, tea. Comparing
        // the names as written would put Baklava first, because capital letters sort before small
        // ones.
        const QVariantList options = reviewTargetOptions({p("p1", "tea"), p("p2", "Baklava"), p("p3", "ayran")}, nullptr);
        QStringList values;
        for (const QVariant &o : options)
            values << o.toMap().value(QStringLiteral("value")).toString();
        QCOMPARE(values, (QStringList{"all", "cafe", "p:p3", "p:p2", "p:p1"}));
    }
};

// The guiless main creates a QCoreApplication, so the event loop that the QTRY macros turn is
// there without a display.
QTEST_GUILESS_MAIN(TestReviewsController)
#include "tst_reviews_controller.moc"
