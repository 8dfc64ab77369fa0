#pragma once

#include "forms/formbase.h"
#include "models/keyedlistmodel.h"
#include "records/receivable.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class QQuickItem;

namespace pelvo {

class AppContainer;
class ReceivablesHolder;

// One card's finished texts.
struct ReceivableRow {
    QString id;
    QString customerName;
    QString details;      // table · phone · note · date, the empty ones left out
    qint64 shownAmount = 0; // what is still owed, or for a settled one what was owed
    QString originalText; // "" unless part of an open one was collected
    bool settled = false;
    qint64 outstanding = 0;
    bool operator==(const ReceivableRow &) const = default;
};

[[nodiscard]] ReceivableRow receivableRowOf(const Receivable &receivable, const QString &language, const QString &originalLabel,
                                            const QString &originalAmount);
// The collect field's first text: the outstanding amount with two decimals and a point.
[[nodiscard]] QString collectAmountText(qint64 outstanding, const QString &language = QString());
// The amount typed, in minor units, when it may be collected: 1 ≤ amount ≤ outstanding.
[[nodiscard]] std::optional<qint64> collectableAmount(const QString &text, qint64 outstanding);

// The receivables page: the status shown, the body's state, the total still owed and the cards.
class ReceivablesViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    // QML reads the screen states by their scope.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool showTotal READ showTotal NOTIFY changed)
    Q_PROPERTY(double totalOpen READ totalOpenAmount NOTIFY changed)
    Q_PROPERTY(bool canCollect READ canCollect NOTIFY changed)
    // Roles: receivableId, customerName, details, shownAmount, originalText, settled, outstanding.
    Q_PROPERTY(pelvo::KeyedListModel *rows READ rows CONSTANT)

public:
    // What the body shows; NoBranch: no branch is selected.
    enum class BodyState { NoBranch, Loading, Error, Empty, Content };
    Q_ENUM(BodyState)

    explicit ReceivablesViewModel(QObject *parent = nullptr);
    ReceivablesViewModel(AppContainer *container, QObject *parent);
    ~ReceivablesViewModel() override;

    QString status() const;
    void setStatus(const QString &status);
    BodyState bodyState() const;
    QString errorMessage() const;
    bool refreshing() const;
    bool showTotal() const;
    qint64 totalOpen() const;
    double totalOpenAmount() const { return double(totalOpen()); }
    bool canCollect() const;
    KeyedListModel *rows() const { return m_rows; }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void refresh();
    // The customer's name and outstanding amount of a shown receivable, for the dialog.
    Q_INVOKABLE QString customerNameOf(const QString &id) const;
    Q_INVOKABLE double outstandingOf(const QString &id) const;

protected:
    void attached(AppContainer *container) override;

private:
    void rebuildRows();

    QPointer<ReceivablesHolder> m_holder;
    RecordListModel<ReceivableRow> *m_rows = nullptr;
};

// The collect dialog's entry: the amount typed, the method, and the request while it runs.
class CollectForm : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString receivableId READ receivableId WRITE setReceivableId NOTIFY changed)
    Q_PROPERTY(double outstanding READ outstandingAmount WRITE setOutstandingAmount NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_MOC_INCLUDE(<QQuickItem>)

public:
    explicit CollectForm(QObject *parent = nullptr);
    CollectForm(AppContainer *container, QObject *parent);

    QString receivableId() const { return m_receivableId; }
    void setReceivableId(const QString &id);
    qint64 outstanding() const { return m_outstanding; }
    double outstandingAmount() const { return double(m_outstanding); }
    void setOutstandingAmount(double minor);
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    QString method() const { return m_method; }
    void setMethod(const QString &method);
    bool valid() const { return collectableAmount(m_amountText, m_outstanding).has_value(); }

    // Sends the collection; `view` shows the toasts. closeRequested() after a success, and after a
    // failure whose outcome is unknown (the list reloads to show it); a refusal keeps the dialog.
    Q_INVOKABLE void submit(QQuickItem *view);

signals:
    void closeRequested();

private:
    QCoro::Task<void> submitNow(QPointer<QQuickItem> view);
    // After a collection whose reply was lost: what is still owed, read again, tells.
    QCoro::Task<Settled> settleCollect(QString receivableId, qint64 before, qint64 amount);

    QString m_receivableId;
    qint64 m_outstanding = 0;
    QString m_amountText;
    QString m_method = QStringLiteral("cash");
};

} // namespace pelvo
