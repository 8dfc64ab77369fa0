#pragma once

#include "forms/formbase.h"
#include "models/keyedlistmodel.h"
#include "records/floor.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace pelvo {

class AppContainer;

// The branches page: for the owner only, the administration list with each row's texts.
class BranchesViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    // QML reads the screen states by their scope.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY changed)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    // Roles branchId, name, slugText ("/" + slug), addressText, isActive, statusText, accessibleName.
    Q_PROPERTY(pelvo::KeyedListModel *rows READ rows CONSTANT)

public:
    // What the body shows.
    enum class BodyState { Loading, Error, Empty, List };
    Q_ENUM(BodyState)

    explicit BranchesViewModel(QObject *parent = nullptr);
    BranchesViewModel(AppContainer *container, QObject *parent);


    bool isOwner() const;
    BodyState bodyState() const;
    QString errorMessage() const;
    bool refreshing() const;
    KeyedListModel *rows() const { return m_rows; }

    // {id, slug, name, address, isActive} of a listed branch; {} when gone.
    Q_INVOKABLE QVariantMap branchData(const QString &branchId) const;
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();

protected:
    void attached(AppContainer *container) override;

private:
    void rebuild();

    RecordListModel<ManagedBranch> *m_rows = nullptr;
};

// Both branch lists load again after a branch write; the picked branch stays while it exists.
void invalidateBranchProviders(AppContainer *container);

// The branch editor: a new branch (slug chosen here, once) or an existing one (name, address,
// open or paused) and its deletion.
class BranchEditorForm : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString branchId READ branchId NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString storedName READ storedName NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    // Written in lower case whatever is typed.
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY changed)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool nameRuleShown READ nameRuleShown NOTIFY changed)
    // The slug rule in red for a typed, invalid slug; else the hint.
    Q_PROPERTY(bool slugRuleShown READ slugRuleShown NOTIFY changed)
    Q_PROPERTY(bool addressRuleShown READ addressRuleShown NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    explicit BranchEditorForm(QObject *parent = nullptr);
    BranchEditorForm(AppContainer *container, QObject *parent);


    Q_INVOKABLE void load(const QVariantMap &branch);

    QString branchId() const { return m_branchId; }
    bool isNew() const { return m_branchId.isEmpty(); }
    QString storedName() const { return m_storedName; }
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString slug() const { return m_slug; }
    void setSlug(const QString &v);
    QString address() const { return m_address; }
    void setAddress(const QString &v);
    bool isActive() const { return m_active; }
    void setActive(bool v);
    bool nameRuleShown() const;
    bool slugRuleShown() const;
    bool addressRuleShown() const;
    bool canSave() const;

    Q_INVOKABLE void save();
    QCoro::Task<bool> saveNow();
    // After the user confirmed.
    Q_INVOKABLE void deleteBranch();
    QCoro::Task<bool> deleteNow();

signals:
    void finished(const QString &message);

protected:
    QString describeError(const ApiError &error) const override;

private:
    QString m_branchId;
    QString m_storedName;
    QString m_name;
    QString m_slug;
    QString m_address;
    bool m_active = true;
};

} // namespace pelvo
