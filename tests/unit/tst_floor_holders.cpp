/*
 * Checks when the table and summary holders load again: after feed events, after a lost connection
 * returns and after a change of user or branch; the floor clock is tested at the end. The settle
 * wait runs on a clock moved by hand: an event on the feed arms the holder's timer, moving the
 * clock fires it, and the callback asks the loader for a load, whose start time is noted. Loads
 * are answered by index in the order they started, so a test has to know which one it is
 * answering. The floor clock test is the one that waits in real time.
 */
#include "fakeloader.h"

#include "container/family.h"
#include "providers/floorclock.h"
#include "floorsummaryholder.h"
#include "providers/tablesholder.h"
#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelvo;

namespace {

// A wait on a clock the test moves by hand; shared so the test can still move it after the
// holder took it.
class ClockTimer : public OneShotTimer
{
public:
    // Outlives the timer through the shared pointer, so a test can still read `alive` and move the
    // time after the holder has destroyed its timer. Whether a wait is running is decided by
    // `pending`; the deadline of -1 merely goes with it.
    struct Clock {
        qint64 now = 0;
        qint64 deadline = -1;
        std::function<void()> pending;
        bool alive = true;
    };
    explicit ClockTimer(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {}
    // The clock lives on after the timer, so the callback has to be dropped here; otherwise a
    // later advanceTo would call into a holder that is gone.
    ~ClockTimer() override
    {
        m_clock->alive = false;
        m_clock->pending = nullptr;
    }
    // A second start replaces both deadline and callback, which is what lets a burst settle:
    // starts at 1000 and 1050 with 300 ms leave one wait, ending at 1350.
    void start(int ms, std::function<void()> fire) override
    {
        m_clock->deadline = m_clock->now + ms;
        m_clock->pending = std::move(fire);
    }
    void cancel() override
    {
        m_clock->deadline = -1;
        m_clock->pending = nullptr;
    }
    bool isActive() const override { return bool(m_clock->pending); }

    // Runs whatever falls due up to and including t, then sets the time to t. Callers pass times
    // that do not go backwards, as the last line sets the time without comparing.
    static void advanceTo(Clock &c, qint64 t)
    {
        while (c.pending && c.deadline <= t) {
            // The callback must see the moment it was due, not t: going from 1200 to 10000 with a
            // deadline of 1500 notes the reload at 1500.
            c.now = c.deadline;
            c.deadline = -1;
            // Taken out before the call, so a callback that starts the timer again does not have
            // its new wait wiped. The loop then sees that wait and runs it too if it is due by t.
            auto fire = std::exchange(c.pending, nullptr);
            fire();
        }
        c.now = t;
    }

private:
    std::shared_ptr<Clock> m_clock;
};

// Makes publishStatus callable from the tests, which set the connection state with it. Events need
// no such help, since Qt signals are public.
class FakeFeed : public RealtimeFeed
{
public:
    using RealtimeFeed::publishStatus;
};

RealtimeEvent makeEvent(const QString &type, const QString &branch)
{
    RealtimeEvent e;
    e.type = type;
    // An empty branch leaves branchId unset; that is how a row asks for an event that names no
    // branch.
    if (!branch.isEmpty())
        e.branchId = branch;
    return e;
}

// An active table without a bill, named by its id in capitals: tb_1 becomes TB_1.
TableInfo table(const QString &id, const QString &area = {})
{
    return TableInfo(id, QStringLiteral("br_1"), id.toUpper(), area, true, QString(), std::nullopt, std::nullopt);
}

struct Timed {
    qint64 at;
    QString type;
    QString branch;
};

// A holder of branch "br_1" on a fake feed, loader and clock, with its first load answered.
template <typename Holder, typename T>
struct Rig {
    FakeFeed feed;
    FakeLoader<T> loader;
    std::shared_ptr<ClockTimer::Clock> clock = std::make_shared<ClockTimer::Clock>();
    std::unique_ptr<Holder> holder;
    QList<qint64> starts;

    explicit Rig(T first)
    {
        holder = std::make_unique<Holder>(
            QStringLiteral("br_1"), [this](const QString &) {
                // The lambda captures `this`, so the rig must stay at the address where it was
                // built. Load 0 starts while the holder is being built, which is why it can be
                // answered at the end of this constructor.
                starts.append(clock->now);
                return loader.next();
            }, &feed);
        // Set before any event is sent, so the waits a test causes run on the hand-moved clock.
        holder->setDebounceTimer(std::make_unique<ClockTimer>(clock));
        loader.succeed(0, std::move(first));
    }
    // Loads still waiting end with the rig, after the holder, so no coroutine outlives the test.
    ~Rig()
    {
        // Done by hand and first: the feed and the members the load lambda uses, `starts` among
        // them, still exist here, and the failures below reach no living holder.
        holder.reset();
        // Looks up the newest open load again after each failure; a negative index means none is
        // left.
        for (int i = loader.newestOpen(); i >= 0; i = loader.newestOpen())
            loader.fail(i, ApiError::networkError(QStringLiteral("cancel")));
    }
    void play(const QList<Timed> &events)
    {
        for (const Timed &e : events) {
            // Time moves before the event goes out, so a wait due by then ends first: with events
            // at 1000 and 1400, the reload of 1300 has started when the second arrives. Events
            // must therefore be listed in order of time.
            ClockTimer::advanceTo(*clock, e.at);
            emit feed.eventReceived(makeEvent(e.type, e.branch));
        }
    }
    // The clock times at which a reload started, up to `until`.
    QList<qint64> loadTimes(qint64 until)
    {
        ClockTimer::advanceTo(*clock, until);
        return starts.mid(1);
    }
};

} // namespace

// Lets QList<Timed> be a test data column; the macro has to stand at global scope, outside the
// namespace above.
Q_DECLARE_METATYPE(Timed)

class TestFloorHolders : public QObject
{
    Q_OBJECT

private slots:
    // When the table list reloads after events on the clock (the first load at 0 is not counted).
    void tableReloads_data()
    {
        QTest::addColumn<QList<Timed>>("events");
        QTest::addColumn<QList<qint64>>("loads");

        const QString b1 = QStringLiteral("br_1"), b2 = QStringLiteral("br_2"), none;
        QList<Timed> burst;
        for (int i = 0; i < 5; ++i)
            burst.append({qint64(1000 + i * 50), QStringLiteral("order.created"), b1});
        // The events fall at 1000, 1050, 1100, 1150 and 1200. Each restarts the wait, so it ends
        // at 1200 + 300.
        QTest::newRow("five in 200 ms: one reload 300 ms after the last") << burst << QList<qint64>{1500};
        QList<Timed> fifty;
        for (int i = 0; i < 50; ++i)
            fifty.append({qint64(1000 + i * 10), i % 2 ? QStringLiteral("order.created") : QStringLiteral("session.closed"), b1});
        // Two event types alternate and still share one wait; the last event falls at 1000 + 49 *
        // 10 = 1490.
        QTest::newRow("a burst of fifty: one reload") << fifty << QList<qint64>{1490 + 300};
        QTest::newRow("another branch's event is ignored")
            << QList<Timed>{{1000, "table.updated", b2}} << QList<qint64>{};
        QTest::newRow("an event without a branch passes")
            << QList<Timed>{{1000, "table.updated", none}} << QList<qint64>{1300};
        QTest::newRow("a reopened bill reloads the tables")
            << QList<Timed>{{1000, "session.reopened", b1}} << QList<qint64>{1300};
        QTest::newRow("a prep change is not the floor's")
            << QList<Timed>{{1000, "order_item.prep_changed", b1}} << QList<qint64>{};
        // If br_2's event at 1200 counted, the reload would move to 1500.
        QTest::newRow("other branch inside a burst does not extend it")
            << QList<Timed>{{1000, "session.closed", b1}, {1200, "session.closed", b2}} << QList<qint64>{1300};
        // No reload is answered here, so the one at 1700 starts while the one from 1300 is still
        // open.
        QTest::newRow("two bursts apart: two reloads")
            << QList<Timed>{{1000, "order_item.cancelled", b1}, {1400, "order_item.cancelled", b1}}
            << QList<qint64>{1300, 1700};
    }
    void tableReloads()
    {
        QFETCH(QList<Timed>, events);
        QFETCH(QList<qint64>, loads);
        Rig<TablesHolder, QList<TableInfo>> rig(QList<TableInfo>{table("tb_1")});
        rig.play(events);
        QCOMPARE(rig.loadTimes(10'000), loads);
    }

    // The summary holder settles for 500 ms against the table list's 300, and it ignores
    // table.updated, to which the table list reacts.
    void summaryReloads_data()
    {
        QTest::addColumn<QList<Timed>>("events");
        QTest::addColumn<QList<qint64>>("loads");
        const QString b1 = QStringLiteral("br_1"), b2 = QStringLiteral("br_2");
        // The first event alone would give 1500; the second restarts the wait, so 1300 + 500.
        QTest::newRow("bill events settle for 500 ms")
            << QList<Timed>{{1000, "order.created", b1}, {1300, "session.closed", b1}} << QList<qint64>{1800};
        QTest::newRow("a reopened bill counts") << QList<Timed>{{1000, "session.reopened", b1}} << QList<qint64>{1500};
        QTest::newRow("a table change is not a figure") << QList<Timed>{{1000, "table.updated", b1}} << QList<qint64>{};
        QTest::newRow("another branch") << QList<Timed>{{1000, "order.created", b2}} << QList<qint64>{};
    }
    void summaryReloads()
    {
        QFETCH(QList<Timed>, events);
        QFETCH(QList<qint64>, loads);
        // The braces are needed: written as rig(DailyReport()), this would declare a function.
        Rig<FloorSummaryHolder, DailyReport> rig{DailyReport()};
        rig.play(events);
        QCOMPARE(rig.loadTimes(10'000), loads);
    }

    // Status sequences and how many reloads they cause at once.
    void statusReactions_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("reloads");
        const int off = int(RealtimeStatus::offline), ing = int(RealtimeStatus::connecting), on = int(RealtimeStatus::connected);
        QTest::newRow("the first status is ignored") << QList<int>{on} << 0;
        QTest::newRow("the session's first connection") << QList<int>{ing, on} << 0;
        QTest::newRow("back after a loss") << QList<int>{on, off, ing, on} << 1;
        // What counts is a connected that follows an offline. The first return comes without a
        // connecting in between, the second with one, and both reload.
        QTest::newRow("two losses, two returns") << QList<int>{on, off, on, off, ing, on} << 2;
        QTest::newRow("lost and not back") << QList<int>{on, off, ing} << 0;
    }
    void statusReactions()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, reloads);
        Rig<TablesHolder, QList<TableInfo>> rig(QList<TableInfo>{table("tb_1")});
        for (int s : statuses)
            rig.feed.publishStatus(RealtimeStatus(s));
        // The clock is not moved, so these reloads do not pass through the settle wait. One is
        // taken off for the rig's first load.
        QCOMPARE(rig.loader.started() - 1, reloads);
    }

    // Another branch chosen: the old branch's holder goes with its pending reload.
    void branchSwitchCancelsThePendingReload()
    {
        FakeFeed feed;
        FakeLoader<QList<TableInfo>> loader;
        auto clock = std::make_shared<ClockTimer::Clock>();
        // Declared after feed, loader and clock, to which its holders refer, so it is destroyed
        // before them.
        Family<QString, TablesHolder> family([&](const QString &id) {
            auto *holder = new TablesHolder(id, [&](const QString &) { return loader.next(); }, &feed);
            // Only br_1 gets the hand-moved timer, so `alive` speaks for that holder alone.
            if (id == QLatin1String("br_1"))
                holder->setDebounceTimer(std::make_unique<ClockTimer>(clock));
            return holder;
        });
        auto lease = std::make_unique<Lease<QString, TablesHolder>>(&family, QStringLiteral("br_1"));
        loader.succeed(0, {table("tb_1")});
        emit feed.eventReceived(makeEvent(QStringLiteral("order.created"), QStringLiteral("br_1")));
        QVERIFY(clock->pending);

        *lease = Lease<QString, TablesHolder>(&family, QStringLiteral("br_2"));
        // No event loop runs here, so deferred deletions are carried out by hand; the old holder
        // and its timer are gone only after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!clock->alive);
        QVERIFY(!family.peek(QStringLiteral("br_1")));
        // The event came at 0, so its wait would have ended at 300. Had it survived, going past
        // that would start a third load.
        ClockTimer::advanceTo(*clock, 10'000);
        QCOMPARE(loader.started(), 2); // br_1's first load and br_2's, nothing more
        lease.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Answered once its holder is gone, so the coroutine of the open load ends within the
        // test.
        loader.succeed(1, {});
    }

    // The subscription is the holder's for its lifetime: reloads never add listeners.
    void reloadsDoNotMultiplyTheSubscription()
    {
        Rig<TablesHolder, QList<TableInfo>> rig(QList<TableInfo>{table("tb_1")});
        for (int i = 0; i < 5; ++i) {
            rig.holder->refreshTables();
            rig.loader.succeed(rig.loader.started() - 1, {table("tb_1")});
        }
        // Six by now: the first load and one for each refresh. The event must add exactly one.
        const int before = rig.loader.started();
        rig.play({{1000, QStringLiteral("table.updated"), QStringLiteral("br_1")}});
        QCOMPARE(rig.loadTimes(5000).last(), 1300);
        QCOMPARE(rig.loader.started(), before + 1);
    }

    void quietRefreshKeepsTheListAndFirstFailureShows()
    {
        Rig<TablesHolder, QList<TableInfo>> rig(QList<TableInfo>{table("tb_1"), table("tb_2")});
        QVERIFY(rig.holder->isReady());
        // Loads by index: 0 filled the rig, 1 is this quiet refresh, 2 the load from scratch
        // further down.
        rig.holder->refreshTables();
        QVERIFY(!rig.holder->isLoading()); // no spinner over the tables
        rig.loader.fail(1, ApiError::networkError(QStringLiteral("timeout")));
        QVERIFY(rig.holder->isReady());
        QCOMPARE(rig.holder->count(), 2);
        QVERIFY(!rig.holder->error());

        // From scratch (the retry) a failure is shown.
        rig.holder->loadTables();
        QVERIFY(rig.holder->isLoading());
        rig.loader.fail(2, ApiError::serverError(500, QStringLiteral("internal")));
        QVERIFY(rig.holder->isError());
        QCOMPARE(rig.holder->count(), 0);
    }

    // A result that belonged to the user signed in before is dropped.
    void anotherUserDropsTheLoadInFlight()
    {
        Rig<TablesHolder, QList<TableInfo>> rig(QList<TableInfo>{table("tb_1")});
        rig.holder->setUserId(QStringLiteral("us_1"));
        rig.holder->refreshTables();
        // This starts load 2 while load 1, asked for as us_1, is still open. Giving the first user
        // id above started none, or the indexes below would be off by one.
        rig.holder->setUserId(QStringLiteral("us_2"));
        QVERIFY(rig.holder->isLoading());
        QCOMPARE(rig.holder->count(), 0);
        rig.loader.succeed(1, {table("tb_old")});
        QVERIFY(rig.holder->isLoading());
        rig.loader.succeed(2, {table("tb_new")});
        QCOMPARE(rig.holder->tables().value(0).id(), QStringLiteral("tb_new"));
    }

    void clockTicksOnlyWhileWatched()
    {
        FloorClock clock;
        QDateTime t(QDate(2026, 3, 1), QTime(12, 0));
        clock.setNowFunction([&] { return t; });
        clock.setPeriodMs(20);
        QVERIFY(!clock.isTicking());
        // Attached after the setup calls, so the count begins with watch.
        QSignalSpy ticks(&clock, &FloorClock::nowChanged);
        clock.watch();
        QCOMPARE(ticks.size(), 1); // at once
        QCOMPARE(clock.now(), t);
        const QDateTime first = t;
        t = t.addSecs(29);
        QCOMPARE(clock.now(), first); // the latest reading, not the clock
        // The clock runs on a real timer, hence the short period of 20 ms; the wait also runs the
        // event loop the timer needs.
        QVERIFY(ticks.wait(1000));
        QCOMPARE(clock.now(), t);
        // Watchers are counted: after a second watch, one unwatch must leave the clock ticking and
        // the next one stops it.
        clock.watch();
        clock.unwatch();
        QVERIFY(clock.isTicking());
        clock.unwatch();
        QVERIFY(!clock.isTicking());
    }
};

QTEST_GUILESS_MAIN(TestFloorHolders)
#include "tst_floor_holders.moc"
