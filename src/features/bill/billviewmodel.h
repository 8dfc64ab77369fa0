#pragma once

#include "billactionsviewmodel.h"
#include "billcontext.h"
#include "billlines.h"
#include "billpaymentviewmodel.h"
#include "container/family.h"
#include "providers/billholder.h"
#include "forms/viewmodelbase.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class BillHolder;
class FloorClock;
class LastClosedBillHolder;
class Navigator;

// The bill page: which body it shows, the header, the closed-bill panel and the way out. Its
// parts redraw by themselves: the item rows (`lines`), the payment panel (`payment`) and the
// changes to the bill (`actions`). The page gives the table and its width.
class BillViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    // Both enumerations know "None": QML reads them by their scope.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QString tableId READ tableId WRITE setTableId NOTIFY keysChanged)
    Q_PROPERTY(QString tableName READ tableName WRITE setTableName NOTIFY keysChanged)
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)

    Q_PROPERTY(Content content READ content NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY changed)
    Q_PROPERTY(StatusPill statusPill READ statusPill NOTIFY changed)
    Q_PROPERTY(bool hasOpenBill READ hasOpenBill NOTIFY changed)
    // Roles id, quantity, name, meta, cancelled, comped, prepStatus, showPill, canServe,
    // canAdjust, canCancel, amount.
    Q_PROPERTY(pelvo::KeyedListModel *lines READ lines CONSTANT)
    Q_PROPERTY(pelvo::BillPaymentViewModel *payment READ payment CONSTANT)
    Q_PROPERTY(pelvo::BillActionsViewModel *actions READ actions CONSTANT)

    // The closed-bill panel: its total, its payments [{label, reversal, amount}], the reopen control.
    Q_PROPERTY(double closedTotal READ closedTotal NOTIFY changed)
    Q_PROPERTY(QVariantList closedPayments READ closedPayments NOTIFY changed)
    Q_PROPERTY(bool showReopen READ showReopen NOTIFY changed)
    Q_PROPERTY(QStringList reasons READ reasons NOTIFY changed)

public:
    enum class Content { Loading, Error, Closed, Open, None };
    Q_ENUM(Content)
    // The shown bill's state when it is not open.
    enum class StatusPill { None, Closed, Void };
    Q_ENUM(StatusPill)

    explicit BillViewModel(QObject *parent = nullptr);
    // Outside QML (tests): starts at once.
    BillViewModel(AppContainer *container, QObject *parent);
    ~BillViewModel() override;

    QString tableId() const { return m_tableId; }
    void setTableId(const QString &id);
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name);
    qreal windowWidth() const { return m_windowWidth; }
    void setWindowWidth(qreal width);

    Content content() const;
    QString errorMessage() const;
    bool expanded() const;
    QString title() const;
    QString metaLine() const;
    StatusPill statusPill() const;
    bool hasOpenBill() const { return m_open.has_value(); }
    KeyedListModel *lines() const { return m_lines; }
    BillPaymentViewModel *payment() const { return m_payment; }
    BillActionsViewModel *actions() const { return m_actions; }
    double closedTotal() const;
    QVariantList closedPayments() const;
    bool showReopen() const;
    QStringList reasons() const { return m_context.rules().reasons(); }

    Q_INVOKABLE void addOrder();
    Q_INVOKABLE void back();

signals:
    void keysChanged();
    // From the payment panel and the actions alike.
    void toast(const QString &message, bool isError);
    void reopenFinished(bool ok);
    // A successful close: the page is left.
    void closed();

protected:
    void attached(AppContainer *container) override;
    void start() override;

private:
    void bind();
    // The bill, the settings, the user or the texts changed: every part follows.
    void rebuild();
    // The bill the page shows: the open one, else the last closed one.
    const Bill *shownBill() const;
    Navigator *navigator() const;

    BillContext m_context;
    QString m_tableId, m_tableName;
    qreal m_windowWidth = 0;
    bool m_started = false;

    Lease<QString, BillHolder> m_bill;
    Lease<QString, LastClosedBillHolder> m_lastClosed;
    QPointer<FloorClock> m_clock;
    QList<QMetaObject::Connection> m_connections;

    std::optional<Bill> m_open;
    BillLinesModel *m_lines;
    BillPaymentViewModel *m_payment;
    BillActionsViewModel *m_actions;
};

} // namespace pelvo
