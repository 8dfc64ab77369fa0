#pragma once

#include "forms/formbase.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace pelvo {

class AppContainer;

// The table editor: the full form of administration (name, area, capacity, active) or, with
// `quick`, the floor's short add form (name and area, no rules checked, failures as toasts).
class TableEditorForm : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY changed)
    // "" for a new table; set with load().
    Q_PROPERTY(QString tableId READ tableId NOTIFY changed)
    Q_PROPERTY(QString storedName READ storedName NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(bool quick READ quick WRITE setQuick NOTIFY changed)
    Q_PROPERTY(QStringList areaSuggestions READ areaSuggestions WRITE setAreaSuggestions NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString area READ area WRITE setArea NOTIFY changed)
    Q_PROPERTY(QString capacity READ capacity WRITE setCapacity NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool nameRuleShown READ nameRuleShown NOTIFY changed)
    Q_PROPERTY(bool areaRuleShown READ areaRuleShown NOTIFY changed)
    Q_PROPERTY(bool capacityRuleShown READ capacityRuleShown NOTIFY changed)
    // The suggestions still worth offering: not empty, not the area already typed.
    Q_PROPERTY(QStringList offeredAreas READ offeredAreas NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    explicit TableEditorForm(QObject *parent = nullptr);
    TableEditorForm(AppContainer *container, QObject *parent);

    // Starts editing `table` (from TablesAdminViewModel::tableData).
    Q_INVOKABLE void load(const QVariantMap &table);

    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    QString tableId() const { return m_tableId; }
    QString storedName() const { return m_storedName; }
    bool isNew() const { return m_tableId.isEmpty(); }
    bool quick() const { return m_quick; }
    void setQuick(bool quick);
    QStringList areaSuggestions() const { return m_suggestions; }
    void setAreaSuggestions(const QStringList &list);
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString area() const { return m_area; }
    void setArea(const QString &v);
    QString capacity() const { return m_capacity; }
    void setCapacity(const QString &v);
    bool isActive() const { return m_active; }
    void setActive(bool v);
    bool nameRuleShown() const;
    bool areaRuleShown() const;
    bool capacityRuleShown() const;
    QStringList offeredAreas() const;
    bool canSave() const;

    Q_INVOKABLE void save();
    QCoro::Task<bool> saveNow();
    // After the user confirmed.
    Q_INVOKABLE void deleteTable();
    QCoro::Task<bool> deleteNow();

signals:
    // The sheet closes and shows `message`.
    void finished(const QString &message);
    void failed(const QString &message);

protected:
    QString describeError(const ApiError &error) const override;

private:
    void refreshHolder();
    QString t(const char *key) const;
    // After a lost reply: whether the branch's tables now hold what was sent.
    QCoro::Task<Settled> settleSave(QString name, QString area, std::optional<qint64> capacity, bool active);
    QCoro::Task<Settled> settleDelete();
    QString m_branchId;
    QString m_tableId;
    QString m_storedName;
    bool m_quick = false;
    QStringList m_suggestions;
    QString m_name;
    QString m_area;
    QString m_capacity;
    bool m_active = true;
};

} // namespace pelvo
