#pragma once

#include "container/family.h"
#include "models/keyedlistmodel.h"
#include "records/kitchen.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include "forms/viewmodelbase.h"
#include <QQuickItem>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pelvo {

class AppContainer;
class ApiError;
class KitchenServices;
class KitchenTicketsHolder;

// One ticket as the card shows it, worked out for one moment.
struct KitchenTicketView {
    QString orderId;
    QString tableName;
    QString waiterName;
    QString openedAt; // local hour and minute
    QString note;
    int minutes = 0;
    QString urgency; // the chip's colour
    QString outline; // "ready", "late" or ""
    bool allReady = false;
    bool canStart = false;
    bool canFinish = false;
    QVariantList items;

    const QString &id() const { return orderId; }
    bool operator==(const KitchenTicketView &) const = default;
};

// Builds the card of one ticket at `now`; `allStations` shows the bar tag on bar items.
[[nodiscard]] KitchenTicketView kitchenTicketView(const KitchenTicket &ticket, const QDateTime &now, bool allStations);

// The kitchen screen's view-model: the board of the selected branch for the chosen station, the
// cards' figures, the item actions and their transitions, the station filter and the mute switch.
class KitchenBoard : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    // One row per ticket in board order; roles orderId, tableName, waiterName, openedAt, note,
    // minutes, urgency, outline, allReady, canStart, canFinish, items (a list of maps: id,
    // quantity, name, note, cancelled, cancelReason, barTag, status, statusKey, statusColor,
    // statusIcon, canAdvance, canUndo).
    Q_PROPERTY(pelvo::KeyedListModel *tickets READ tickets CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY boardChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY boardChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY boardChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY boardChanged)
    Q_PROPERTY(int ticketCount READ ticketCount NOTIFY boardChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY boardChanged)
    Q_PROPERTY(QString station READ station NOTIFY stationChanged)
    Q_PROPERTY(bool allStations READ allStations NOTIFY stationChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(bool showBranchPicker READ showBranchPicker NOTIFY branchesChanged)
    Q_PROPERTY(QString branchId READ branchId NOTIFY branchesChanged)
    // Where failures show their toast; none is shown while it is hidden.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit KitchenBoard(QObject *parent = nullptr);
    ~KitchenBoard() override;

    // Made from QML the board takes its engine's container; tests hand theirs in.
    void setContainer(AppContainer *container);

    KeyedListModel *tickets() const { return m_model; }
    bool loading() const;
    bool failed() const;
    QString errorMessage() const;
    bool empty() const;
    int ticketCount() const;
    int itemCount() const;
    QString station() const;
    bool allStations() const;
    bool muted() const;
    bool showBranchPicker() const;
    QString branchId() const { return m_key; }
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    KitchenTicketsHolder *holder() const { return m_lease.get(); }

    // "all", "kitchen" or "bar".
    Q_INVOKABLE void chooseStation(const QString &value);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void chooseBranch(const QString &branchId);
    // The error state's retry: loads again from scratch.
    Q_INVOKABLE void retry();
    // Pull to refresh: quiet, without the chime.
    Q_INVOKABLE void refresh();
    // A tap on an item row, and its undo.
    Q_INVOKABLE void advance(const QString &itemId);
    Q_INVOKABLE void undo(const QString &itemId);
    // The card's footer: start the queued items, mark the rest ready, serve the whole ticket.
    Q_INVOKABLE void startTicket(const QString &orderId);
    Q_INVOKABLE void finishTicket(const QString &orderId);
    Q_INVOKABLE void serveTicket(const QString &orderId);
    Q_INVOKABLE int columnsFor(qreal width) const;

    // Runs every action: nothing for no ids; a refusal shows its error toast while the view is shown.
    void applyPrepStatus(const QStringList &ids, PrepStatus status);
    // "Now" for the minutes open; the system clock by default.
    void setNowFunction(std::function<QDateTime()> now);
    // The cards again for the present moment (the board's own timer calls it every 15 s).
    void tick() { rebuild(); }

protected:
    void attached(AppContainer *container) override;

signals:
    void boardChanged();
    void stationChanged();
    void mutedChanged();
    void branchesChanged();
    void viewChanged();

private:
    void followBranch();
    void rebuild();
    void onFailed(const ApiError &error);
    std::optional<KitchenTicket> ticketOf(const QString &orderId) const;
    std::optional<KitchenTicketItem> itemOf(const QString &itemId) const;

    QPointer<KitchenServices> m_services;
    RecordListModel<KitchenTicketView> *m_model;
    Lease<QString, KitchenTicketsHolder> m_lease;
    QString m_key;
    bool m_hasKey = false;
    QList<QMetaObject::Connection> m_holderConnections;
    QPointer<QQuickItem> m_view;
    std::function<QDateTime()> m_now;
    QTimer m_tick;
};

} // namespace pelvo
