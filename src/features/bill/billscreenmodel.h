/*
 * Gives the bill page one QML element to bind to: a table's bill goes out as ready-made
 * properties, and typed entry and actions come back through invokables. The open bill is held by
 * value in m_open and the payment panel's entry in m_state, and the short inline getters read
 * straight from them. Apart from the two table keys and the fixed list model, the properties share
 * the changed() signal, so a change to any of them must be followed by it. Actions return nothing;
 * their results arrive later as signals.
 */
#pragma once

#include "rules/billrules.h"
#include "providers/billnotifier.h"
#include "container/family.h"
#include "models/keyedlistmodel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// Named here only through pointers and template arguments, so declarations are enough; a source
// that calls into these types needs their headers.
class AppContainer;
class BillNotifier;
class BusinessSettingsHolder;
class FloorClock;
class LastClosedBillNotifier;

// One row of the bill's item list, as the screen draws it.
struct BillLineRow {
    QString id;
    qint64 quantity = 0;
    QString name;
    QString meta;
    bool cancelled = false;
    bool comped = false;
    QString prepStatus;
    bool showPill = false;
    // The three permissions to act start out false, so a row offers nothing until the code that
    // fills it says otherwise.
    bool canServe = false;
    bool canAdjust = false;
    bool canCancel = false;
    qint64 amount = 0;
    // Compares every field, and a field added later joins in by itself. Two rows that differ only
    // in canServe are therefore unequal.
    bool operator==(const BillLineRow &) const = default;
};

// The bill page's logic: which body it shows, the header, the item rows with what each offers,
// the totals, the adjustments, and the payment panel's entry with the closing rules; every action
// on the bill, each telling its outcome through toast(). The page gives the table and its width.
class BillScreenModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString tableId READ tableId WRITE setTableId NOTIFY keysChanged)
    Q_PROPERTY(QString tableName READ tableName WRITE setTableName NOTIFY keysChanged)
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)

    // "loading", "error", "closed", "open" or "none".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY changed)
    // "", "closed" or "void".
    Q_PROPERTY(QString statusPill READ statusPill NOTIFY changed)
    Q_PROPERTY(bool hasOpenBill READ hasOpenBill NOTIFY changed)
    // Roles id, quantity, name, meta, cancelled, comped, prepStatus, showPill, canServe,
    // canAdjust, canCancel, amount.
    Q_PROPERTY(pelvo::KeyedListModel *lines READ lines CONSTANT)

    // The closed-bill panel: its total, its payments [{label, reversal, amount}], the reopen control.
    Q_PROPERTY(double closedTotal READ closedTotal NOTIFY changed)
    Q_PROPERTY(QVariantList closedPayments READ closedPayments NOTIFY changed)
    Q_PROPERTY(bool showReopen READ showReopen NOTIFY changed)

    // The payment panel.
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
    Q_PROPERTY(QVariantList splitLines READ splitLines NOTIFY changed)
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
    // "", "forbidden", "accept" or "accepted".
    Q_PROPERTY(QString shortState READ shortState NOTIFY changed)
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
    Q_PROPERTY(QStringList reasons READ reasons NOTIFY changed)

public:
    // QML creates the element through this constructor, since a QML_ELEMENT type needs one that
    // can be called without arguments.
    explicit BillScreenModel(QObject *parent = nullptr);
    // The parent has no default here on purpose of overload resolution: with one, a call passing a
    // lone nullptr would be ambiguous between the two constructors.
    BillScreenModel(AppContainer *container, QObject *parent);
    ~BillScreenModel() override;

    // The QML engine calls classBegin() before it sets any property and componentComplete() after
    // the component is built, so the table keys can arrive between the two. An object created from
    // C++ gets neither call by itself.
    void classBegin() override;
    void componentComplete() override;

    QString tableId() const { return m_tableId; }
    void setTableId(const QString &id);
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name);
    qreal windowWidth() const { return m_windowWidth; }
    void setWindowWidth(qreal width);

    QString content() const;
    QString errorMessage() const;
    bool expanded() const;
    QString title() const;
    QString metaLine() const;
    QString statusPill() const;
    bool hasOpenBill() const { return m_open.has_value(); }
    // The property is CONSTANT, so QML reads this pointer once and does not look again. Change the
    // rows inside the model; replacing the model would leave the page on the old one.
    KeyedListModel *lines() const { return m_lines; }
    double closedTotal() const;
    QVariantList closedPayments() const;
    bool showReopen() const;
    // Covers the open bill only and gives 0 without one; a closed bill has closedTotal(). The
    // integer becomes a double because that is QML's number type, which is exact for whole values
    // up to 2^53.
    double total() const { return m_open ? double(m_open->total()) : 0; }
    QString cancelledSummary() const;
    QVariantList totalsRows() const;
    QVariantList adjustmentChips() const;
    bool showDiscountBill() const;
    bool mayClose() const;
    QString zeroHint() const;
    QVariantList methods() const;
    QString method() const { return m_state.method; }
    bool showSplit() const;
    QVariantList splitLines() const;
    bool splitComplete() const;
    bool splitOver() const;
    QString splitRemaining() const;
    bool showSplitEntry() const;
    QVariantList splitMethods() const;
    QString splitAmountText() const { return m_state.splitAmountText; }
    QString splitError() const;
    bool showReceived() const;
    // Hands back the entry as text, so a half-typed amount can stay in the field without first
    // being a valid number.
    QString receivedText() const { return m_state.receivedText; }
    QString shortText() const;
    QString shortState() const;
    QString shortAccepted() const;
    QString overText() const;
    // An unset choice reads as an empty string, so QML sees no difference between no choice and an
    // empty one; C++ code that needs to tell them apart can go through panelState().
    QString overpayChoice() const { return m_state.overpayChoice.value_or(QString()); }
    bool tipsEnabled() const;
    bool showCustomer() const;
    QString customerName() const { return m_state.customerNameText; }
    QString customerPhone() const { return m_state.customerPhoneText; }
    QString customerNote() const { return m_state.customerNoteText; }
    QString closeLabel() const;
    bool busy() const;
    QStringList reasons() const;

    // Refers to the live state rather than a copy: later entry shows through it, and it must not
    // outlive the model.
    const billrules::PaymentPanelState &panelState() const { return m_state; }

    // Entry.
    Q_INVOKABLE void setMethod(const QString &method);
    Q_INVOKABLE void setSplitMethod(const QString &method);
    Q_INVOKABLE void setSplitAmountText(const QString &text);
    Q_INVOKABLE void addSplitLine();
    // Addresses the line by position, not by an id, so an index taken before another add or remove
    // may no longer mean the same line.
    Q_INVOKABLE void removeSplitLine(int index);
    Q_INVOKABLE void setReceivedText(const QString &text);
    Q_INVOKABLE void setCustomerName(const QString &text);
    Q_INVOKABLE void setCustomerPhone(const QString &text);
    Q_INVOKABLE void setCustomerNote(const QString &text);
    Q_INVOKABLE void setOverpayChoice(const QString &choice);
    // The short payment's reason from the dialog.
    Q_INVOKABLE void acceptShort(const QString &reason, const QString &note);

    // Actions; each tells its outcome through toast().
    Q_INVOKABLE void closeBill();
    Q_INVOKABLE void discountBill(const QString &reason, const QString &note, const QString &kind, double value);
    Q_INVOKABLE void compItem(const QString &itemId, const QString &reason, const QString &note);
    Q_INVOKABLE void discountItem(const QString &itemId, const QString &reason, const QString &note, const QString &kind,
                                  double value);
    Q_INVOKABLE void cancelItem(const QString &itemId, const QString &reason, int quantity);
    Q_INVOKABLE void serveItem(const QString &itemId);
    Q_INVOKABLE void removeAdjustment(const QString &adjustmentId);
    Q_INVOKABLE void toggleServiceWaiver();
    // Answers through reopenFinished(ok).
    Q_INVOKABLE void reopen(const QString &reason);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void addOrder();
    Q_INVOKABLE void back();

    // For the dialogs.
    Q_INVOKABLE QString itemName(const QString &itemId) const;
    Q_INVOKABLE int itemQuantity(const QString &itemId) const;
    Q_INVOKABLE bool mayComp() const;
    Q_INVOKABLE bool mayDiscount() const;

signals:
    void keysChanged();
    // Shared by nearly all properties, so one emit makes QML re-read every binding on them. Update
    // all the state first and emit afterwards, or bindings will read a half-updated model.
    void changed();
    void toast(const QString &message, bool isError);
    void reopenFinished(bool ok);
    // A successful close: the page is left.
    void closed();

private:
    void bind();
    void rebuild();
    bool can(Permission permission) const;
    BillRules rules() const;
    BusinessSettings settings() const;
    // The bill the page shows: the open one, else the last closed one.
    const Bill *shownBill() const;
    // Overloads the tr(const char *) that Q_OBJECT adds to the class. A plain "..." literal would
    // pick Qt's version, so pass the key as a QString, for example with the _s suffix.
    QString tr(const QString &key, const QVariantMap &args = {}) const;
    QString money(qint64 amount) const;
    QString methodLabel(const QString &method) const;
    // The action is an asynchronous task that ends with an ApiError or with an empty optional when
    // there is none. Both arguments are taken by value because a coroutine lambda keeps its
    // captures in the closure, not in its own frame: the function object has to stay alive until
    // the task has finished.
    void runAction(std::function<QCoro::Task<std::optional<ApiError>>(BillNotifier *)> action, QString successKey);

    // A QPointer turns null when its object is destroyed, so test it before each use, and again
    // after any asynchronous wait.
    QPointer<AppContainer> m_container;
    QString m_tableId, m_tableName;
    qreal m_windowWidth = 0;
    bool m_complete = false;

    Lease<QString, BillNotifier> m_bill;
    Lease<QString, LastClosedBillNotifier> m_lastClosed;
    QPointer<BusinessSettingsHolder> m_settings;
    QPointer<FloorClock> m_clock;
    // Keeps the handles so that these connections can be dropped as a group while the model lives
    // on.
    QList<QMetaObject::Connection> m_connections;

    // Empty means that there is no open bill to show, which is what hasOpenBill() and total()
    // test.
    std::optional<Bill> m_open;
    QString m_openId;
    billrules::PaymentPanelState m_state;
    // Has no initial value here, so each constructor must set it, directly or by delegating,
    // before lines() can be called.
    RecordListModel<BillLineRow> *m_lines;
};

} // namespace pelvo
