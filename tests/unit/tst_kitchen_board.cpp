/*
 * Checks the kitchen display from the JSON records through the pure board functions up to
 * KitchenTicketsHolder, which loads, changes and refreshes the board. The holder tests run on a
 * Board, whose fake loaders leave every fetch and send open until the test answers it by its
 * index, with fetch 0 as the first load. Time is moved by hand through the state shared with
 * ClockTimer, and realtime events come from FakeFeed. Boards are compared as short strings made by
 * shape(), so one line shows the tickets, their items and their statuses.
 */
#include "fakeloader.h"

#include "kitchenboard.h"

#include "kitchenstationholder.h"
#include "kitchentickets.h"
#include "kitchenticketsholder.h"
#include "providers/muteflagholder.h"
#include "realtime/realtimefeed.h"
#include "realtime/realtimesubscription.h"
#include "records/kitchen.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace pelvo;

namespace {

// A wait on a clock the test moves by hand.
class ClockTimer : public OneShotTimer
{
public:
    // Kept apart from the timer, because the holder takes the timer and the test still has to move
    // the clock and look at the wait.
    struct Shared {
        qint64 now = 0;
        qint64 deadline = -1;
        std::function<void()> pending;
    };
    std::shared_ptr<Shared> s = std::make_shared<Shared>();

    // A second start replaces the wait: started at 0 and again at 100 with 250 ms, it is due at
    // 350 and fires once.
    void start(int ms, std::function<void()> fire) override
    {
        s->deadline = s->now + ms;
        s->pending = std::move(fire);
    }
    void cancel() override
    {
        s->deadline = -1;
        s->pending = nullptr;
    }
    bool isActive() const override { return bool(s->pending); }
};
// Moves the clock to t and fires what falls due on the way. During a callback the clock stands at
// the deadline, not at t, so a wait of 250 ms started again at 250 is due at 500 and still fires
// within a move to 600.
void advanceTo(const std::shared_ptr<ClockTimer::Shared> &s, qint64 t)
{
    while (s->pending && s->deadline <= t) {
        s->now = s->deadline;
        s->deadline = -1;
        // Emptied before the call, as the callback may start the timer again; clearing it
        // afterwards would drop that new wait.
        auto fire = std::exchange(s->pending, nullptr);
        fire();
    }
    s->now = t;
}

class FakeFeed : public RealtimeFeed
{
public:
    using RealtimeFeed::publishStatus;
    void event(const QString &type, const QString &branch)
    {
        RealtimeEvent e;
        e.type = type;
        // An empty branch leaves branchId unset, which is not the same as an event for some other
        // branch.
        if (!branch.isEmpty())
            e.branchId = branch;
        emit eventReceived(e);
    }
};

KitchenTicketItem item(const QString &id, PrepStatus status, bool cancelled = false, Station station = Station::kitchen)
{
    return KitchenTicketItem(id, QStringLiteral("P ") + id, 1, {}, station, status, cancelled, std::nullopt);
}
KitchenTicket ticket(const QString &order, QList<KitchenTicketItem> items)
{
    // The opening time is fixed, so tests reckon ages from createdAt() and never from the real
    // clock.
    return KitchenTicket(order, QStringLiteral("T ") + order, QStringLiteral("W"), {},
                         QDateTime(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC), std::move(items));
}
// The board as "order:item=status,item=status;order:..." with "x" after a cancelled item.
QString shape(const QList<KitchenTicket> &board)
{
    // A board without tickets gives an empty string, which is what the tests compare with when
    // everything is cleared or still loading.
    QStringList tickets;
    for (const KitchenTicket &t : board) {
        QStringList items;
        for (const KitchenTicketItem &i : t.items())
            items << i.id() + QLatin1Char('=') + enumName(i.prepStatus()) + (i.cancelled() ? QStringLiteral("x") : QString());
        tickets << t.orderId() + QLatin1Char(':') + items.join(QLatin1Char(','));
    }
    return tickets.join(QLatin1Char(';'));
}

// The board of branch b1 with its two fakes, a feed, the station and the mute switch.
struct Board {
    FakeLoader<QList<KitchenTicket>> fetches;
    FakeLoader<bool> sends;
    // One entry per fetch, in order, so stations[1] is the station that fetch 1 asked for.
    QList<std::optional<Station>> stations;
    // Filled as soon as a send starts, before its answer, so its size tells how many sends went
    // out.
    QList<std::pair<QStringList, PrepStatus>> sent;
    FakeFeed feed;
    KitchenStationHolder station{nullptr};
    MuteFlagHolder mute{nullptr, QStringLiteral("kitchen.muted")};
    int chimes = 0;
    std::shared_ptr<ClockTimer::Shared> clock;
    std::unique_ptr<KitchenTicketsHolder> holder;

    explicit Board(std::optional<QString> branch = QStringLiteral("b1"))
    {
        // The callbacks below capture this and the holder keeps them, so a Board has to stay where
        // it was built.
        KitchenTicketsHolder::Deps deps;
        deps.fetch = [this](QString, std::optional<Station> s) {
            stations.append(s);
            return fetches.next();
        };
        deps.send = [this](QStringList ids, PrepStatus status) -> QCoro::Task<ApiResult<void>> {
            sent.append({ids, status});
            // The copy lives in the coroutine's frame. After the wait only locals are used, since
            // the Board, and the closure that holds this, may be gone when the answer comes.
            auto sends = this->sends;
            auto task = sends.next();
            const ApiResult<bool> r = co_await std::move(task);
            // The fake carries a bool only to have a value; success or the error is all that is
            // passed on.
            co_return r.isErr() ? ApiResult<void>::err(r.error()) : ApiResult<void>::ok();
        };
        deps.station = &station;
        deps.mute = &mute;
        deps.feed = &feed;
        deps.chime = [this] { ++chimes; };
        holder = std::make_unique<KitchenTicketsHolder>(branch, std::move(deps));
        auto timer = std::make_unique<ClockTimer>();
        // Taken before the timer moves into the holder; afterwards this is the test's only way to
        // the clock.
        clock = timer->s;
        holder->setDebounceTimer(std::move(timer));
    }
    ~Board()
    {
        // The holder goes first, while the station, mute switch and feed it points to still exist,
        // and so that the answers released below find no board to change.
        holder.reset();
        // A send in flight holds a copy of its loader, so its gate would never open by itself.
        fetches.releaseAll();
        sends.releaseAll();
        settleLoads();
    }
    QString now() const { return shape(holder->tickets()); }
};

// One item in each status that stays on the board. Ticket o2 has a single item, so serving c
// removes the whole ticket, while serving a leaves o1 with b.
const QList<KitchenTicket> kStart{ticket("o1", {item("a", PrepStatus::queued), item("b", PrepStatus::preparing)}),
                                  ticket("o2", {item("c", PrepStatus::ready)})};

} // namespace

class TestKitchenBoard : public QObject
{
    Q_OBJECT

private slots:
    void readsTicketItems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // station/prep/cancelled, or "fail"
        // The fractional quantity has to be accepted; what it is read as is not compared here.
        QTest::newRow("all given") << QByteArray(R"({"id":"i","product_name":"Çay","quantity":2.9,"station":"bar","prep_status":"ready","status":"active"})")
                                   << "bar/ready/0";
        QTest::newRow("prep and station absent") << QByteArray(R"({"id":"i","product_name":"x","quantity":1})") << "kitchen/queued/0";
        // Names this program does not know fall back to the same defaults as absent ones, so a new
        // station or status does not cost the kitchen the item.
        QTest::newRow("unknown names") << QByteArray(R"({"id":"i","product_name":"x","quantity":1,"station":"grill","prep_status":"cooking"})")
                                       << "kitchen/queued/0";
        QTest::newRow("cancelled whatever its prep") << QByteArray(R"({"id":"i","product_name":"x","quantity":1,"prep_status":"served","status":"cancelled","cancel_reason":"guest left"})")
                                                     << "kitchen/served/1";
        // The defaults above are for station and prep status only; an item without a quantity is
        // refused.
        QTest::newRow("quantity missing") << QByteArray(R"({"id":"i","product_name":"x"})") << "fail";
        // The note may be absent, as in the rows above, but one that is there must be text.
        QTest::newRow("note of the wrong type") << QByteArray(R"({"id":"i","product_name":"x","quantity":1,"note":3})") << "fail";
    }
    void readsTicketItems()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const auto read = KitchenTicketItem::fromJson(QJsonDocument::fromJson(json).object());
        if (expected == QLatin1String("fail")) {
            QVERIFY(!read.ok());
            return;
        }
        QVERIFY2(read.ok(), qPrintable(read.error()));
        const KitchenTicketItem &i = read.value();
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(enumName(i.station()), enumName(i.prepStatus())).arg(int(i.cancelled())), expected);
    }

    void aBadItemFailsTheTicket()
    {
        const auto good = KitchenTicket::fromJson(QJsonDocument::fromJson(
            R"({"order_id":"o","created_at":"2026-05-04T12:00:00Z","items":[{"id":"i","product_name":"x","quantity":1}]})").object());
        QVERIFY(good.ok());
        // A missing table name reads as an empty string and does not fail the ticket.
        QCOMPARE(good.value().tableName(), QString());
        // The item lacks its product name. The whole ticket fails with it, where skipping the item
        // would show the kitchen an order with a dish missing.
        const auto bad = KitchenTicket::fromJson(QJsonDocument::fromJson(
            R"({"order_id":"o","created_at":"2026-05-04T12:00:00Z","items":[{"id":"i","quantity":1}]})").object());
        QVERIFY(!bad.ok());
        QVERIFY(!KitchenTicket::fromJson(QJsonDocument::fromJson(R"({"order_id":"o"})").object()).ok());
    }

    void appliesStatusToTheBoard_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<PrepStatus>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("served clears a ticket") << QStringList{"c"} << PrepStatus::served << "o1:a=queued,b=preparing";
        QTest::newRow("ready keeps it") << QStringList{"a", "b"} << PrepStatus::ready << "o1:a=ready,b=ready;o2:c=ready";
        QTest::newRow("served of one item keeps the rest") << QStringList{"a"} << PrepStatus::served << "o1:b=preparing;o2:c=ready";
        // Ids are matched against the board as it stands, so a change for an item that has already
        // left it has no effect.
        QTest::newRow("an unknown id changes nothing") << QStringList{"zz"} << PrepStatus::ready << "o1:a=queued,b=preparing;o2:c=ready";
    }
    void appliesStatusToTheBoard()
    {
        QFETCH(QStringList, ids);
        QFETCH(PrepStatus, status);
        QFETCH(QString, expected);
        QCOMPARE(shape(withPrepStatus(kStart, QSet<QString>(ids.cbegin(), ids.cend()), status)), expected);
    }

    void cardFigures_data()
    {
        QTest::addColumn<int>("secondsOpen");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("urgency");
        QTest::addColumn<QString>("outline");
        // Minutes are whole and rounded down: 599 s gives 9 and stays green, 600 s gives 10 and
        // turns amber.
        QTest::newRow("9 min 59 s is green") << 9 * 60 + 59 << 9 << "#2FB67C" << "";
        QTest::newRow("10 min is amber") << 10 * 60 << 10 << "#F2A93B" << "";
        QTest::newRow("20 min is red and outlined") << 20 * 60 << 20 << "#E5484D" << "late";
        // A creation time ahead of the local clock, as with clocks that differ, is held at 0 and
        // does not show negative minutes.
        QTest::newRow("in the future shows 0") << -300 << 0 << "#2FB67C" << "";
        // Two days are 2880 minutes; the figure stops at 999, the colour and outline stay those of
        // a late ticket.
        QTest::newRow("two days shows 999") << 2 * 24 * 3600 << 999 << "#E5484D" << "late";
    }
    void cardFigures()
    {
        QFETCH(int, secondsOpen);
        QFETCH(int, minutes);
        QFETCH(QString, urgency);
        QFETCH(QString, outline);
        // The item is not ready, so the "ready" outline cannot take the place of the "late" one
        // under test.
        const KitchenTicket t = ticket("o1", {item("a", PrepStatus::preparing)});
        const KitchenTicketView v = kitchenTicketView(t, t.createdAt().addSecs(secondsOpen), true);
        QCOMPARE(v.minutes, minutes);
        QCOMPARE(v.urgency, urgency);
        QCOMPARE(v.outline, outline);
    }

    // The footer and the rows of one ticket: what each offers and what it sets.
    void ticketActions_data()
    {
        QTest::addColumn<QList<KitchenTicketItem>>("items");
        QTest::addColumn<bool>("allReady");
        QTest::addColumn<QStringList>("toStart");
        QTest::addColumn<QStringList>("notReady");
        QTest::newRow("one ready, one preparing")
            << QList<KitchenTicketItem>{item("a", PrepStatus::ready), item("b", PrepStatus::preparing)} << false << QStringList{}
            << QStringList{"b"};
        // Cancelled items count neither for nor against: x is still queued, yet the ticket is all
        // ready and x is in neither list.
        QTest::newRow("all ready but a cancelled one")
            << QList<KitchenTicketItem>{item("a", PrepStatus::ready), item("x", PrepStatus::queued, true)} << true << QStringList{}
            << QStringList{};
        // With the cancelled item left out nothing remains, and an empty ticket must not count as
        // finished.
        QTest::newRow("only cancelled is never all ready")
            << QList<KitchenTicketItem>{item("x", PrepStatus::ready, true)} << false << QStringList{} << QStringList{};
        // Starting takes the queued items only, finishing takes queued and preparing ones: a is in
        // both lists, c only in the second, the cancelled b in none.
        QTest::newRow("queued items start")
            << QList<KitchenTicketItem>{item("a", PrepStatus::queued), item("b", PrepStatus::queued, true), item("c", PrepStatus::preparing)}
            << false << QStringList{"a"} << QStringList{"a", "c"};
    }
    void ticketActions()
    {
        QFETCH(QList<KitchenTicketItem>, items);
        QFETCH(bool, allReady);
        QFETCH(QStringList, toStart);
        QFETCH(QStringList, notReady);
        const KitchenTicket t = ticket("o1", items);
        // Qualified because the fetched variable of the same name hides the function.
        QCOMPARE(pelvo::allReady(t), allReady);
        QCOMPARE(itemsToStart(t), toStart);
        QCOMPARE(itemsNotReady(t), notReady);
        // Seen at its own creation time the ticket is 0 minutes old, so no "late" outline can get
        // in the way.
        const KitchenTicketView v = kitchenTicketView(t, t.createdAt(), true);
        QCOMPARE(v.outline, allReady ? QString("ready") : QString());
        QCOMPARE(v.canStart, !toStart.isEmpty() && !allReady);
        QCOMPARE(v.canFinish, !notReady.isEmpty() && !allReady);
    }

    void transitions_data()
    {
        QTest::addColumn<PrepStatus>("from");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("advance"); // "" when not offered
        QTest::addColumn<QString>("undo");
        // An uncancelled item would go on to ready from here. A cancelled one goes straight to
        // served, the status that takes it off the board, and cannot be undone.
        QTest::newRow("cancelled is dismissed") << PrepStatus::preparing << true << "served" << "";
        QTest::newRow("queued") << PrepStatus::queued << false << "preparing" << "";
        QTest::newRow("preparing") << PrepStatus::preparing << false << "ready" << "queued";
        // A ready item has no further step of its own, only the way back.
        QTest::newRow("ready") << PrepStatus::ready << false << "" << "preparing";
        // Served maps to itself in both directions, so by the rule below the row still counts as
        // offering both.
        QTest::newRow("served") << PrepStatus::served << false << "served" << "served";
    }
    void transitions()
    {
        QFETCH(PrepStatus, from);
        QFETCH(bool, cancelled);
        QFETCH(QString, advance);
        QFETCH(QString, undo);
        const KitchenTicketItem i = item("a", from, cancelled);
        const auto name = [](std::optional<PrepStatus> s) { return s ? enumName(*s) : QString(); };
        QCOMPARE(name(advanceOf(i)), advance);
        QCOMPARE(name(undoOf(i)), undo);
        // The time is left invalid, as only the flags of the row are read and they do not depend
        // on it.
        const QVariantMap row = kitchenTicketView(ticket("o", {i}), {}, true).items.first().toMap();
        QCOMPARE(row.value("canAdvance").toBool(), !advance.isEmpty());
        QCOMPARE(row.value("canUndo").toBool(), !undo.isEmpty());
    }

    void barTagOnlyWithAllStations()
    {
        const KitchenTicket t = ticket("o", {item("a", PrepStatus::queued, false, Station::bar), item("b", PrepStatus::queued)});
        QCOMPARE(kitchenTicketView(t, {}, true).items[0].toMap().value("barTag").toBool(), true);
        QCOMPARE(kitchenTicketView(t, {}, true).items[1].toMap().value("barTag").toBool(), false);
        // With the last argument false the same bar item goes untagged.
        QCOMPARE(kitchenTicketView(t, {}, false).items[0].toMap().value("barTag").toBool(), false);
    }

    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("700 gives 2") << 700.0 << 2;
        QTest::newRow("320 gives 1") << 320.0 << 1;
        // This row and the next pin the edge: one unit less than 652 drops the second column.
        QTest::newRow("652 is exactly 2") << 652.0 << 2;
        QTest::newRow("651 is still 1") << 651.0 << 1;
        QTest::newRow("very wide stops at 12") << 9000.0 << 12;
        // The count never falls below one, even with no width at all.
        QTest::newRow("nothing is 1") << 0.0 << 1;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(kitchenColumns(width), columns);
    }

    void dismissingACancelledItem()
    {
        const QList<KitchenTicket> board{ticket("o1", {item("a", PrepStatus::queued, true)})};
        // Serving the only item, cancelled or not, takes the ticket with it, so the board is
        // empty.
        QCOMPARE(shape(withPrepStatus(board, {"a"}, PrepStatus::served)), QString());
    }

    // What the board shows right after the reply, and what the call returns.
    void optimisticChange_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<PrepStatus>("status");
        QTest::addColumn<QString>("outcome"); // ok, refused, network
        QTest::addColumn<bool>("reloadBetween");
        QTest::addColumn<QString>("shown");
        const QString start = "o1:a=queued,b=preparing;o2:c=ready";
        QTest::newRow("success") << QStringList{"a"} << PrepStatus::preparing << "ok" << false
                                 << "o1:a=preparing,b=preparing;o2:c=ready";
        QTest::newRow("refusal puts it back") << QStringList{"a"} << PrepStatus::preparing << "refused" << false << start;
        QTest::newRow("network failure puts it back") << QStringList{"b"} << PrepStatus::ready << "network" << false << start;
        QTest::newRow("refused serve brings the ticket back") << QStringList{"c"} << PrepStatus::served << "refused" << false << start;
        // The reload has a as ready and no o2. The refusal that follows must keep this newer board
        // and not bring back the one from before the tap.
        QTest::newRow("a reload in between wins") << QStringList{"a"} << PrepStatus::preparing << "refused" << true
                                                  << "o1:a=ready,b=preparing";
    }
    void optimisticChange()
    {
        QFETCH(QStringList, ids);
        QFETCH(PrepStatus, status);
        QFETCH(QString, outcome);
        QFETCH(bool, reloadBetween);
        QFETCH(QString, shown);
        Board board;
        board.fetches.succeed(0, kStart);
        QSignalSpy failures(board.holder.get(), &KitchenTicketsHolder::prepStatusFailed);

        // The outer optional tells whether the call has finished, the inner one which error it
        // finished with, if any.
        std::optional<std::optional<ApiError>> returned;
        // The lambda is a coroutine that reaches the locals through its captures, so it is
        // declared before its task and outlives it.
        auto run = [&]() -> QCoro::Task<void> {
            auto task = board.holder->setPrepStatus(ids, status);
            returned = co_await std::move(task);
        };
        auto task = run();
        // No answer has been given yet: the change shows at once, and the send is already out.
        QCOMPARE(board.now(), shape(withPrepStatus(kStart, QSet<QString>(ids.cbegin(), ids.cend()), status)));
        QCOMPARE(board.sent.size(), 1);
        QCOMPARE(board.sent.first().first, ids);

        if (reloadBetween) {
            auto refresh = board.holder->refreshKitchenTickets(false);
            board.fetches.succeed(1, {ticket("o1", {item("a", PrepStatus::ready), item("b", PrepStatus::preparing)})});
        }
        if (outcome == QLatin1String("ok"))
            board.sends.succeed(0, true);
        else if (outcome == QLatin1String("refused"))
            board.sends.fail(0, ApiError::serverError(422, QStringLiteral("invalid_status")));
        else {
            board.sends.fail(0, ApiError::networkError(QStringLiteral("timeout")));
            // Whether a lost reply's change was made is read from the service before anything is put back.
            QCOMPARE(board.now(), shape(withPrepStatus(kStart, QSet<QString>(ids.cbegin(), ids.cend()), status)));
            // This reload still has the old status, which proves the change was not made; only
            // then is it put back.
            board.fetches.succeed(board.fetches.newestOpen(), kStart);
        }
        QCOMPARE(board.now(), shown);

        if (outcome == QLatin1String("ok")) {
            QVERIFY(returned.has_value() && !returned->has_value());
            QCOMPARE(failures.size(), 0);
            // A success needs no reload: the first load remains the only fetch.
            QCOMPARE(board.fetches.started(), 1);
            return;
        }
        QCOMPARE(failures.size(), 1);
        // Then the service's view comes back quietly.
        const int refresh = board.fetches.newestOpen();
        // Fetch 0 is long answered, so an index above 0 means that the failure has started a new
        // reload.
        QVERIFY(refresh > 0);
        // The reload after a failure must not turn the board back into a loading one.
        QVERIFY(board.holder->isReady());
        board.fetches.succeed(refresh, kStart);
        QVERIFY(returned.has_value() && returned->has_value());
        QCOMPARE(board.now(), shape(kStart));
    }

    // Fault: a change whose reply was lost was put back and told as failed, although the kitchen
    // had it. The reload decides: shown as made, no failure, or put back with the failure.
    void lostReplyIsSettledByTheBoard_data()
    {
        QTest::addColumn<bool>("applied");
        QTest::newRow("the service has it") << true;
        QTest::newRow("the service has not") << false;
    }
    void lostReplyIsSettledByTheBoard()
    {
        QFETCH(bool, applied);
        Board board;
        board.fetches.succeed(0, kStart);
        QSignalSpy failures(board.holder.get(), &KitchenTicketsHolder::prepStatusFailed);
        auto task = board.holder->setPrepStatus({"a"}, PrepStatus::preparing);
        board.sends.fail(0, ApiError::networkError(QStringLiteral("timeout")));
        // The board as the service would report it if the change had reached it.
        const auto changed = withPrepStatus(kStart, {QStringLiteral("a")}, PrepStatus::preparing);
        board.fetches.succeed(board.fetches.newestOpen(), applied ? changed : kStart);
        QCOMPARE(failures.size(), applied ? 0 : 1);
        // A change that was not made counts as a failure, and that asks for one more reload, which
        // has to be answered too.
        if (!applied)
            board.fetches.succeed(board.fetches.newestOpen(), kStart);
        QCOMPARE(board.now(), shape(applied ? changed : kStart));
    }

    void quickTapsSendOneAtATime()
    {
        Board board;
        board.fetches.succeed(0, kStart);
        // Three taps on one item: the first is sent, the others wait, and the board shows the
        // last. Of the waiting ones only the newest is kept, so "ready" is never sent.
        auto first = board.holder->setPrepStatus({"a"}, PrepStatus::preparing);
        auto second = board.holder->setPrepStatus({"a"}, PrepStatus::ready);
        auto third = board.holder->setPrepStatus({"a"}, PrepStatus::queued);
        QCOMPARE(board.sent.size(), 1);
        QCOMPARE(board.now(), QString("o1:a=queued,b=preparing;o2:c=ready"));
        // The first is refused, but a later choice is shown: it stays and goes next.
        board.sends.fail(0, ApiError::serverError(409, QStringLiteral("conflict")));
        QCOMPARE(board.sent.size(), 2);
        QCOMPARE(board.sent.at(1).second, PrepStatus::queued);
        QCOMPARE(board.now(), QString("o1:a=queued,b=preparing;o2:c=ready"));
        board.sends.succeed(1, true);
        // Nothing is left to send after the last choice has been accepted.
        QCOMPARE(board.sent.size(), 2);
    }

    void otherItemsDoNotWait()
    {
        Board board;
        board.fetches.succeed(0, kStart);
        // Sends wait for each other per item, not for the whole board: a still being open does not
        // hold b back.
        auto first = board.holder->setPrepStatus({"a"}, PrepStatus::preparing);
        auto second = board.holder->setPrepStatus({"b"}, PrepStatus::ready);
        QCOMPARE(board.sent.size(), 2);
    }

    // Events at their times on the clock; the refreshes and chimes that follow.
    void chimeOnBursts_data()
    {
        QTest::addColumn<QStringList>("events"); // "ms type branch"
        QTest::addColumn<bool>("newOrder");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<int>("chimes");
        // Each event starts the wait again: with events at 0, 100 and 200 ms the one reload comes
        // at 450.
        QTest::newRow("prep changes then an order") << QStringList{"0 order_item.prep_changed b1", "100 order_item.prep_changed b1", "200 order.created b1"}
                                                    << true << false << 1 << 1;
        // The reload does bring a new ticket, but the prep change that came after the order leaves
        // the burst silent.
        QTest::newRow("an order then a prep change") << QStringList{"0 order.created b1", "100 order_item.prep_changed b1"}
                                                     << true << false << 1 << 0;
        QTest::newRow("muted") << QStringList{"0 order.created b1"} << true << true << 1 << 0;
        // The event alone is not enough for a chime; the reloaded board must also hold an order
        // that was not there before.
        QTest::newRow("no new order on the board") << QStringList{"0 order.created b1"} << false << false << 1 << 0;
        QTest::newRow("another branch") << QStringList{"0 order.created b2"} << true << false << 0 << 0;
        QTest::newRow("no branch passes") << QStringList{"0 order.created -"} << true << false << 1 << 1;
        QTest::newRow("cancel alone") << QStringList{"0 order_item.cancelled b1"} << true << false << 1 << 0;
        QTest::newRow("other types are ignored") << QStringList{"0 table.updated b1"} << true << false << 0 << 0;
        // 300 ms is longer than the wait of 250, so the first reload is done before the second
        // event, and each burst has its own chime.
        QTest::newRow("two bursts") << QStringList{"0 order.created b1", "300 order.created b1"} << true << false << 2 << 2;
    }
    void chimeOnBursts()
    {
        QFETCH(QStringList, events);
        QFETCH(bool, newOrder);
        QFETCH(bool, muted);
        QFETCH(int, refreshes);
        QFETCH(int, chimes);
        Board board;
        // Set before the first load, so the switch holds for the whole run.
        board.mute.setMuted(muted);
        board.fetches.succeed(0, kStart);
        QCOMPARE(board.chimes, 0); // the first load never chimes
        int answered = 0;
        // The starting board has o1 and o2, so numbering from 3 gives every reload an order id not
        // used before.
        int order = 3;
        auto answer = [&] {
            // Goes on until no fetch is open, so a reload started by an answer is answered and
            // counted as well.
            while (board.fetches.newestOpen() >= 0) {
                QList<KitchenTicket> next = kStart;
                if (newOrder)
                    next.append(ticket(QStringLiteral("o%1").arg(order++), {item("n", PrepStatus::queued)}));
                board.fetches.succeed(board.fetches.newestOpen(), next);
                ++answered;
            }
        };
        for (const QString &e : std::as_const(events)) {
            const QStringList parts = e.split(' ');
            // The clock moves first and due reloads are answered before the event goes out;
            // otherwise two bursts would run into one.
            advanceTo(board.clock, parts[0].toLongLong());
            answer();
            board.feed.event(parts[1], parts[2] == QLatin1String("-") ? QString() : parts[2]);
        }
        // One millisecond short of the wait after the last event, and then the missing one, to
        // show that the last reload comes exactly at 250.
        advanceTo(board.clock, board.clock->now + 249);
        answer();
        const int early = answered;
        advanceTo(board.clock, board.clock->now + 1);
        answer();
        QCOMPARE(answered, refreshes);
        // Fewer reloads before that last millisecond than after it, unless none is expected at
        // all.
        QVERIFY(early < refreshes || refreshes == 0);
        QCOMPARE(board.chimes, chimes);
        QVERIFY(board.holder->isReady());
    }

    void reloadsOnEveryStatusChange()
    {
        Board board;
        board.fetches.succeed(0, kStart);
        board.feed.publishStatus(RealtimeStatus::connected); // the first one says nothing
        QCOMPARE(board.fetches.started(), 1);
        board.feed.publishStatus(RealtimeStatus::offline);
        board.feed.publishStatus(RealtimeStatus::connecting);
        // Offline, connecting and connected ask for one reload each, although the earlier ones are
        // still open: 1 + 3 = 4.
        board.feed.publishStatus(RealtimeStatus::connected);
        QCOMPARE(board.fetches.started(), 4);
        // A failed quiet reload keeps the board.
        board.fetches.fail(1, ApiError::networkError(QStringLiteral("offline")));
        QCOMPARE(board.now(), shape(kStart));
        QVERIFY(board.holder->isReady());
    }

    void stationChoiceLoadsAgain()
    {
        Board board;
        // No station chosen yet, so the first fetch asks without one.
        QCOMPARE(board.stations.value(0), std::optional<Station>());
        board.fetches.succeed(0, kStart);
        board.station.setKitchenStation(Station::bar);
        // Unlike a refresh, a new station drops the old board at once, so tickets of the former
        // station are not shown under the new one.
        QVERIFY(board.holder->isLoading());
        QCOMPARE(board.now(), QString());
        QCOMPARE(board.stations.value(1), std::optional<Station>(Station::bar));
        // A refresh while the new board loads asks for nothing more.
        auto stale = board.holder->refreshKitchenTickets(false);
        QCOMPARE(board.fetches.started(), 2);
        board.fetches.succeed(1, {ticket("o9", {item("d", PrepStatus::queued, false, Station::bar)})});
        QCOMPARE(board.now(), QString("o9:d=queued"));
    }

    void noBranchIsAnEmptyBoard()
    {
        Board board(std::nullopt);
        // Lets whatever is waiting run first, so a fetch started late would be counted below.
        settleLoads();
        QCOMPARE(board.fetches.started(), 0);
        // Without a branch the holder is ready with an empty list, not loading for ever, and has
        // nothing to subscribe to.
        QVERIFY(board.holder->isReady());
        QVERIFY(board.holder->hasData());
        QVERIFY(board.holder->tickets().isEmpty());
        QCOMPARE(board.holder->subscription(), nullptr);
    }

    void aTimerPendingAtDisposalNeverFires()
    {
        auto board = std::make_unique<Board>();
        board->fetches.succeed(0, kStart);
        board->feed.event("order.created", "b1");
        // A copy of its own keeps the clock alive after the holder and its timer are gone.
        auto clock = board->clock;
        // Makes sure that the event did start a wait; without one the last check would prove
        // nothing.
        QVERIFY(clock->pending);
        board->holder.reset();
        // ClockTimer does not clear the shared state when destroyed, so an empty callback here
        // means the holder itself cancelled the wait.
        QVERIFY(!clock->pending);
    }
};

QTEST_GUILESS_MAIN(TestKitchenBoard)
#include "tst_kitchen_board.moc"
