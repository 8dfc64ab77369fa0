#pragma once

#include "container/holderfamily.h"
#include "holders/stateholder.h"
#include "records/floor.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

class BillRepository;
class KitchenRepository;
class RealtimeFeed;
class RealtimeSubscription;

// A table's most recently closed or voided bill, so the bill page can still show and reopen it.
class LastClosedBillHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out by the bill services")
    Q_PROPERTY(bool hasBill READ hasBill NOTIFY billChanged)
    Q_PROPERTY(QString billId READ billId NOTIFY billChanged)

public:
    explicit LastClosedBillHolder(QString tableId, QObject *parent = nullptr);

    const std::optional<Bill> &bill() const { return m_bill; }
    bool hasBill() const { return m_bill.has_value(); }
    QString billId() const { return m_bill ? m_bill->id() : QString(); }
    void setBill(std::optional<Bill> bill);

signals:
    void billChanged();

private:
    QString m_tableId;
    std::optional<Bill> m_bill;
};

// One table's open bill (or none). Any realtime event that names the table reloads it at once and
// quietly; when a shown bill is gone after such a reload, it is fetched by id and, when closed or
// voided, handed to the table's LastClosedBillHolder.
class BillHolder : public StateHolder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out by the bill services")
    Q_PROPERTY(QString tableId READ tableId CONSTANT)
    Q_PROPERTY(bool hasBill READ hasBill NOTIFY dataChanged)
    Q_PROPERTY(QString billId READ billId NOTIFY dataChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY dataChanged)
    // The bill reloads after a change whose outcome is unknown; nothing new is sent meanwhile.
    Q_PROPERTY(bool settling READ settling NOTIFY settlingChanged)

public:
    using TablesStale = std::function<void(const QString &branchId)>;

    BillHolder(QString tableId, BillRepository *repository, RealtimeFeed *feed, KeyedFamily<LastClosedBillHolder> *lastClosed,
                 TablesStale tablesStale, QObject *parent = nullptr);
    ~BillHolder() override;

    QString tableId() const { return m_tableId; }
    bool hasData() const override { return m_loaded; }
    // The open bill; none while loading, on error, or when the table has none.
    const std::optional<Bill> &bill() const { return m_bill; }
    bool hasBill() const { return m_bill.has_value(); }
    QString billId() const { return m_bill ? m_bill->id() : QString(); }
    qint64 total() const { return m_bill ? m_bill->total() : 0; }

    // A bill another step received (an order's reply, a reopen) becomes the loaded value.
    void setBill(std::optional<Bill> bill);
    // Quiet reload: a failure while a value is shown is dropped.
    void refreshBill() { reload(); }
    // Closes the held bill; none on success, when the holder holds no bill any more.
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> closeOpenBill(QList<Payment> payments,
                                                                     std::optional<AdjustReason> acceptShort = std::nullopt,
                                                                     std::optional<QString> overpay = std::nullopt);
    using Mutation = std::function<QCoro::Task<ApiResult<Bill>>(BillRepository *repository, const Bill &held)>;
    // Whether the bill read again after a change of unknown outcome shows the change applied.
    using Applied = std::function<bool(const Bill &before, const std::optional<Bill> &after)>;
    // One repository call for the held bill; its returned bill becomes the value. A reply lost
    // after the service applied the change reads as success once the reload shows it (`applied`).
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> runBillMutation(Mutation mutation, Applied applied = {});

    [[nodiscard]] QCoro::Task<std::optional<ApiError>> applyDiscount(AdjustReason reason, QString kind, qint64 value,
                                                                      std::optional<QString> itemId);
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> applyComp(QString itemId, AdjustReason reason);
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> removeAdjustment(QString adjustmentId);
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> setServiceWaived(bool waived);
    // Needs no loaded bill: the item names it.
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> applyCancel(QString itemId, QString reason, std::optional<qint64> quantity);
    // Marks the items served through the kitchen's call, then reloads the bill.
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> markItemServed(QStringList itemIds);
    // The reopened bill becomes the open one; the last closed one is cleared and the branch's
    // table list reloads.
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> reopenTableBill(QString billId, QString reason);
    void setKitchenRepository(KitchenRepository *repository);

    // Whether nobody can tell if a failed change reached the service: no reply, a time-out, an
    // unreadable answer, a server fault.
    [[nodiscard]] static bool outcomeUnknown(const ApiError &error);
    bool settling() const { return m_settling; }

    // Another user signed in: what was shown was theirs.
    void restartForUser() { restart(); }

signals:
    void settlingChanged();

protected:
    void startLoad(quint64 generation, bool quiet) override;
    void clearData() override;

private:
    QCoro::Task<void> run(quint64 generation, bool quiet, std::optional<Bill> remembered);
    QCoro::Task<void> billVanished(QString billId);
    // Loads the open bill again and takes it; used before a failed change of unknown outcome
    // reports back, so the next attempt starts from what the service holds. Gives what it read
    // (none when the reload failed too).
    QCoro::Task<std::optional<std::optional<Bill>>> settle();
    void setSettling(bool settling);
    LastClosedBillHolder *lastClosed() const;

    QString m_tableId;
    QPointer<BillRepository> m_repository;
    QPointer<KeyedFamily<LastClosedBillHolder>> m_lastClosedFamily;
    LastClosedBillHolder *m_lastClosed = nullptr;
    TablesStale m_tablesStale;
    QPointer<KitchenRepository> m_kitchen;
    RealtimeSubscription *m_subscription = nullptr;
    bool m_settling = false;
    bool m_loaded = false;
    std::optional<Bill> m_bill;
};

} // namespace pelvo
