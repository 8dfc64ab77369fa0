#pragma once

#include "forms/viewmodelbase.h"

#include "historyview.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;
class HistoryServices;

// The history page: which body it shows, the period chips, the summary and the bills by day,
// and the detail of one bill. Everything it shows comes from the history's holders.
class HistoryViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QString branchName READ branchName NOTIFY changed)
    Q_PROPERTY(int period READ period NOTIFY changed)
    Q_PROPERTY(QString customText READ customText NOTIFY changed)
    Q_PROPERTY(bool hasCustomRange READ hasCustomRange NOTIFY changed)
    Q_PROPERTY(double revenue READ revenue NOTIFY changed)
    Q_PROPERTY(int closedCount READ closedCount NOTIFY changed)
    Q_PROPERTY(int voidCount READ voidCount NOTIFY changed)
    Q_PROPERTY(QString avgText READ avgText NOTIFY changed)
    Q_PROPERTY(QStringList methodChips READ methodChips NOTIFY changed)
    Q_PROPERTY(bool truncated READ truncated NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    // {day, label, rows: [{billId, table, voided, status, meta, methods, total, accessibleName}]}
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)

public:
    enum class State { noBranch, error, loading, empty, list };
    Q_ENUM(State)

    explicit HistoryViewModel(QObject *parent = nullptr);

    State state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString emptyMessage() const { return m_emptyMessage; }
    QString branchName() const { return m_branchName; }
    int period() const;
    QString customText() const;
    bool hasCustomRange() const;
    double revenue() const { return double(m_summary.revenue); }
    int closedCount() const { return m_summary.closedCount; }
    int voidCount() const { return m_summary.voidCount; }
    QString avgText() const;
    QStringList methodChips() const;
    bool truncated() const { return m_truncated; }
    bool loadingMore() const { return m_loadingMore; }
    QVariantList days() const { return m_days; }

    // all, today, yesterday, last7, last30 by their place in the period list.
    Q_INVOKABLE void choosePeriod(int period);
    // {current, min, max, first, last} for the date-range picker.
    Q_INVOKABLE QVariant pickerSetup() const;
    Q_INVOKABLE void applyCustomRange(QDate first, QDate last);
    // Everything the detail of the bill shows, as it is in the list now; empty when gone.
    Q_INVOKABLE QVariant detail(const QString &billId) const;

public slots:
    void retry();
    void rebuild();

protected:
    void attached(AppContainer *container) override;

private:
    const Translator *translator() const;

    QPointer<HistoryServices> m_services;
    State m_state = State::loading;
    QString m_errorText;
    QString m_emptyMessage;
    QString m_branchName;
    history::HistorySummary m_summary;
    bool m_truncated = false;
    bool m_loadingMore = false;
    QVariantList m_days;
    QList<ClosedBillEntry> m_entries;
};

} // namespace pelvo
