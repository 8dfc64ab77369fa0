#pragma once

#include "forms/formbase.h"
#include "models/keyedlistmodel.h"
#include "records/floor.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace pelvo {

class AppContainer;
class TablesNotifier;

// One line of the administration list: an area heading, or a table of that area.
struct AdminRow {
    QString key;
    bool heading = false;
    QString headingText;
    TableInfo table;
    QString statusKind; // inactive, free, busy
    QString statusText;
    QString seatsText;
    QString accessibleName;
    bool firstInGroup = false;
    bool lastInGroup = false;
    bool operator==(const AdminRow &) const = default;
};

// The table administration page: the selected branch's tables by area, reorder mode with its
// serialised saves, deletes and QR rotation. QML lays it out; every rule is here.
class TablesAdminViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject *tables READ tablesObject WRITE setTablesObject NOTIFY tablesChanged)
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY branchChanged)
    // loading, error, empty, reorder, list; only meaningful with a branch.
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY bodyStateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY bodyStateChanged)
    Q_PROPERTY(pelvo::KeyedListModel *rows READ rows CONSTANT)
    Q_PROPERTY(pelvo::KeyedListModel *reorderRows READ reorderRows CONSTANT)
    Q_PROPERTY(bool reordering READ reordering WRITE setReordering NOTIFY reorderingChanged)
    Q_PROPERTY(bool canReorder READ canReorder NOTIFY shownChanged)
    // A reorder save is running: dragging waits for it.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(int count READ count NOTIFY shownChanged)
    Q_PROPERTY(QStringList areaSuggestions READ areaSuggestions NOTIFY shownChanged)
    // The selected branch's record is known: its name heads the page, its slug is in the links.
    Q_PROPERTY(bool hasBranchRecord READ hasBranchRecord NOTIFY branchChanged)
    Q_PROPERTY(QString branchName READ branchName NOTIFY branchChanged)
    Q_PROPERTY(QString branchSlug READ branchSlug NOTIFY branchChanged)

public:
    explicit TablesAdminViewModel(QObject *parent = nullptr);
    TablesAdminViewModel(AppContainer *container, QObject *parent);

    void classBegin() override {}
    void componentComplete() override;

    QObject *tablesObject() const;
    void setTablesObject(QObject *tables);
    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    QString bodyState() const;
    QString errorMessage() const;
    KeyedListModel *rows() const { return m_rows; }
    KeyedListModel *reorderRows() const { return m_reorderRows; }
    bool reordering() const { return m_reordering; }
    void setReordering(bool on);
    bool canReorder() const { return m_branchId.size() > 0 && shown().size() >= 2; }
    bool saving() const { return m_saving; }
    int count() const { return int(shown().size()); }
    QStringList areaSuggestions() const;
    bool hasBranchRecord() const { return m_branch.has_value(); }
    QString branchName() const { return m_branch ? m_branch->name() : QString(); }
    QString branchSlug() const { return m_branch ? m_branch->slug() : QString(); }

    // What the list shows: the order being saved while there is one, else the holder's tables.
    QList<TableInfo> shown() const;

    // {id, name, area, capacity ("" or digits), isActive, qrCode} of a shown table; {} when gone.
    Q_INVOKABLE QVariantMap tableData(const QString &tableId) const;
    // The guest link of a table from its token, "" when no valid http(s) link comes out.
    Q_INVOKABLE QString linkFor(const QString &qrCode) const;

    // Moves a table; nothing for equal indexes or while a save runs. False when refused.
    Q_INVOKABLE bool move(int oldIndex, int newIndex);
    QCoro::Task<bool> moveNow(int oldIndex, int newIndex);
    // Keyboard reorder: one place up (-1) or down (+1).
    Q_INVOKABLE bool moveBy(const QString &tableId, int delta);
    Q_INVOKABLE void deleteTable(const QString &tableId);
    QCoro::Task<bool> deleteNow(QString tableId);
    // A new token for the table; emits rotated() with the new link when the page is still there.
    Q_INVOKABLE void rotateQr(const QString &tableId);
    QCoro::Task<std::optional<QString>> rotateNow(QString tableId);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();

signals:
    void tablesChanged();
    void branchChanged();
    void bodyStateChanged();
    void shownChanged();
    void reorderingChanged();
    void savingChanged();
    void toast(const QString &message, bool isError);
    void rotated(const QString &tableId, const QString &qrCode);
    void rotateFinished(const QString &tableId);

private:
    void attach(AppContainer *container);
    void rebuild();
    void followBranch();
    void setSaving(bool saving);
    QString t(const char *key, const QVariantMap &args = {}) const;

    QPointer<AppContainer> m_container;
    QPointer<TablesNotifier> m_holder;
    QList<QMetaObject::Connection> m_holderConnections;
    QString m_branchId;
    std::optional<Branch> m_branch;
    bool m_reordering = false;
    bool m_saving = false;
    std::optional<QList<TableInfo>> m_localOrder;
    RecordListModel<AdminRow> *m_rows;
    RecordListModel<TableInfo> *m_reorderRows;
};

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

// The QR dialog of one table: the link, its code as an image, copy, open, export and rotation.
class TableQrModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The page's view-model: rotation runs there, so it finishes when the dialog is closed.
    Q_PROPERTY(QObject *admin READ adminObject WRITE setAdminObject NOTIFY changed)
    Q_PROPERTY(QString tableId READ tableId WRITE setTableId NOTIFY changed)
    Q_PROPERTY(QString tableName READ tableName WRITE setTableName NOTIFY changed)
    Q_PROPERTY(QString qrCode READ qrCode WRITE setQrCode NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(bool hasToken READ hasToken NOTIFY changed)
    Q_PROPERTY(bool linkValid READ linkValid NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit TableQrModel(QObject *parent = nullptr);
    TableQrModel(AppContainer *container, QObject *parent);

    void classBegin() override {}
    void componentComplete() override;

    QObject *adminObject() const;
    void setAdminObject(QObject *admin);
    QString tableId() const { return m_tableId; }
    void setTableId(const QString &v);
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &v);
    QString qrCode() const { return m_qrCode; }
    void setQrCode(const QString &v);
    QString link() const { return m_link; }
    bool hasToken() const { return !m_qrCode.isEmpty(); }
    bool linkValid() const { return !m_link.isEmpty(); }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void openLink();
    // `origin`: the export button's rectangle on screen.
    Q_INVOKABLE void exportPng(const QRectF &origin = QRectF());
    // After the user confirmed.
    Q_INVOKABLE void rotate();

signals:
    void changed();
    void toast(const QString &message, bool isError);

private:
    void rebuildLink();
    QString t(const char *key, const QVariantMap &args = {}) const;

    QPointer<AppContainer> m_container;
    QPointer<TablesAdminViewModel> m_admin;
    QString m_tableId;
    QString m_tableName;
    QString m_qrCode;
    QString m_link;
    bool m_busy = false;
};

} // namespace pelvo
