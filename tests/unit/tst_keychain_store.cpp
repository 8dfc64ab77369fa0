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
};

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "tst_keychain_store.moc"
