#pragma once

#include "holders/stateholder.h"
#include "realtime/realtimesubscription.h"
#include "records/floor.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace pelvo {





// The tables of one branch, in the order the service sent them. It loads at once, and again
// quietly 300 ms after a burst of the branch's floor events and as soon as the realtime channel
// is back after a loss; a quiet reload that fails keeps the tables shown.
class TablesHolder : public AsyncHolder<QList<TableInfo>>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out by the container's tables family")
    Q_PROPERTY(QString branchId READ branchId CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY dataChanged)

public:
    static constexpr int kDebounceMs = 300;
    // The events that change what the floor shows; "session.reopened" too, so that a reopened
    // bill never leaves its table looking free.
    static QSet<QString> eventTypes();

    using Loader = std::function<QCoro::Task<ApiResult<QList<TableInfo>>>(const QString &branchId)>;

    // `feed` may be null (no realtime); the first load starts at once.
    TablesHolder(QString branchId, Loader loader, RealtimeFeed *feed, QObject *parent = nullptr);
    ~TablesHolder() override;

    QString branchId() const { return m_branchId; }
    QList<TableInfo> tables() const { return data().value_or(QList<TableInfo>{}); }
    int count() const { return data() ? int(data()->size()) : 0; }
    RealtimeSubscription *subscription() const { return m_subscription; }
    // Tests drive the debounce by hand.
    void setDebounceTimer(std::unique_ptr<OneShotTimer> timer);
    int loadsStarted() const { return m_loadsStarted; }

public slots:
    // From nothing: loading, then the tables or the error.
    void loadTables() { invalidate(); }
    // Quiet: the tables stay shown, and a failure is dropped while they are.
    void refreshTables() { reload(); }
    // Who is signed in; another one than before starts over, dropping what is in flight.
    void setUserId(const QString &userId);

protected:
    QCoro::Task<ApiResult<QList<TableInfo>>> load() override;

private:
    QString m_branchId;
    QString m_userId;
    Loader m_loader;
    QPointer<RealtimeSubscription> m_subscription;
    int m_loadsStarted = 0;
};

} // namespace pelvo
