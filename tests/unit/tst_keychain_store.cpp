#include "settle.h"
#include "store/securestore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace pelvo;

namespace {
QCoro::Task<bool> done(QCoro::Task<void> t)
{
    co_await std::move(t);
    co_return true;
}
} // namespace

// The real keyring store, on the private session bus that the test runs under.
class TestKeychainStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PELVO_PRIVATE_BUS"))
            QSKIP("runs only on its own session bus (dbus-run-session), never on a user's keyring");
        auto bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus");
        const QString secrets = QStringLiteral("org.freedesktop.secrets");
        if (!bus.interface()->isServiceRegistered(secrets).value()) {
            if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
                QSKIP("no Secret Service and no gnome-keyring-daemon");
            QProcess daemon;
            daemon.start(QStringLiteral("gnome-keyring-daemon"), {"--unlock", "--components=secrets"});
            daemon.write("\n"); // an empty password; an empty stdin makes it fail
            daemon.closeWriteChannel();
            daemon.waitForFinished(10000);
            (void)QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(secrets).value(); }, 5000);
        }
        if (!bus.interface()->isServiceRegistered(secrets).value())
            QSKIP("no Secret Service answered");
    }

    void roundTrip()
    {
        KeychainSecureStore store(QStringLiteral("pelvo-test"));
        const QString key = QString::fromLatin1(SecureStore::kRefreshToken);
        QVERIFY(settle(done(store.write(key, QStringLiteral("r1-secret")))));
        QCOMPARE(settle(store.read(key)), std::optional<QString>(QStringLiteral("r1-secret")));
        QVERIFY(settle(done(store.write(key, QStringLiteral("r2-secret")))));
        QCOMPARE(settle(store.read(key)), std::optional<QString>(QStringLiteral("r2-secret")));
        QVERIFY(settle(done(store.remove(key))));
        QCOMPARE(settle(store.read(key)), std::optional<QString>());
        // Deleting what is not there is no failure.
        QVERIFY(settle(done(store.remove(key))));
    }

    // An early read answers the first read of its key, and never once the key was written after it.
    void prefetchedReads()
    {
        KeychainSecureStore store(QStringLiteral("pelvo-test"));
        const QString token = QString::fromLatin1(SecureStore::kRefreshToken);
        const QString slug = QString::fromLatin1(SecureStore::kTenantSlug);
        QVERIFY(settle(done(store.write(token, QStringLiteral("r1-secret")))));
        QVERIFY(settle(done(store.write(slug, QStringLiteral("demo")))));
        KeychainSecureStore::prefetch(QStringLiteral("pelvo-test"), {token, slug});
        QVERIFY(settle(done(store.write(token, QStringLiteral("r2-secret")))));
        QCOMPARE(settle(store.read(token)), std::optional<QString>(QStringLiteral("r2-secret")));
        QCOMPARE(settle(store.read(slug)), std::optional<QString>(QStringLiteral("demo")));
        QVERIFY(settle(done(store.remove(slug))));
        QCOMPARE(settle(store.read(slug)), std::optional<QString>());
        // Another service's early read is not this one's.
        KeychainSecureStore::prefetch(QStringLiteral("pelvo-other"), {token});
        QCOMPARE(settle(store.read(token)), std::optional<QString>(QStringLiteral("r2-secret")));
        QVERIFY(settle(done(store.remove(token))));
    }

    // The tests' memory store can go while a call waits its turn (a program closed right after it
    // started): the call fails as a closed keyring would, instead of reading the store it lost.
    void memoryStoreClosedDuringACallFailsIt()
    {
        const QString key = QString::fromLatin1(SecureStore::kRefreshToken);
        auto *store = new MemorySecureStore;
        store->put(key, QStringLiteral("r1-secret"));
        auto read = store->read(key);
        auto write = store->write(key, QStringLiteral("r2-secret"));
        delete store;
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, settle(std::move(read)));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, settle(done(std::move(write))));
    }

    // An early read that is done answers at once, without waiting for a turn of the event loop
    // (which at start-up comes only after the first frame and the root view).
    void finishedEarlyReadAnswersAtOnce()
    {
        KeychainSecureStore store(QStringLiteral("pelvo-test"));
        const QString slug = QString::fromLatin1(SecureStore::kTenantSlug);
        QVERIFY(settle(done(store.write(slug, QStringLiteral("demo")))));
        KeychainSecureStore::prefetch(QStringLiteral("pelvo-test"), {slug});
        // A read of another key after it runs on the same thread, so the early one is done then.
        (void)settle(store.read(QString::fromLatin1(SecureStore::kDeviceId)));
        auto early = store.read(slug);
        QVERIFY(early.isReady());
        QCOMPARE(settle(std::move(early)), std::optional<QString>(QStringLiteral("demo")));
        QVERIFY(settle(done(store.remove(slug))));
    }

    // Jobs asked in a row run in that order, whatever the thread they run on.
    void jobsKeepTheirOrder()
    {
        KeychainSecureStore store(QStringLiteral("pelvo-test"));
        const QString key = QString::fromLatin1(SecureStore::kDeviceId);
        auto w1 = store.write(key, QStringLiteral("d1"));
        auto w2 = store.write(key, QStringLiteral("d2"));
        auto r = store.read(key);
        QVERIFY(settle(done(std::move(w1))));
        QVERIFY(settle(done(std::move(w2))));
        QCOMPARE(settle(std::move(r)), std::optional<QString>(QStringLiteral("d2")));
        QVERIFY(settle(done(store.remove(key))));
    }
};

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "tst_keychain_store.moc"
