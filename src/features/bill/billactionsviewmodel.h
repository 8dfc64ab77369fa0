#pragma once

#include "billcontext.h"
#include "forms/viewmodelbase.h"
#include "providers/billholder.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {


// The changes the bill page makes to its bill (adjustments, cancels, serving, the service charge,
// a reopen), each telling its outcome through toast(), and what the dialogs ask about the items.
class BillActionsViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the bill page")

public:
    explicit BillActionsViewModel(QObject *parent = nullptr);

    // The bill shown (open or last closed) and whether it is the open one.
    void show(BillHolder *holder, const std::optional<Bill> &shown, bool open);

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

    Q_INVOKABLE QString itemName(const QString &itemId) const;
    Q_INVOKABLE int itemQuantity(const QString &itemId) const;
    Q_INVOKABLE bool mayComp() const { return m_context.mayComp(); }
    Q_INVOKABLE bool mayDiscount() const { return m_context.mayDiscount(); }

signals:
    void toast(const QString &message, bool isError);
    void reopenFinished(bool ok);

protected:
    void attached(AppContainer *container) override;

private:
    using Action = std::function<QCoro::Task<std::optional<ApiError>>(BillHolder *)>;
    void run(Action action, QString successKey);
    const BillItem *item(const QString &itemId) const;

    BillContext m_context;
    QPointer<BillHolder> m_holder;
    std::optional<Bill> m_shown;
    bool m_open = false;
};

} // namespace pelvo
