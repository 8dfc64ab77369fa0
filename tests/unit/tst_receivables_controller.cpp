/*
 * Checks when ReceivablesHolder loads, reloads, keeps or drops its list, using a list call that
 * the test answers by hand. Rig wires the holder to a FakeLoader and a feed; each fetch notes the
 * branch and status asked for and returns the loader's next result. Tests then finish call 0, 1
 * and so on in the order they need, and wait with QTRY_VERIFY where the result may arrive through
 * the event loop.
 */
#include "fakeloader.h"
#include "realtime/realtimefeed.h"
#include "receivablesholder.h"

#include <QTest>

using namespace pelvo;

namespace {

class FakeFeed : public RealtimeFeed
{
public:
    using RealtimeFeed::publishStatus;
};

// An open receivable with nothing collected yet: amount and outstanding are the same.
Receivable owed(const QString &id, qint64 outstanding)
{
    return Receivable(id, QStringLiteral("Ada"), {}, {}, {}, outstanding, outstanding, false, std::nullopt, std::nullopt);
}

// The holder over a fake list call; every call waits until the test finishes it.
struct Rig {
    // The fetch works on a copy of this loader while tests finish calls through this one, so
    // copies have to share their calls.
    FakeLoader<QList<Receivable>> lists;
    std::shared_ptr<QList<QPair<QString, QString>>> asked = std::make_shared<QList<QPair<QString, QString>>>();
    // Declared before the holder, so it is destroyed after the holder that was given its address.
    FakeFeed feed;
    std::unique_ptr<ReceivablesHolder> holder;

    explicit Rig(std::optional<QString> branch = QStringLiteral("br_1"))
    {
        auto listsCopy = lists;
        auto askedCopy = asked;
        // Captures copies, not the rig, and is mutable because `next()` is called on the captured
        // loader.
        auto fetch = [listsCopy, askedCopy](QString b, QString s) mutable {
            askedCopy->append({b, s});
            return listsCopy.next();
        };
        holder = std::make_unique<ReceivablesHolder>(std::move(fetch), &feed, branch, QStringLiteral("us_1"));
    }
};

} // namespace

class TestReceivablesHolder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { settleLoads(); }

    void asksForTheBranchAndStatus()
    {
        Rig rig;
        // Construction alone starts the first load, and it asks for the open ones.
        QCOMPARE(rig.asked->size(), 1);
        QCOMPARE(rig.asked->first(), qMakePair(QString("br_1"), QString("open")));
        rig.lists.succeed(0, {owed("rc_1", 100)});
        rig.holder->setStatus(QStringLiteral("settled"));
        QCOMPARE(rig.asked->last(), qMakePair(QString("br_1"), QString("settled")));
        // The other status's list is not this one's.
        QVERIFY(!rig.holder->hasData());
        rig.lists.releaseAll();
    }

    void noBranchAsksForNothing()
    {
        Rig rig(std::nullopt);
        QCOMPARE(rig.lists.started(), 0);
        // The empty list counts as data although no call was started.
        QTRY_VERIFY(rig.holder->hasData());
        QVERIFY(rig.holder->data()->isEmpty());
    }

    // A list asked for before a switch of status or branch never replaces the one asked for after.
    void aLateResultOfAnotherKeyIsDropped_data()
    {
        QTest::addColumn<bool>("branchChange");
        QTest::newRow("status") << false;
        QTest::newRow("branch") << true;
    }
    void aLateResultOfAnotherKeyIsDropped()
    {
        QFETCH(bool, branchChange);
        Rig rig;
        if (branchChange)
            rig.holder->setBranchId(QStringLiteral("br_2"));
        else
            rig.holder->setStatus(QStringLiteral("settled"));
        // Call 1, the one for the new key, is answered first, and the older call 0 after it.
        rig.lists.succeed(1, {owed("rc_new", 5)});
        QTRY_VERIFY(rig.holder->hasData());
        rig.lists.succeed(0, {owed("rc_old", 7)});
        // That nothing changes can't be waited for, so pending events are run once to give the
        // late result its chance to do harm.
        QCoreApplication::processEvents();
        QCOMPARE(rig.holder->data()->first().id(), QString("rc_new"));
    }

    void signOutDropsTheList()
    {
        Rig rig;
        rig.lists.succeed(0, {owed("rc_1", 100)});
        QTRY_VERIFY(rig.holder->hasData());
        rig.holder->setUserId(std::nullopt);
        QVERIFY(!rig.holder->hasData());
        // The list goes at once, and signing out must not start another load.
        QCOMPARE(rig.lists.started(), 1);
    }

    // A bill closed in any branch may have left a receivable; other events change nothing.
    void closedBillsOfAnyBranchReload_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<int>("loads");
        QTest::newRow("this branch") << "session.closed" << "br_1" << 1;
        QTest::newRow("another branch") << "session.closed" << "br_9" << 1;
        // "-" stands for an event that carries no branch id.
        QTest::newRow("no branch") << "session.closed" << "-" << 1;
        QTest::newRow("another event") << "order.created" << "br_1" << 0;
    }
    void closedBillsOfAnyBranchReload()
    {
        QFETCH(QString, type);
        QFETCH(QString, branch);
        QFETCH(int, loads);
        Rig rig;
        rig.lists.succeed(0, {owed("rc_1", 100)});
        QTRY_VERIFY(rig.holder->hasData());
        RealtimeEvent e;
        e.type = type;
        if (branch != u"-")
            e.branchId = branch;
        emit rig.feed.eventReceived(e); // no debounce: a reload starts at once
        // The 1 is the load started by construction.
        QCOMPARE(rig.lists.started(), 1 + loads);
        // Shown meanwhile, and kept when the reload fails.
        if (loads) {
            // Call 1 is the reload. Its failure must end the refresh yet leave the one receivable
            // of call 0 in place.
            rig.lists.fail(1, ApiError::networkError(QStringLiteral("connectionError")));
            QTRY_VERIFY(!rig.holder->isRefreshing());
            QCOMPARE(rig.holder->data()->size(), 1);
        }
        rig.lists.releaseAll();
    }
};

QTEST_GUILESS_MAIN(TestReceivablesHolder)
#include "tst_receivables_controller.moc"
