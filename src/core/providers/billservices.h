#pragma once

#include "container/holderfamily.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class BillHolder;
class BillRepository;
class KitchenRepository;
class LastClosedBillHolder;

// The bill repository and the per-table bill holders, one set per container, made on first use.
class BillServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // One BillHolder per table id, for HolderLease.
    Q_PROPERTY(pelvo::HolderFamily *bills READ billsFamily CONSTANT)
    // One LastClosedBillHolder per table id.
    Q_PROPERTY(pelvo::HolderFamily *lastClosed READ lastClosedFamily CONSTANT)

public:
    explicit BillServices(AppContainer *container);

    static BillServices *create(QQmlEngine *engine, QJSEngine *);

    BillRepository *repository() const { return m_repository; }
    KeyedFamily<BillHolder> *bills() const { return m_bills; }
    KeyedFamily<LastClosedBillHolder> *lastClosedBills() const { return m_lastClosed; }
    HolderFamily *billsFamily() const { return m_bills; }
    HolderFamily *lastClosedFamily() const { return m_lastClosed; }

    // The floor's table list of the branch is out of date (a bill opened or closed here).
    void markTablesStale(const QString &branchId) { emit tablesStale(branchId); }

signals:
    // The floor's table holder of this branch reloads on it.
    void tablesStale(const QString &branchId);

private:
    void onUserChanged();

    QPointer<AppContainer> m_container;
    BillRepository *m_repository;
    KitchenRepository *m_kitchen;
    // Made before the last-closed family, so it goes first and its holders can still let go of theirs.
    KeyedFamily<BillHolder> *m_bills = nullptr;
    KeyedFamily<LastClosedBillHolder> *m_lastClosed = nullptr;
    std::optional<QString> m_userId;
};

} // namespace pelvo
