#include "store/securestore.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QThread>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcStore, "pelvo.store")

namespace pelvo {

namespace {

// One turn of the event loop, so callers never rely on a synchronous completion.
QCoro::Task<void> yieldOnce()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

// What a keyring job ended with.
struct Outcome
{
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// The keyring's own thread. Its calls are D-Bus round trips (the first also loads the keyring library
// and opens an encrypted session), and on the GUI thread each waited whenever that thread was busy,
// as it is all through start-up. Every job runs there, in the order asked, so a read after a write
// sees it; the caller awaits the outcome on its own thread.
class KeyringThread
{
public:
    static KeyringThread &instance()
    {
        static KeyringThread thread;
        return thread;
    }

    // `make` creates the job on the keyring thread; it runs there and deletes itself after.
    QFuture<Outcome> run(std::function<QKeychain::Job *()> make)
    {
        auto promise = std::make_shared<QPromise<Outcome>>();
        QFuture<Outcome> future = promise->future();
        promise->start();
        QMetaObject::invokeMethod(m_context, [make = std::move(make), promise] {
            QKeychain::Job *job = make();
            job->setAutoDelete(true);
            QObject::connect(job, &QKeychain::Job::finished, job, [promise](QKeychain::Job *j) {
                Outcome o{j->error(), j->errorString(), {}};
                if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(j); read && o.error == QKeychain::NoError)
                    o.text = read->textData();
                promise->addResult(std::move(o));
                promise->finish();
            });
            job->start();
        }, Qt::QueuedConnection);
        return future;
    }

private:
    KeyringThread()
    {
        m_thread.setObjectName(QStringLiteral("pelvo-keyring"));
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }
    ~KeyringThread()
    {
        m_thread.quit();
        m_thread.wait();
        delete m_context;
    }

    QThread m_thread;
    QObject *m_context = new QObject;
};

QCoro::Task<Outcome> runJob(std::function<QKeychain::Job *()> make)
{
    QFuture<Outcome> future = KeyringThread::instance().run(std::move(make));
    co_return co_await future;
}

// Reads started by prefetch, by service and key, until read or overwritten. GUI thread only.
QHash<QString, QFuture<Outcome>> &prefetched()
{
    static QHash<QString, QFuture<Outcome>> reads;
    return reads;
}

QString prefetchKey(const QString &service, const QString &key)
{
    return service + QLatin1Char('\n') + key;
}

QFuture<Outcome> startRead(const QString &service, const QString &key)
{
    return KeyringThread::instance().run([service, key]() -> QKeychain::Job * {
        auto *job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        return job;
    });
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, QObject *parent)
    : SecureStore(parent)
    , m_service(std::move(service))
{
}

void KeychainSecureStore::prefetch(const QString &service, const QStringList &keys)
{
    for (const QString &key : keys)
        prefetched().insert(prefetchKey(service, key), startRead(service, key));
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(const QString &key)
{
    const QString early = prefetchKey(m_service, key);
    QFuture<Outcome> future = prefetched().contains(early) ? prefetched().take(early) : startRead(m_service, key);
    // An early read that is done answers at once: a turn of the event loop here waits behind the
    // window's first frame and the root view, and the stored session's restore needs two reads in
    // a row before its first request can go out.
    const Outcome o = co_await future;
    if (o.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (o.error != QKeychain::NoError) {
        qCWarning(lcStore) << "read failed for" << key << o.errorString;
        throw SecureStoreError(o.errorString.toStdString());
    }
    co_return o.text;
}

QCoro::Task<void> KeychainSecureStore::write(const QString &key, const QString &value)
{
    prefetched().remove(prefetchKey(m_service, key));
    auto make = [service = m_service, key, value]() -> QKeychain::Job * {
        auto *job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(value);
        return job;
    };
    auto task = runJob(std::move(make));
    const Outcome o = co_await std::move(task);
    if (o.error != QKeychain::NoError) {
        qCWarning(lcStore) << "write failed for" << key << o.errorString;
        throw SecureStoreError(o.errorString.toStdString());
    }
}

QCoro::Task<void> KeychainSecureStore::remove(const QString &key)
{
    prefetched().remove(prefetchKey(m_service, key));
    auto make = [service = m_service, key]() -> QKeychain::Job * {
        auto *job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        return job;
    };
    auto task = runJob(std::move(make));
    const Outcome o = co_await std::move(task);
    if (o.error != QKeychain::NoError && o.error != QKeychain::EntryNotFound) {
        qCWarning(lcStore) << "delete failed for" << key << o.errorString;
        throw SecureStoreError(o.errorString.toStdString());
    }
}

// The store can go while a call waits its turn (a program closed right after it started): the
// call then fails as a closed keyring would, instead of reading the store it no longer has.
QCoro::Task<std::optional<QString>> MemorySecureStore::read(const QString &key)
{
    ++m_reads[key];
    QPointer<MemorySecureStore> self(this);
    if (!m_readsAtOnce)
        co_await yieldOnce();
    if (!self)
        throw SecureStoreError("store closed");
    if (m_failReads)
        throw SecureStoreError("store locked");
    co_return peek(key);
}

QCoro::Task<void> MemorySecureStore::write(const QString &key, const QString &value)
{
    ++m_writes[key];
    QPointer<MemorySecureStore> self(this);
    co_await yieldOnce();
    if (!self)
        throw SecureStoreError("store closed");
    if (m_failWrites || m_failWritesOf.contains(key))
        throw SecureStoreError("store locked");
    m_values.insert(key, value);
}

QCoro::Task<void> MemorySecureStore::remove(const QString &key)
{
    QPointer<MemorySecureStore> self(this);
    co_await yieldOnce();
    if (!self)
        throw SecureStoreError("store closed");
    if (m_failRemoves)
        throw SecureStoreError("store locked");
    m_values.remove(key);
}

std::optional<QString> MemorySecureStore::peek(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace pelvo
