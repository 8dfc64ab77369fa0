#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace pelvo {

// A failure of the platform's secret store (locked keyring, no Secret Service, ...).
class SecureStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The program's secrets: the refresh token, the device id and the last tenant slug.
// Every operation is asynchronous and throws SecureStoreError on a store failure.
class SecureStore : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kRefreshToken = "pelvo.refresh_token";
    static constexpr auto kDeviceId = "pelvo.device_id";
    static constexpr auto kTenantSlug = "pelvo.tenant_slug";

    using QObject::QObject;

    // None when the key is absent.
    virtual QCoro::Task<std::optional<QString>> read(const QString &key) = 0;
    virtual QCoro::Task<void> write(const QString &key, const QString &value) = 0;
    // Deleting an absent key is not a failure.
    virtual QCoro::Task<void> remove(const QString &key) = 0;
};

// The desktop keyring through qtkeychain (Secret Service).
class KeychainSecureStore : public SecureStore
{
    Q_OBJECT

public:
    explicit KeychainSecureStore(QString service = QStringLiteral("pelvo"), QObject *parent = nullptr);

    // Starts reading these keys now, ahead of the first read of each (a start reads its session while
    // the window comes up). A write or removal of a key first forgets its early read.
    static void prefetch(const QString &service, const QStringList &keys);

    QCoro::Task<std::optional<QString>> read(const QString &key) override;
    QCoro::Task<void> write(const QString &key, const QString &value) override;
    QCoro::Task<void> remove(const QString &key) override;

private:
    QString m_service;
};

// Memory only: for tests. Counts reads and can be told to fail.
class MemorySecureStore : public SecureStore
{
    Q_OBJECT

public:
    using SecureStore::SecureStore;

    QCoro::Task<std::optional<QString>> read(const QString &key) override;
    QCoro::Task<void> write(const QString &key, const QString &value) override;
    QCoro::Task<void> remove(const QString &key) override;

    // Synchronous access for test set-up and checks.
    std::optional<QString> peek(const QString &key) const;
    void put(const QString &key, const QString &value) { m_values.insert(key, value); }
    int reads(const QString &key) const { return m_reads.value(key); }
    int writes(const QString &key) const { return m_writes.value(key); }
    // Each operation completes after a turn of the event loop, as a real store does.
    void setFailing(bool reads, bool writes, bool removes)
    {
        m_failReads = reads;
        m_failWrites = writes;
        m_failRemoves = removes;
    }
    // Writes of these keys only fail (a keyring that takes one item and refuses the next).
    void setFailingWrites(QStringList keys) { m_failWritesOf = std::move(keys); }
    // Reads answer at once, as the desktop keyring's reads started early do.
    void setReadsAtOnce(bool atOnce) { m_readsAtOnce = atOnce; }

private:
    QHash<QString, QString> m_values;
    QHash<QString, int> m_reads;
    QHash<QString, int> m_writes;
    bool m_failReads = false;
    bool m_failWrites = false;
    bool m_failRemoves = false;
    bool m_readsAtOnce = false;
    QStringList m_failWritesOf;
};

} // namespace pelvo
