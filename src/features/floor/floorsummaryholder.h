/*
 * Declares the holder that turns a branch's daily report into plain properties for QML. The
 * getters read the report kept by the AsyncHolder base and share its dataChanged signal, while
 * load() fetches a new one through the loader given at construction.
 */
#pragma once

#include "holders/stateholder.h"
#include "realtime/realtimesubscription.h"
#include "records/report.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace pelvo {





// Today's figures of one branch for the floor's strip. It loads at once and loads again 500 ms
// after a burst of the branch's bill events; the report shown stays while the next one loads.
class FloorSummaryHolder : public AsyncHolder<DailyReport>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out by the floor's summary family")
    Q_PROPERTY(QString branchId READ branchId CONSTANT)
    Q_PROPERTY(QString currency READ currency NOTIFY dataChanged)
    Q_PROPERTY(qint64 revenue READ revenue NOTIFY dataChanged)
    Q_PROPERTY(qint64 openBills READ openBills NOTIFY dataChanged)
    Q_PROPERTY(qint64 openBillsTotal READ openBillsTotal NOTIFY dataChanged)
    Q_PROPERTY(qint64 closedBills READ closedBills NOTIFY dataChanged)
    Q_PROPERTY(qint64 averageBill READ averageBill NOTIFY dataChanged)

public:
    // Milliseconds, handed to the subscription as its debounce time.
    static constexpr int kDebounceMs = 500;
    static QSet<QString> eventTypes();

    using Loader = std::function<QCoro::Task<ApiResult<DailyReport>>(const QString &branchId)>;

    // The loader may be empty, in which case load() gives an error result; a null feed means no
    // live updates.
    FloorSummaryHolder(QString branchId, Loader loader, RealtimeFeed *feed, QObject *parent = nullptr);
    ~FloorSummaryHolder() override;

    QString branchId() const { return m_branchId; }
    // The figures fall back to an empty string or 0 while there is no report, so a revenue of 0
    // can mean either no sales or nothing loaded yet.
    QString currency() const { return data() ? data()->currency() : QString(); }
    qint64 revenue() const { return data() ? data()->revenue() : 0; }
    qint64 openBills() const { return data() ? data()->openBills() : 0; }
    qint64 openBillsTotal() const { return data() ? data()->openBillsTotal() : 0; }
    qint64 closedBills() const { return data() ? data()->closedBills() : 0; }
    qint64 averageBill() const { return data() ? data()->averageBill() : 0; }

    RealtimeSubscription *subscription() const { return m_subscription; }
    void setDebounceTimer(std::unique_ptr<OneShotTimer> timer);
    int loadsStarted() const { return m_loadsStarted; }

protected:
    QCoro::Task<ApiResult<DailyReport>> load() override;

private:
    QString m_branchId;
    Loader m_loader;
    // A child of this holder; null when no feed was given.
    QPointer<RealtimeSubscription> m_subscription;
    // Raised on entry to load(), so failed loads count too.
    int m_loadsStarted = 0;
};

} // namespace pelvo
