/*
 * Checks how a subscription filters feed events, gathers bursts into one trigger, reports status
 * changes and asks for a resync after a gap, and how it behaves when it is changed or deleted
 * midway. The tests emit events and publish statuses on a FakeFeed and observe the signals of
 * RealtimeSubscription. Waiting runs on ClockTimer, which the subscription owns and the test moves
 * by hand through a raw pointer. That pointer is good only while the subscription lives, so the
 * order of deleting and advancing matters in the last two tests.
 */
#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace pelvo;

namespace {

// A wait on a clock the test moves by hand.
class ClockTimer : public OneShotTimer
{
public:
    qint64 now = 0;
    // The time at which pending is due, or -1 when nothing is waiting.
    qint64 deadline = -1;
    int starts = 0;
    // Being set is what makes the timer active, so it must be emptied before the callback runs or
    // when the wait is cancelled.
    std::function<void()> pending;
    // Shared with a running advanceTo, which keeps a copy of its own. The destructor sets the flag
    // to false, and the copy can still be read when this object is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    ~ClockTimer() override { *alive = false; }
    // Starting again replaces the callback and counts the wait from now, so each new event of a
    // burst pushes the reload back.
    void start(int ms, std::function<void()> fire) override
    {
        ++starts;
        deadline = now + ms;
        pending = std::move(fire);
    }
    void cancel() override
    {
        deadline = -1;
        pending = nullptr;
    }
    bool isActive() const override { return bool(pending); }
    // Runs each due callback with now set to its deadline, not to t: a wait of 300 started at 0
    // sees now as 300 even under advanceTo(400). The loop also serves a callback that starts the
    // timer again with a deadline up to t.
    void advanceTo(qint64 t)
    {
        const std::shared_ptr<bool> here = alive;
        while (pending && deadline <= t) {
            now = deadline;
            deadline = -1;
            // Taken out first: the callback may delete the subscription and with it this timer.
            auto fire = std::exchange(pending, nullptr);
            fire();
            // Once the callback has deleted the timer, both the loop condition and the assignment
            // after it would touch freed members.
            if (!*here)
                return;
        }
        now = t;
    }
};

// An empty branch leaves branchId unset, which a branch filter lets through, unlike a branch that
// differs.
RealtimeEvent makeEvent(const QString &type, const QString &branch = {}, const QJsonObject &data = {})
{
    RealtimeEvent e;
    e.type = type;
    if (!branch.isEmpty())
        e.branchId = branch;
    e.data = data;
    return e;
}

std::optional<QString> optionalText(const QString &text)
{
    // Null, not merely empty, means no filter; the default QString called none in filters_data is
    // null.
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// The channel, driven by the test.
class FakeFeed : public RealtimeFeed
{
public:
    using RealtimeFeed::publishStatus;
};

// One event of a burst table, at a time on the clock.
struct Timed {
    // Milliseconds on the test's clock, rising within a row, because advanceTo goes forward only.
    qint64 at;
    QString type;
    QString branch;
};

} // namespace

// Lets QList<Timed> serve as a test column. It stands outside the namespace because it specialises
// a template of Qt's own.
Q_DECLARE_METATYPE(Timed)

class TestRealtimeSubscription : public QObject
{
    Q_OBJECT

private slots:
    void filters_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("eventBranch");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("passes");

        const QStringList tables{"order.created", "order_item.cancelled", "session.closed", "table.updated"};
        const QString none;
        QTest::newRow("listed type, same branch") << tables << "br_1" << none << "table.updated" << "br_1" << QJsonObject() << true;
        // An event without a branch passes the filter; only one that names another branch is
        // turned away.
        QTest::newRow("listed type, no branch") << tables << "br_1" << none << "table.updated" << none << QJsonObject() << true;
        QTest::newRow("listed type, other branch") << tables << "br_1" << none << "table.updated" << "br_2" << QJsonObject() << false;
        QTest::newRow("type not listed") << tables << "br_1" << none << "session.reopened" << "br_1" << QJsonObject() << false;
        QTest::newRow("no branch filter") << QStringList{"catalog.changed"} << none << none << "catalog.changed" << "br_9" << QJsonObject() << true;
        // An empty set of types means no type filter, so an unknown type gets through when the
        // table matches.
        QTest::newRow("table_id matches, any type") << QStringList() << none << "tb_3" << "whatever.happened" << "br_1"
                                                   << QJsonObject{{"table_id", "tb_3"}} << true;
        QTest::newRow("table_id of another table") << QStringList() << none << "tb_3" << "order.created" << "br_1"
                                                   << QJsonObject{{"table_id", "tb_4"}} << false;
        // Only text ids are compared: the number 5 does not match the filter "5", and the same
        // goes for numbers inside table_ids below.
        QTest::newRow("numeric table_id names no table") << QStringList() << none << "5" << "order.created" << none
                                                         << QJsonObject{{"table_id", 5}} << false;
        QTest::newRow("table_ids lists it") << QStringList() << none << "tb_3" << "session.closed" << none
                                            << QJsonObject{{"table_ids", QJsonArray{"tb_1", "tb_3"}}} << true;
        QTest::newRow("table_ids without it") << QStringList() << none << "tb_3" << "table.updated" << none
                                              << QJsonObject{{"table_ids", QJsonArray{"tb_1", "tb_2"}}} << false;
        QTest::newRow("table_ids as numbers") << QStringList() << none << "5" << "table.updated" << none
                                              << QJsonObject{{"table_ids", QJsonArray{4, 5}}} << false;
        QTest::newRow("table_ids not a list") << QStringList() << none << "tb_3" << "table.updated" << none
                                              << QJsonObject{{"table_ids", "tb_3"}} << false;
        QTest::newRow("no table in data") << QStringList() << none << "tb_3" << "table.updated" << none << QJsonObject() << false;
        // The filters are joined by and: the table matches, but the wrong branch is enough to stop
        // the event.
        QTest::newRow("table matches, other branch") << QStringList() << "br_1" << "tb_3" << "order.created" << "br_2"
                                                     << QJsonObject{{"table_id", "tb_3"}} << false;
    }
    void filters()
    {
        QFETCH(QStringList, types);
        QFETCH(QString, branch);
        QFETCH(QString, table);
        QFETCH(QString, type);
        QFETCH(QString, eventBranch);
        QFETCH(QJsonObject, data);
        QFETCH(bool, passes);

        FakeFeed feed;
        RealtimeSubscription::Options options;
        options.types = QSet<QString>(types.begin(), types.end());
        options.branchId = optionalText(branch);
        options.tableId = optionalText(table);
        // Options keeps its default wait, which the check below needs to be none, as no timer is
        // driven here.
        RealtimeSubscription sub(&feed, options);
        QSignalSpy triggered(&sub, &RealtimeSubscription::triggered);
        emit feed.eventReceived(makeEvent(type, eventBranch, data));
        QCOMPARE(triggered.size(), passes ? 1 : 0); // at once: no debounce
    }

    // Events on a clock; each fire is the time it ran and the type of the burst's last event.
    void debounce_data()
    {
        QTest::addColumn<int>("wait");
        QTest::addColumn<QList<Timed>>("events");
        QTest::addColumn<QList<qint64>>("fireTimes");
        QTest::addColumn<QStringList>("lastTypes");

        const QList<Timed> five{{0, "order.created", "br_1"}, {50, "order.created", "br_1"}, {100, "order.created", "br_1"},
                                {150, "order.created", "br_1"}, {200, "order.created", "br_1"}};
        // The deadline moves from 300 to 350, 400, 450 and at last 500, and only the last one is
        // reached.
        QTest::newRow("five within 200 ms: one, 300 ms after the fifth") << 300 << five << QList<qint64>{500} << QStringList{"order.created"};
        // The first wait ends at 300, before the event at 400 starts its own, which ends at 700.
        QTest::newRow("apart by more than the wait: two")
            << 300 << QList<Timed>{{0, "table.updated", "br_1"}, {400, "table.updated", "br_1"}} << QList<qint64>{300, 700}
            << QStringList{"table.updated", "table.updated"};
        QTest::newRow("burst ending in a new order")
            << 250 << QList<Timed>{{0, "order_item.prep_changed", "br_1"}, {100, "order_item.prep_changed", "br_1"}, {200, "order.created", "br_1"}}
            << QList<qint64>{450} << QStringList{"order.created"};
        // The listener gets the last event only, so the order.created at 0 is not reported; 100 +
        // 250 gives 350.
        QTest::newRow("burst ending in a prep change")
            << 250 << QList<Timed>{{0, "order.created", "br_1"}, {100, "order_item.prep_changed", "br_1"}}
            << QList<qint64>{350} << QStringList{"order_item.prep_changed"};
        // An event that does not pass neither prolongs the wait nor becomes the last one.
        QTest::newRow("other branch at the end is ignored")
            << 250 << QList<Timed>{{0, "order_item.prep_changed", "br_1"}, {200, "order.created", "br_2"}}
            << QList<qint64>{250} << QStringList{"order_item.prep_changed"};
        QTest::newRow("no wait: every event at once")
            << 0 << QList<Timed>{{0, "order.created", "br_1"}, {10, "order.created", "br_1"}} << QList<qint64>{0, 10}
            << QStringList{"order.created", "order.created"};
    }
    void debounce()
    {
        QFETCH(int, wait);
        QFETCH(QList<Timed>, events);
        QFETCH(QList<qint64>, fireTimes);
        QFETCH(QStringList, lastTypes);

        FakeFeed feed;
        // The options stand in the order types, branch, table, wait.
        RealtimeSubscription sub(&feed, {{"order.created", "order_item.prep_changed", "table.updated"}, QStringLiteral("br_1"), {}, wait});
        auto owned = std::make_unique<ClockTimer>();
        ClockTimer *clock = owned.get();
        // Ownership moves to sub; clock stays valid until sub is destroyed.
        sub.setDebounceTimer(std::move(owned));
        QList<qint64> fired;
        QStringList types;
        connect(&sub, &RealtimeSubscription::triggered, this, [&](const RealtimeEvent &last) {
            // advanceTo has set now to the deadline by this point, so the exact time of firing is
            // recorded.
            fired.append(clock->now);
            types.append(last.type);
        });
        for (const Timed &e : events) {
            // The clock moves before the event is sent, so a wait that ends by then fires first
            // and is not prolonged by this event.
            clock->advanceTo(e.at);
            emit feed.eventReceived(makeEvent(e.type, e.branch));
        }
        // Lies beyond each deadline in the table, so the last burst runs out and nothing may be
        // left pending.
        clock->advanceTo(100000);
        QCOMPARE(fired, fireTimes);
        QCOMPARE(types, lastTypes);
        QVERIFY(!sub.isPending());
    }

    void status_data()
    {
        using S = RealtimeStatus;
        QTest::addColumn<QList<RealtimeStatus>>("statuses");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("resyncs");
        // The first status a subscription sees is its starting point and not a change.
        QTest::newRow("first status alone") << QList<S>{S::connected} << 0 << 0;
        // Three steps make three changes, but only the return to connected after offline asks for
        // a resync; connecting on the way does not.
        QTest::newRow("loss and return") << QList<S>{S::connected, S::offline, S::connecting, S::connected} << 3 << 1;
        // The gap began before the subscription saw its first status, and the return still needs a
        // resync.
        QTest::newRow("first seen offline, then back") << QList<S>{S::offline, S::connected} << 1 << 1;
        // The first connection follows the holders' own first loads: nothing to catch up.
        QTest::newRow("first seen connecting") << QList<S>{S::connecting, S::connected} << 1 << 0;
        // Unlike the row above, an offline lies between, so the connection counts as a return from
        // a gap.
        QTest::newRow("first attempt failed") << QList<S>{S::connecting, S::offline, S::connecting, S::connected} << 3 << 1;
        QTest::newRow("never back") << QList<S>{S::connected, S::offline, S::connecting, S::offline} << 3 << 0;
        QTest::newRow("same status twice") << QList<S>{S::offline, S::offline} << 0 << 0;
        // Six statuses give five changes, and each of the two returns to connected gives one
        // resync.
        QTest::newRow("two gaps") << QList<S>{S::connected, S::offline, S::connected, S::offline, S::connecting, S::connected} << 5 << 2;
    }
    void status()
    {
        QFETCH(QList<RealtimeStatus>, statuses);
        QFETCH(int, changes);
        QFETCH(int, resyncs);
        FakeFeed feed;
        RealtimeSubscription sub(&feed, {});
        QSignalSpy changed(&sub, &RealtimeSubscription::statusChanged);
        QSignalSpy resync(&sub, &RealtimeSubscription::resync);
        for (RealtimeStatus s : statuses)
            feed.publishStatus(s);
        QCOMPARE(changed.size(), changes);
        QCOMPARE(resync.size(), resyncs);
        if (changes > 0) {
            // The signal carries the old status and then the new one. The check takes the last two
            // entries of the row, so a row with changes must not end in a repeated status.
            QCOMPARE(changed.last().at(0).value<RealtimeStatus>(), statuses.at(statuses.size() - 2));
            QCOMPARE(changed.last().at(1).value<RealtimeStatus>(), statuses.last());
        }
    }

    // A holder lets go of its subscription in these ways; none may reload afterwards or crash.
    void disposal_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("dispose with a reload pending") << "dispose";
        QTest::newRow("branch changed with a reload pending") << "branch";
        QTest::newRow("table changed with a reload pending") << "table";
        QTest::newRow("deleted with a reload pending") << "delete";
    }
    void disposal()
    {
        QFETCH(QString, how);
        FakeFeed feed;
        auto sub = std::make_unique<RealtimeSubscription>(
            &feed, RealtimeSubscription::Options{{}, QStringLiteral("br_1"), QStringLiteral("tb_1"), 300});
        auto owned = std::make_unique<ClockTimer>();
        ClockTimer *clock = owned.get();
        sub->setDebounceTimer(std::move(owned));
        int triggered = 0;
        int statuses = 0;
        connect(sub.get(), &RealtimeSubscription::triggered, this, [&] { ++triggered; });
        connect(sub.get(), &RealtimeSubscription::statusChanged, this, [&] { ++statuses; });
        // This first status is only the starting point, so statuses stays 0 until the offline one
        // further down.
        feed.publishStatus(RealtimeStatus::connected);
        emit feed.eventReceived(makeEvent("order.created", "br_1", {{"table_id", "tb_1"}}));
        // Without a pending reload the cases below would show nothing about dropping one.
        QVERIFY(sub->isPending());

        if (how == u"delete") {
            // The timer goes with the subscription and clock dangles from here on, so this case
            // returns before the clock is used again. The event after it shows that the feed no
            // longer reaches the deleted object.
            sub.reset();
            emit feed.eventReceived(makeEvent("order.created", "br_1", {{"table_id", "tb_1"}}));
            QCOMPARE(triggered, 0);
            return;
        }
        if (how == u"dispose")
            sub->dispose();
        else if (how == u"branch")
            sub->setBranchId(QStringLiteral("br_2"));
        else
            sub->setTableId(QStringLiteral("tb_2"));
        // A reload asked for under the old branch or table is dropped along with the key, not
        // carried over.
        QVERIFY(!clock->isActive());
        // The dropped reload was due at 300, so by 1000 it would have shown.
        clock->advanceTo(1000);
        QCOMPARE(triggered, 0);

        // The old key's events stay out; the new key's pass; a disposed one hears nothing.
        emit feed.eventReceived(makeEvent("order.created", "br_1", {{"table_id", "tb_1"}}));
        if (how == u"branch")
            emit feed.eventReceived(makeEvent("order.created", "br_2", {{"table_id", "tb_1"}}));
        else
            emit feed.eventReceived(makeEvent("order.created", "br_1", {{"table_id", "tb_2"}}));
        feed.publishStatus(RealtimeStatus::offline);
        // An event let through at 1000 is due at 1300, well before this time.
        clock->advanceTo(2000);
        if (how == u"dispose") {
            QCOMPARE(triggered, 0);
            QCOMPARE(statuses, 0);
            // The events sent after dispose must not have started a new wait either.
            QVERIFY(!clock->isActive());
        } else {
            // The one trigger belongs to the new key, and the one change is from connected to
            // offline.
            QCOMPARE(triggered, 1);
            QCOMPARE(statuses, 1);
        }
    }

    // The holder may dispose of itself, and so delete its subscription, from the reload it
    // starts; the other subscriptions on the feed still get the event.
    void deleteInsideOwnCallback_data()
    {
        QTest::addColumn<int>("wait");
        QTest::addColumn<bool>("realTimer");
        QTest::addColumn<bool>("onResync");
        QTest::newRow("at once") << 0 << false << false;
        QTest::newRow("after the debounce") << 300 << false << false;
        // Runs on the subscription's own timer with a wait of 5 ms, so the event loop has to turn
        // before it fires.
        QTest::newRow("after the debounce, real timer") << 5 << true << false;
        QTest::newRow("on resync") << 0 << false << true;
    }
    void deleteInsideOwnCallback()
    {
        QFETCH(int, wait);
        QFETCH(bool, realTimer);
        QFETCH(bool, onResync);
        FakeFeed feed;
        auto *sub = new RealtimeSubscription(&feed, {{"review.created"}, {}, {}, wait});
        // Stays null in the row with the real timer, which the step that moves the clock checks
        // for.
        ClockTimer *clock = nullptr;
        if (!realTimer) {
            auto owned = std::make_unique<ClockTimer>();
            clock = owned.get();
            sub->setDebounceTimer(std::move(owned));
        }
        // Turns null by itself when the subscription is deleted, so it can be tested afterwards
        // where sub could not.
        QPointer<RealtimeSubscription> watch(sub);
        // Runs inside the subscription's own signal, so the object is destroyed while its emitting
        // code is still on the stack.
        auto drop = [&] { delete watch.data(); };
        if (onResync)
            connect(sub, &RealtimeSubscription::resync, this, drop);
        else
            connect(sub, &RealtimeSubscription::triggered, this, drop);
        // Outlives sub in each row and must get its events and resync in spite of the deletion;
        // with no wait, its trigger can be counted at once.
        RealtimeSubscription other(&feed, {{"review.created"}, {}, {}, 0});
        QSignalSpy otherTriggered(&other, &RealtimeSubscription::triggered);
        QSignalSpy otherResync(&other, &RealtimeSubscription::resync);

        if (onResync) {
            // Offline comes first because a subscription that has seen no gap gets no resync on
            // connected.
            feed.publishStatus(RealtimeStatus::offline);
            feed.publishStatus(RealtimeStatus::connected);
            QVERIFY(!watch);
            QCOMPARE(otherResync.size(), 1);
            return;
        }
        emit feed.eventReceived(makeEvent("review.created"));
        // Without a wait sub is already gone here and its timer with it, so watch is tested before
        // clock is touched.
        if (watch && clock)
            clock->advanceTo(1000);
        // Keeps the event loop turning until the condition holds, which the real timer needs; in
        // the other rows it is true at once.
        QTRY_VERIFY(!watch);
        QCOMPARE(otherTriggered.size(), 1);
        // Sent with sub gone for good: the feed must pass over it, and other still counts its
        // second event.
        emit feed.eventReceived(makeEvent("review.created"));
        QCOMPARE(otherTriggered.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRealtimeSubscription)
#include "tst_realtime_subscription.moc"
