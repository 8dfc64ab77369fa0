#pragma once

#include "billcontext.h"
#include "forms/viewmodelbase.h"
#include "providers/billholder.h"
#include "models/keyedlistmodel.h"
#include "rules/billrules.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {


// One payment of a split, keyed so that removing one line leaves the others' delegates alone.
struct SplitLineRow {
    QString id;
    QString label;
    bool operator==(const SplitLineRow &) const = default;
};

// The open bill's payment panel: the totals, the adjustments, the payment entry with the closing
// rules, and the close itself. Typing in a field changes only this panel.
class BillPaymentViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the bill page")
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(QString cancelledSummary READ cancelledSummary NOTIFY changed)
    // [{key, label, value, toggle}] where toggle is "", "remove" or "restore".
    Q_PROPERTY(QVariantList totalsRows READ totalsRows NOTIFY changed)
    // [{id, text, amount, removable}]
    Q_PROPERTY(QVariantList adjustmentChips READ adjustmentChips NOTIFY changed)
    Q_PROPERTY(bool showDiscountBill READ showDiscountBill NOTIFY changed)
    Q_PROPERTY(bool mayClose READ mayClose NOTIFY changed)
    Q_PROPERTY(QString zeroHint READ zeroHint NOTIFY changed)
    Q_PROPERTY(QVariantList methods READ methods NOTIFY changed)
    Q_PROPERTY(QString method READ method NOTIFY changed)
    Q_PROPERTY(bool showSplit READ showSplit NOTIFY changed)
    // Roles id and label.
    Q_PROPERTY(pelvo::KeyedListModel *splitLines READ splitLines CONSTANT)
    Q_PROPERTY(bool splitComplete READ splitComplete NOTIFY changed)
    // The lines add up to more than the total.
    Q_PROPERTY(bool splitOver READ splitOver NOTIFY changed)
    Q_PROPERTY(QString splitRemaining READ splitRemaining NOTIFY changed)
    Q_PROPERTY(bool showSplitEntry READ showSplitEntry NOTIFY changed)
    Q_PROPERTY(QVariantList splitMethods READ splitMethods NOTIFY changed)
    Q_PROPERTY(QString splitAmountText READ splitAmountText NOTIFY changed)
    Q_PROPERTY(QString splitError READ splitError NOTIFY changed)
    Q_PROPERTY(bool showReceived READ showReceived NOTIFY changed)
    Q_PROPERTY(QString receivedText READ receivedText NOTIFY changed)
    Q_PROPERTY(QString shortText READ shortText NOTIFY changed)
    Q_PROPERTY(ShortState shortState READ shortState NOTIFY changed)
    Q_PROPERTY(QString shortAccepted READ shortAccepted NOTIFY changed)
    Q_PROPERTY(QString overText READ overText NOTIFY changed)
    Q_PROPERTY(QString overpayChoice READ overpayChoice NOTIFY changed)
    Q_PROPERTY(bool tipsEnabled READ tipsEnabled NOTIFY changed)
    Q_PROPERTY(bool showCustomer READ showCustomer NOTIFY changed)
    Q_PROPERTY(QString customerName READ customerName NOTIFY changed)
    Q_PROPERTY(QString customerPhone READ customerPhone NOTIFY changed)
    Q_PROPERTY(QString customerNote READ customerNote NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY changed)
    // A close is under way, or the bill reloads after a change of unknown outcome.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    // What a short payment needs: nothing, it may not close short, a reason, or it has one.
    enum class ShortState { None, Forbidden, Accept, Accepted };
    Q_ENUM(ShortState)

    explicit BillPaymentViewModel(QObject *parent = nullptr);

    // The bill the panel takes payment for, none when the table has no open bill. Another bill
    // than before starts with an empty entry.
    void show(BillHolder *holder, const std::optional<Bill> &open);

    double total() const { return m_open ? double(m_open->total()) : 0; }
    QString cancelledSummary() const;
    QVariantList totalsRows() const;
    QVariantList adjustmentChips() const;
    bool showDiscountBill() const;
    bool mayClose() const { return m_context.mayClose(); }
    QString zeroHint() const;
    QVariantList methods() const;
    QString method() const { return m_state.method; }
    bool showSplit() const;
    KeyedListModel *splitLines() const { return m_splitLines; }
    bool splitComplete() const;
    bool splitOver() const;
    QString splitRemaining() const;
    bool showSplitEntry() const;
    QVariantList splitMethods() const;
    QString splitAmountText() const { return m_state.splitAmountText; }
    QString splitError() const;
    bool showReceived() const;
    QString receivedText() const { return m_state.receivedText; }
    QString shortText() const;
    ShortState shortState() const;
    QString shortAccepted() const;
    QString overText() const;
    QString overpayChoice() const { return m_state.overpayChoice.value_or(QString()); }
    bool tipsEnabled() const { return m_context.rules().tipsEnabled(); }
    bool showCustomer() const;
    QString customerName() const { return m_state.customerNameText; }
    QString customerPhone() const { return m_state.customerPhoneText; }
    QString customerNote() const { return m_state.customerNoteText; }
    QString closeLabel() const;
    bool busy() const;

    const billrules::PaymentPanelState &state() const { return m_state; }

    Q_INVOKABLE void setMethod(const QString &method);
    Q_INVOKABLE void setSplitMethod(const QString &method);
    Q_INVOKABLE void setSplitAmountText(const QString &text);
    Q_INVOKABLE void addSplitLine();
    Q_INVOKABLE void removeSplitLine(int index);
    Q_INVOKABLE void setReceivedText(const QString &text);
    Q_INVOKABLE void setCustomerName(const QString &text);
    Q_INVOKABLE void setCustomerPhone(const QString &text);
    Q_INVOKABLE void setCustomerNote(const QString &text);
    Q_INVOKABLE void setOverpayChoice(const QString &choice);
    // The short payment's reason from the dialog.
    Q_INVOKABLE void acceptShort(const QString &reason, const QString &note);
    // Tells its outcome through toast(); a success ends with closed().
    Q_INVOKABLE void closeBill();

signals:
    void toast(const QString &message, bool isError);
    void closed();

protected:
    void attached(AppContainer *container) override;

private:
    bool payable() const { return m_open && mayClose() && m_open->total() >= 1; }
    // The entry follows the bill and the settings, then the panel redraws.
    void refresh();

    BillContext m_context;
    QPointer<BillHolder> m_holder;
    std::optional<Bill> m_open;
    billrules::PaymentPanelState m_state;
    // One id per split line, in the lines' order.
    QList<QString> m_splitIds;
    int m_nextSplitId = 0;
    RecordListModel<SplitLineRow> *m_splitLines;
};

} // namespace pelvo
