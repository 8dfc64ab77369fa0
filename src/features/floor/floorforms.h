#pragma once

#include "forms/formbase.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace pelvo {

class AppContainer;

// The add-table dialog: two inputs and the busy flag. A save sends the trimmed name (also when
// empty: the service's refusal is the message) and the trimmed area, left out when empty; a
// success refreshes the branch's tables.
class AddTableForm : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString area READ area WRITE setArea NOTIFY changed)

public:
    explicit AddTableForm(QObject *parent = nullptr);
    AddTableForm(AppContainer *container, QObject *parent);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString area() const { return m_area; }
    void setArea(const QString &area);

    // Ignored while a save runs.
    Q_INVOKABLE void save();
    QCoro::Task<bool> saveNow();

signals:
    void saved(const QString &tableId);
    void failed(const QString &message);

private:
    QString m_branchId;
    QString m_name;
    QString m_area;
};

} // namespace pelvo
