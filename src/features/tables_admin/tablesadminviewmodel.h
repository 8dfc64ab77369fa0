#pragma once

#include "forms/formbase.h"
#include "models/keyedlistmodel.h"
#include "records/floor.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace pelvo {

class AppContainer;
class TablesHolder;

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
class TablesAdminViewModel : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    // QML reads the screen states by their scope.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QObject *tables READ tablesObject WRITE setTablesObject NOTIFY tablesChanged)
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY branchChanged)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY bodyStateChanged)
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
    // What the body shows; only meaningful with a branch.
    enum class BodyState { Loading, Error, Empty, Reorder, List };
    Q_ENUM(BodyState)

    explicit TablesAdminViewModel(QObject *parent = nullptr);
    TablesAdminViewModel(AppContainer *container, QObject *parent);

    QObject *tablesObject() const;
    void setTablesObject(QObject *tables);
    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    BodyState bodyState() const;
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
    // `currentCode`: the token shown, when the list may not hold the table.
    Q_INVOKABLE void rotateQr(const QString &tableId, const QString &currentCode = QString());
    QCoro::Task<std::optional<QString>> rotateNow(QString tableId, QString currentCode = QString());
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

protected:
    void attached(AppContainer *container) override;
    QString describeError(const ApiError &error) const override;

private:
    void rebuild();
    void followBranch();
    void setSaving(bool saving);
    QString t(const char *key, const QVariantMap &args = {}) const;

    QPointer<TablesHolder> m_holder;
    QList<QMetaObject::Connection> m_holderConnections;
    QString m_branchId;
    std::optional<Branch> m_branch;
    bool m_reordering = false;
    bool m_saving = false;
    std::optional<QList<TableInfo>> m_localOrder;
    RecordListModel<AdminRow> *m_rows;
    RecordListModel<TableInfo> *m_reorderRows;
};

} // namespace pelvo
