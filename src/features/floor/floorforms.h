#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace pelvo {

class AppContainer;

// The add-table dialog: two inputs and the busy flag. A save sends the trimmed name (also when
// empty: the service's refusal is the message) and the trimmed area, left out when empty; a
// success refreshes the branch's tables.
class AddTableForm : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString area READ area WRITE setArea NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit AddTableForm(QObject *parent = nullptr);
    AddTableForm(AppContainer *container, QObject *parent);

    void classBegin() override {}
    void componentComplete() override;

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString area() const { return m_area; }
    void setArea(const QString &area);
    bool busy() const { return m_busy; }

    // Ignored while a save runs.
    Q_INVOKABLE void save();
    QCoro::Task<bool> saveNow();

signals:
    void changed();
    void busyChanged();
    void saved(const QString &tableId);
    void failed(const QString &message);

private:
    void setBusy(bool busy);

    QPointer<AppContainer> m_container;
    QString m_branchId;
    QString m_name;
    QString m_area;
    bool m_busy = false;
};

} // namespace pelvo
