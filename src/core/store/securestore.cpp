#include "store/securestore.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QLoggingCategory>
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

template <typename Job>
QCoro::Task<void> runJob(Job *job)
{
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, QObject *parent)
    : SecureStore(parent)
    , m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(const QString &key)
{
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(key);
    co_await runJob(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError) {
        qCWarning(lcStore) << "read failed for" << key << job->errorString();
        throw SecureStoreError(job->errorString().toStdString());
    }
    co_return job->textData();
}

QCoro::Task<void> KeychainSecureStore::write(const QString &key, const QString &value)
{
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setTextData(value);
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError) {
        qCWarning(lcStore) << "write failed for" << key << job->errorString();
        throw SecureStoreError(job->errorString().toStdString());
    }
}

QCoro::Task<void> KeychainSecureStore::remove(const QString &key)
{
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        qCWarning(lcStore) << "delete failed for" << key << job->errorString();
        throw SecureStoreError(job->errorString().toStdString());
    }
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(const QString &key)
{
    ++m_reads[key];
    co_await yieldOnce();
    if (m_failReads)
        throw SecureStoreError("store locked");
    co_return peek(key);
}

QCoro::Task<void> MemorySecureStore::write(const QString &key, const QString &value)
{
    ++m_writes[key];
    co_await yieldOnce();
    if (m_failWrites || m_failWritesOf.contains(key))
        throw SecureStoreError("store locked");
    m_values.insert(key, value);
}

QCoro::Task<void> MemorySecureStore::remove(const QString &key)
{
    co_await yieldOnce();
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
