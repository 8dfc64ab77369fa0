/*
 * Drives KeepAwakeService and the KeepAwake control over an in-memory bus and counts the inhibit
 * and uninhibit calls that come out. The service takes ownership of the bus, so a test copies the
 * shared log first and reads the counts through that copy. Unless an answer is held back, it
 * arrives inside the call itself, so no event loop has to turn between a toggle and its check.
 */
#include "keepawake/keepawake.h"
#include "keepawake/keepawakeservice.h"

#include <QTest>

using namespace pelvo;

namespace {

// Records every call; answers at once or holds the answer until release().
struct FakeBus final : ScreenSaverBus {
    struct Log {
        int inhibits = 0;
        int uninhibits = 0;
        QList<quint32> released;
    };
    // Shared, so the counts stay readable once the bus has moved into the service.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    bool refuse = false;
    bool hold = false;
    quint32 nextCookie = 41;
    std::function<void()> pending;

    void inhibit(const QString &, const QString &, std::function<void(std::optional<quint32>)> done) override
    {
        ++log->inhibits;
        // The cookie is raised before use, so the first answer is 42 by default. A refusal gives
        // no cookie and leaves the counter alone.
        const std::optional<quint32> answer = refuse ? std::nullopt : std::optional<quint32>(++nextCookie);
        // The held answer is already fixed here; changing refuse afterwards does not alter it.
        // There is room for one held answer, and a second held call would overwrite the first.
        if (hold)
            pending = [done, answer] { done(answer); };
        else
            done(answer);
    }
    void uninhibit(quint32 cookie, std::function<void()> done) override
    {
        ++log->uninhibits;
        log->released.append(cookie);
        done();
    }
};

} // namespace

class TestKeepAwake : public QObject
{
    Q_OBJECT

private slots:
    void toggling_data()
    {
        QTest::addColumn<QList<bool>>("toggles");
        QTest::addColumn<int>("inhibits");
        QTest::addColumn<int>("uninhibits");
        QTest::addColumn<bool>("inhibited");
        QTest::newRow("on") << QList<bool>{true} << 1 << 0 << true;
        QTest::newRow("on twice inhibits once") << QList<bool>{true, true} << 1 << 0 << true;
        QTest::newRow("on then off") << QList<bool>{true, false} << 1 << 1 << false;
        QTest::newRow("off alone never calls") << QList<bool>{false, false} << 0 << 0 << false;
        // A cookie is spent once released, so the second "on" needs an inhibit of its own.
        QTest::newRow("on off on") << QList<bool>{true, false, true} << 2 << 1 << true;
    }
    void toggling()
    {
        QFETCH(QList<bool>, toggles);
        QFETCH(int, inhibits);
        QFETCH(int, uninhibits);
        QFETCH(bool, inhibited);
        auto bus = std::make_unique<FakeBus>();
        auto log = bus->log;
        KeepAwakeService service(std::move(bus));
        for (bool t : toggles)
            service.toggle(t);
        QCOMPARE(log->inhibits, inhibits);
        QCOMPARE(log->uninhibits, uninhibits);
        QCOMPARE(service.isInhibited(), inhibited);
    }

    void releasesTheCookieItGot()
    {
        auto bus = std::make_unique<FakeBus>();
        auto log = bus->log;
        // Raised by one on the call, hence the 100 expected below.
        bus->nextCookie = 99;
        KeepAwakeService service(std::move(bus));
        service.toggle(true);
        service.toggle(false);
        QCOMPARE(log->released, QList<quint32>{100});
    }

    void offWhileInhibitPendingReleasesOnArrival()
    {
        auto owned = std::make_unique<FakeBus>();
        FakeBus *bus = owned.get();
        auto log = bus->log;
        bus->hold = true;
        KeepAwakeService service(std::move(owned));
        // The first toggle starts the held call; the three after it change only what is wanted,
        // and the last wish is off.
        service.toggle(true);
        service.toggle(false);
        service.toggle(true);
        service.toggle(false);
        QCOMPARE(log->inhibits, 1); // one call in flight at a time
        bus->pending();
        // The late cookie is released at once instead of leaking an inhibition.
        QCOMPARE(log->uninhibits, 1);
        QVERIFY(!service.isInhibited());
    }

    void refusalIsSwallowed()
    {
        auto owned = std::make_unique<FakeBus>();
        owned->refuse = true;
        auto log = owned->log;
        KeepAwakeService service(std::move(owned));
        service.toggle(true);
        QVERIFY(!service.isInhibited());
        // The refusal left no cookie, so switching off has nothing to hand back.
        service.toggle(false);
        QCOMPARE(log->uninhibits, 0);
    }

    void controlFollowsItsLifetime()
    {
        auto owned = std::make_unique<FakeBus>();
        auto log = owned->log;
        KeepAwakeService service(std::move(owned));
        {
            KeepAwake inactive;
            inactive.setService(&service);
            // Called through the parser interface, as the QML engine does it.
            static_cast<QQmlParserStatus &>(inactive).classBegin();
            static_cast<QQmlParserStatus &>(inactive).componentComplete();
        }
        QCOMPARE(log->inhibits, 0);

        // On the heap, so that the test picks the moment of destruction while the service still
        // lives.
        auto *control = new KeepAwake;
        control->setService(&service);
        static_cast<QQmlParserStatus *>(control)->classBegin();
        control->setActive(true);
        QCOMPARE(log->inhibits, 0); // nothing before it is shown
        static_cast<QQmlParserStatus *>(control)->componentComplete();
        QCOMPARE(log->inhibits, 1);
        control->setActive(false);
        QCOMPARE(log->uninhibits, 1);
        control->setActive(true);
        QCOMPARE(log->inhibits, 2);
        delete control; // removed while active: released
        QCOMPARE(log->uninhibits, 2);
    }
};

QTEST_MAIN(TestKeepAwake)
#include "tst_keepawake.moc"
