/*
 * Runs the application against one local sandbox server and checks what staff see when they read,
 * answer, hide, filter and page through reviews. A test may first plant data, a fault or a config
 * value over HTTP, then starts the app, taps through its window, and compares three views of the
 * result: the items on screen, the request log of the sandbox and the state the server holds. The
 * sandbox and its host live as long as the test class, while the app is started anew in each test,
 * so the reset in init() keeps tests apart. Anything meant to affect the first load must be
 * planted before the launch.
 */
#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "e2ehost.h"
#include "feedback/toastcontroller.h"
#include "i18n/translator.h"
#include "navigation/navigator.h"
#include "realtime/realtimeservice.h"
#include "reviewsholder.h"
#include "reviewsservices.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "theme/theme.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace pelvo;

namespace {
// The device name given at each launch, both in openReviews() and in the two tests that launch the
// app themselves.
const QString kDevice = QStringLiteral("e2e-reviews-device");
} // namespace

// The reviews page through the real screens; guests write through the sandbox's control.
class TestE2EReviews : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // Gives back a running app with the reviews page loaded, or null if a step fails or times out.
    // QVERIFY returns without a value and so cannot be used in a function with a result; the
    // caller has to verify the pointer before using it. The seed review rv_1 stands for a finished
    // load, so a test that makes this load fail or never start must launch the app by itself.
    std::unique_ptr<AppStartup> openReviews()
    {
        auto app = m_host.launchSignedIn(demo::owner(), kDevice);
        if (!app)
            return nullptr;
        // Signing in does not make the route available at once, so this polls until the navigator
        // would accept it; pushing earlier could be refused.
        const bool shell = QTest::qWaitFor([&] { return app->container()->navigator()->canOpen(QStringLiteral("ReviewsRoute")); }, 20000);
        if (!shell || !app->container()->navigator()->push(QStringLiteral("ReviewsRoute")))
            return nullptr;
        const bool shown = QTest::qWaitFor([&] { return card(*app, QStringLiteral("rv_1")) != nullptr; }, 15000);
        return shown ? std::move(app) : nullptr;
    }
    static QQuickItem *screen(AppStartup &app) { return e2e::shown(app.window()->contentItem(), QStringLiteral("reviewsScreen")); }
    // Searches from the root of the window and not from the reviews page, so it also reaches the
    // reply sheet, the confirmation and the filter options.
    static QQuickItem *find(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    // Null as long as the page or the card is missing, which lets tests poll it while the page is
    // still loading. The pointer is looked up anew at nearly every use, because a list may replace
    // its items when it changes.
    static QQuickItem *card(AppStartup &app, const QString &id)
    {
        QQuickItem *s = screen(app);
        const QList<QQuickItem *> cards = s ? e2e::allNamed(s, QStringLiteral("reviewCard_") + id) : QList<QQuickItem *>{};
        return cards.isEmpty() ? nullptr : cards.first();
    }
    // Names such as reviewReply repeat from card to card, so the search has to start at one card.
    // Null means that the card is absent or that it shows no such part; a test for absence should
    // therefore know that the card itself is there.
    static QQuickItem *inCard(AppStartup &app, const QString &id, const QString &name)
    {
        QQuickItem *c = card(app, id);
        return c ? e2e::shown(c, name) : nullptr;
    }
    // Reads the sandbox's request log for a path, in the order the log lists it, so last() is
    // taken as the latest request. An empty method keeps every entry; otherwise the method must
    // match exactly, including case.
    QJsonArray requests(const QString &path, const QString &method = {})
    {
        QJsonArray out;
        for (const auto &v : m_host.http().send("GET", "/_sandbox/requests?path=" + path).json.value("items").toArray())
            if (method.isEmpty() || v.toObject().value("method").toString() == method)
                out.append(v);
        return out;
    }
    // Looks straight into the server's state without a request, so it shows what was really saved
    // and adds nothing to the log that requests() reads. It does not wait: callers first wait for
    // a sign on screen that the change went through.
    QJsonObject stored(const QString &id) { return m_host.server().state().collection(QStringLiteral("reviews")).value(id); }
    // Scrolls the page so that `item` is in the window.
    static void bringIntoView(QQuickItem *item) { QVERIFY(e2e::bringIntoView(item)); }
    // Keys go to the window and reach whichever item has the focus, so the field must have active
    // focus first. Characters pass through Latin-1, which means that letters outside it, such as
    // ş, cannot be typed this way.
    static bool typeText(AppStartup &app, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(app.window(), c.toLatin1());
        return true;
    }
    // One picture of the window as it is.
    static void grab(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }
    static void shots(AppStartup &app, const QString &name)
    {
        e2e::Shots set(app, name);
        QVERIFY2(set.takeSet(), qPrintable(set.error()));
    }

private slots:
    void initTestCase() { QVERIFY(m_host.startSandbox()); }
    // Runs before each test, while initTestCase() runs once. The toast controller is a single
    // instance that outlives the app of a test, so a message left over from the previous test
    // could satisfy a check in the next one.
    void init()
    {
        QVERIFY(m_host.resetSandbox());
        m_host.freshSettings();
        ToastController::instance()->dismiss();
    }

    void aGuestReviewArrivesMarkedNewAndIsAnsweredAndHidden()
    {
        auto app = openReviews();
        QVERIFY(app);
        // The new review has to reach the open page without a reload, so the live connection must
        // stand before the guest writes.
        QTRY_VERIFY_WITH_TIMEOUT(app->container()->realtimeService()->status() == RealtimeStatus::connected, 10000);
        // The seed's venue review, the summary of the branch's five visible ones and the hidden one.
        QVERIFY(!card(*app, QStringLiteral("rv_3"))); // another branch
        QCOMPARE(find(*app, QStringLiteral("reviewCount"))->property("text").toString(), QStringLiteral("Reviews: 4"));
        QVERIFY(find(*app, QStringLiteral("reviewHiddenCount")));
        QCOMPARE(inCard(*app, QStringLiteral("rv_4"), QStringLiteral("reviewReplyHeader"))->property("text").toString(),
                 QStringLiteral("Reply from Deniz Aydın"));
        // A review that already has a reply offers no reply button;
        // aReplyIsRemovedAfterTheQuestion() checks that the button returns once the reply is gone.
        QVERIFY(!inCard(*app, QStringLiteral("rv_4"), QStringLiteral("reviewReply")));
        QVERIFY(inCard(*app, QStringLiteral("rv_6"), QStringLiteral("reviewHiddenBadge")));

        // A guest writes; markup in a guest's text is shown as written.
        const QString comment = QStringLiteral("<b>Lovely</b> tea & simit");
        // The nickname is three spaces, which must count as no name: the card is expected to show
        // "Guest" as the author.
        const HttpAnswer posted = m_host.http().sendJson("POST", "/_sandbox/reviews",
            {{"branch_id", "br_1"}, {"rating", 4}, {"comment", comment}, {"nickname", "   "}, {"table_name", "S4"}});
        QCOMPARE(posted.status, 201);
        const QString id = posted.json.value("id").toString();
        QElapsedTimer waited;
        waited.start();
        // Waits up to 3 seconds although the limit is 2, so that an arrival after, say, 2.4
        // seconds fails with its measured time instead of a bare timeout.
        QTRY_VERIFY_WITH_TIMEOUT(card(*app, id), 3000);
        QVERIFY2(waited.elapsed() < 2000, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(card(*app, id)->property("isNew").toBool());
        QVERIFY(inCard(*app, id, QStringLiteral("reviewNewBadge")));
        // The mark belongs to reviews that arrive while the page is open; rv_1 came with the first
        // load and must not carry it.
        QVERIFY(!card(*app, QStringLiteral("rv_1"))->property("isNew").toBool());
        QCOMPARE(inCard(*app, id, QStringLiteral("reviewAuthor"))->property("text").toString(), QStringLiteral("Guest"));
        QCOMPARE(inCard(*app, id, QStringLiteral("reviewComment"))->property("text").toString(), comment);
        QCOMPARE(inCard(*app, id, QStringLiteral("reviewComment"))->property("textFormat").toInt(), int(Qt::PlainText));
        QTRY_COMPARE(find(*app, QStringLiteral("reviewCount"))->property("text").toString(), QStringLiteral("Reviews: 5"));
        QCOMPARE(find(*app, QStringLiteral("reviewAverageText"))->property("text").toString(), QStringLiteral("4.2"));
        shots(*app, QStringLiteral("reviews"));

        // Reply.
        QVERIFY(e2e::click(inCard(*app, id, QStringLiteral("reviewReply"))));
        QTRY_VERIFY(find(*app, QStringLiteral("reviewReplyField")));
        QQuickItem *field = find(*app, QStringLiteral("reviewReplyField"));
        // Waits for the focus because typeText() sends its keys to the window; keys sent too early
        // would miss the field.
        QTRY_VERIFY(field->property("input").value<QQuickItem *>()->hasActiveFocus());
        QVERIFY(!find(*app, QStringLiteral("reviewReplySave"))->isEnabled());
        // The spaces around the text check trimming: 14 characters are typed, and both the card
        // and the request body must hold the 10 of "Thank you!".
        QVERIFY(typeText(*app, QStringLiteral("  Thank you!  ")));
        grab(*app, QStringLiteral("reviews-reply-sheet"));
        QVERIFY(e2e::click(find(*app, QStringLiteral("reviewReplySave"))));
        QTRY_COMPARE(inCard(*app, id, QStringLiteral("reviewReplyText"))->property("text").toString(), QStringLiteral("Thank you!"));
        // The text on the card, the logged request and the toast are waited for one by one, so the
        // test does not depend on which comes first. Exactly one request also rules out a double
        // save.
        QTRY_COMPARE(requests(QStringLiteral("/v1/reviews/") + id + QStringLiteral("/reply")).size(), 1);
        QCOMPARE(requests(QStringLiteral("/v1/reviews/") + id + QStringLiteral("/reply")).first().toObject().value("body").toObject(),
                 (QJsonObject{{"text", "Thank you!"}}));
        QTRY_COMPARE(ToastController::instance()->message(), QStringLiteral("Reply saved"));
        QTRY_COMPARE(inCard(*app, id, QStringLiteral("reviewReplyHeader"))->property("text").toString(),
                     QStringLiteral("Reply from Deniz Aydın"));
        QCOMPARE(stored(id).value("reply").toObject().value("text").toString(), QStringLiteral("Thank you!"));
        grab(*app, QStringLiteral("reviews-replied"));

        // Hide, after the confirmation; the review stays listed with its new status.
        QVERIFY(e2e::click(inCard(*app, id, QStringLiteral("reviewToggleHidden"))));
        QTRY_VERIFY(find(*app, QStringLiteral("confirmButton")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("confirmButton"))));
        QTRY_VERIFY(card(*app, id)->property("hidden").toBool());
        QTRY_COMPARE(ToastController::instance()->message(), QStringLiteral("Review hidden"));
        QCOMPARE(stored(id).value("status").toString(), QStringLiteral("hidden"));
        // Still marked new: only a full reload forgets that.
        QVERIFY(card(*app, id)->property("isNew").toBool());
    }

    void aRefusedHideIsPutBackAndShowingAsksNothing()
    {
        auto app = openReviews();
        QVERIFY(app);
        // Planted after the page has loaded and limited to PATCH on this one review, so the hide
        // is refused while other requests work as usual.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                     {{"method", "PATCH"}, {"path", "/v1/reviews/rv_1"}, {"action", "error"}, {"status", 403}, {"code", "forbidden"}}).status, 201);
        QVERIFY(e2e::click(inCard(*app, QStringLiteral("rv_1"), QStringLiteral("reviewToggleHidden"))));
        QTRY_VERIFY(find(*app, QStringLiteral("confirmButton")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("confirmButton"))));
        // The error toast has to come first. The card is not hidden before the tap either, so the
        // next check alone could pass before the refusal had even arrived.
        QTRY_VERIFY(ToastController::instance()->shown() && ToastController::instance()->isError());
        QTRY_VERIFY(!card(*app, QStringLiteral("rv_1"))->property("hidden").toBool());
        // A missing status reads as an empty string, which equals QString(); the seed review must
        // not have gained a status from the refused hide.
        QCOMPARE(stored(QStringLiteral("rv_1")).value("status").toString(), QString());

        // A hidden review comes back without a question.
        // The last card ends up low in the window, where the toast would take the click.
        ToastController::instance()->dismiss();
        QTRY_VERIFY(!ToastController::instance()->shown());
        bringIntoView(card(*app, QStringLiteral("rv_6")));
        QVERIFY(e2e::click(inCard(*app, QStringLiteral("rv_6"), QStringLiteral("reviewToggleHidden"))));
        QTRY_COMPARE(ToastController::instance()->message(), QStringLiteral("Review shown again"));
        // Checked after the success toast, when the change has already gone through, so a
        // confirmation cannot still be on its way.
        QVERIFY(!find(*app, QStringLiteral("confirmButton")));
        QCOMPARE(stored(QStringLiteral("rv_6")).value("status").toString(), QStringLiteral("visible"));
    }

    void olderReviewsLoadOnRequest()
    {
        // 5 of the seed and 16 more: one full page and one more review.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/reviews", {{"branch_id", "br_1"}, {"rating", 3}}).status, 201);
        auto app = openReviews();
        QVERIFY(app);
        QQuickItem *more = find(*app, QStringLiteral("reviewsLoadMore"));
        QVERIFY(more);
        QCOMPARE(e2e::allNamed(screen(*app), QStringLiteral("reviewCard_")).size(), 20);
        // The delay is added after the first page is in, so it holds up the request for older
        // reviews. Those 600 ms give the test time to see the disabled button, which could
        // otherwise change back between two polls.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                     {{"method", "GET"}, {"path", "/v1/branches/br_1/reviews"}, {"action", "delay"}, {"delay_ms", 600}}).status, 201);
        bringIntoView(more);
        QVERIFY(e2e::click(more));
        // Shown but not tappable while the page loads.
        QTRY_VERIFY(!more->isEnabled());
        QVERIFY(more->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(e2e::allNamed(screen(*app), QStringLiteral("reviewCard_")).size(), 21, 5000);
        // With 21 of 21 reviews listed nothing older is left, so the button must go.
        QTRY_VERIFY(!find(*app, QStringLiteral("reviewsLoadMore")));
        QVERIFY(card(*app, QStringLiteral("rv_6")));
        // The last request is the one for the second page. It must carry "before", the parameter
        // that asks for reviews older than those listed.
        const QJsonObject asked = requests(QStringLiteral("/v1/branches/br_1/reviews")).last().toObject().value("query").toObject();
        QVERIFY(asked.contains("before"));
    }

    void aReplyIsRemovedAfterTheQuestion()
    {
        auto app = openReviews();
        QVERIFY(app);
        bringIntoView(card(*app, QStringLiteral("rv_4")));
        QVERIFY(e2e::click(inCard(*app, QStringLiteral("rv_4"), QStringLiteral("reviewRemoveReply"))));
        QTRY_VERIFY(find(*app, QStringLiteral("confirmButton")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("confirmButton"))));
        QTRY_VERIFY(!card(*app, QStringLiteral("rv_4"))->property("hasReply").toBool());
        QVERIFY(inCard(*app, QStringLiteral("rv_4"), QStringLiteral("reviewReply")));
        QTRY_COMPARE(ToastController::instance()->message(), QStringLiteral("Reply removed"));
        // Removing a reply uses the same path as saving one, with an empty text. The server then
        // drops the whole reply entry instead of keeping an empty one, as the next check shows.
        QCOMPARE(requests(QStringLiteral("/v1/reviews/rv_4/reply")).first().toObject().value("body").toObject(), (QJsonObject{{"text", ""}}));
        QVERIFY(!stored(QStringLiteral("rv_4")).contains("reply"));
    }

    void starsAndProductFiltersAndTheClearButton()
    {
        auto app = openReviews();
        QVERIFY(app);
        QVERIFY(!find(*app, QStringLiteral("reviewsClearFilters")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("reviewsFilterRating"))));
        // 0 (every rating) is marked, then 5, 4, 3, 2, 1: 2 stars is the fifth option.
        QTRY_VERIFY(find(*app, QStringLiteral("option_4")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("option_4"))));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("reviewsEmpty")), 10000);
        QCOMPARE(find(*app, QStringLiteral("reviewsEmpty"))->property("title").toString(), QStringLiteral("No reviews match these filters"));
        // Compares the whole query, so an extra parameter fails the test as well. Values are
        // strings because they are read back from the URL; the limit of 20 is the page size that
        // olderReviewsLoadOnRequest() counts on.
        QCOMPARE(requests(QStringLiteral("/v1/branches/br_1/reviews")).last().toObject().value("query").toObject(),
                 (QJsonObject{{"limit", "20"}, {"rating", "2"}}));
        QVERIFY(e2e::click(find(*app, QStringLiteral("reviewsClearFilters"))));
        QTRY_VERIFY_WITH_TIMEOUT(card(*app, QStringLiteral("rv_1")), 10000);
        QTRY_VERIFY(!find(*app, QStringLiteral("reviewsClearFilters")));

        // One product, picked by name from the branch's menu.
        QVERIFY(e2e::click(find(*app, QStringLiteral("reviewsFilterTarget"))));
        // Waits for a third option as a sign that the list is filled before it is searched. The
        // product is then found by its label, so its position in the menu does not matter.
        QTRY_VERIFY(find(*app, QStringLiteral("option_2")));
        QQuickItem *kunefe = nullptr;
        for (QQuickItem *o : e2e::allNamed(app->window()->contentItem(), QStringLiteral("option_")))
            if (o->property("label").toString() == QStringLiteral("Künefe"))
                kunefe = o;
        QVERIFY(kunefe);
        bringIntoView(kunefe);
        QVERIFY(e2e::click(kunefe));
        // rv_1 was in the unfiltered list a moment ago, so its absence together with the presence
        // of rv_2 shows that the filtered result has replaced the old one.
        QTRY_VERIFY_WITH_TIMEOUT(card(*app, QStringLiteral("rv_2")) && !card(*app, QStringLiteral("rv_1")), 10000);
        QCOMPARE(find(*app, QStringLiteral("reviewsFilterTarget"))->property("valueText").toString(), QStringLiteral("Künefe"));
        QCOMPARE(inCard(*app, QStringLiteral("rv_2"), QStringLiteral("reviewSubject"))->property("text").toString(), QStringLiteral("Künefe"));
        // The name picked on screen must be sent as the product's id. No rating may appear here,
        // which also proves that the clear button really dropped the stars filter.
        QCOMPARE(requests(QStringLiteral("/v1/branches/br_1/reviews")).last().toObject().value("query").toObject(),
                 (QJsonObject{{"limit", "20"}, {"product_id", "pr_11"}}));
    }

    void aFailedFirstLoadOffersARetry()
    {
        // Planted before the launch so that the very first request for reviews meets it.
        // openReviews() is of no use here: it waits for rv_1 and would return null.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                     {{"method", "GET"}, {"path", "/v1/branches/br_1/reviews"}, {"action", "error"}, {"status", 500},
                      {"code", "internal_error"}, {"count", 3}}).status, 201);
        auto app = m_host.launchSignedIn(demo::owner(), kDevice);
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(app->container()->navigator()->canOpen(QStringLiteral("ReviewsRoute")), 20000);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("ReviewsRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("reviewsError")), 10000);
        QVERIFY(!find(*app, QStringLiteral("reviewSummary")));
        // Lifts the fault before the tap, so the retry succeeds however many of the planted
        // failures are left.
        QVERIFY(m_host.http().send("DELETE", "/_sandbox/faults").status < 300);
        QVERIFY(e2e::click(e2e::shown(find(*app, QStringLiteral("reviewsError")), QStringLiteral("stateAction"))));
        QTRY_VERIFY_WITH_TIMEOUT(card(*app, QStringLiteral("rv_1")), 10000);
        QVERIFY(!find(*app, QStringLiteral("reviewsError")));
    }

    void switchedOffRemotelyThePageAsksForNoReviews()
    {
        // Set before the launch so that the app can fetch the flag while it starts. The route can
        // still be opened with the flag off; the page itself shows that the feature is disabled.
        QCOMPARE(m_host.http().sendJson("PUT", "/_sandbox/config", {{"flags", QJsonObject{{"reviews", false}}}}).status, 200);
        auto app = m_host.launchSignedIn(demo::owner(), kDevice);
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(app->container()->navigator()->canOpen(QStringLiteral("ReviewsRoute")), 20000);
        // The page must not be opened before the flag has arrived, or it could start with reviews
        // still on and send the request that this test forbids.
        QTRY_VERIFY_WITH_TIMEOUT(!app->container()->remoteConfig()->config().featureEnabled(Feature::reviews), 10000);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("ReviewsRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("reviewsDisabled")), 10000);
        QVERIFY(!find(*app, QStringLiteral("reviewsFilterBar")));
        // A count of zero proves nothing while a request may still be under way, so the log is
        // read after the network has gone quiet.
        QTRY_VERIFY(e2e::networkIdle(*app));
        QCOMPARE(requests(QStringLiteral("/v1/branches/br_1/reviews")).size(), 0);
    }
};

// Generates main(), which runs the private slots as tests. The moc include after it is needed
// because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestE2EReviews)
#include "tst_e2e_reviews.moc"
