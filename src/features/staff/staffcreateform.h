#pragma once

#include "staffformbase.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The new-member form. The one-time credentials of a created member go straight to the window's
// presenter; while the request runs the form is disabled and its sheet cannot be dismissed.
// When the reply is lost and the reloaded list shows the account, its password is lost with it:
// the form says so and offers the password reset of that member, which gives new credentials.
class StaffCreateForm : public pelvo::StaffFormBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(bool showNameRule READ showNameRule NOTIFY changed)
    Q_PROPERTY(bool emailInvalid READ emailInvalid NOTIFY changed)
    Q_PROPERTY(QVariantList roleOptions READ roleOptions NOTIFY changed)
    Q_PROPERTY(bool roleFixed READ roleFixed NOTIFY changed)
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY changed)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY changed)
    Q_PROPERTY(QString roleHint READ roleHint NOTIFY changed)
    Q_PROPERTY(bool showPermissions READ showPermissions NOTIFY changed)
    Q_PROPERTY(QVariantList permissionGroups READ permissionGroups NOTIFY changed)
    Q_PROPERTY(QVariantList branchChoices READ branchChoices NOTIFY changed)
    Q_PROPERTY(bool noBranches READ noBranches NOTIFY changed)
    Q_PROPERTY(bool showBranchesRule READ showBranchesRule NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    // The member whose account was created without its reply: the reset is offered for it.
    Q_PROPERTY(QString createdMemberId READ createdMemberId NOTIFY changed)
    Q_PROPERTY(QString createdNote READ createdNote NOTIFY changed)

public:
    explicit StaffCreateForm(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    // Only past the limit: an empty name keeps the button off without a note.
    bool showNameRule() const { return staff::codePointCount(staff::trimmedText(m_name)) > staff::kMaxNameCodePoints; }
    bool emailInvalid() const { return !staff::trimmedText(m_email).isEmpty() && !staff::isValidStaffEmail(m_email); }
    QVariantList roleOptions() const;
    bool roleFixed() const { return m_roles.size() == 1; }
    int role() const { return int(m_role); }
    void setRole(int role);
    QString roleLabel() const { return m_context.roleLabel(m_role); }
    QString roleHint() const;
    bool showPermissions() const { return m_role == Role::custom; }
    QVariantList permissionGroups() const;
    QVariantList branchChoices() const { return staff::branchChoicesView(m_offered, m_branchIds); }
    bool noBranches() const { return m_offered.isEmpty(); }
    bool showBranchesRule() const { return !m_offered.isEmpty() && m_branchIds.isEmpty(); }
    bool valid() const;
    bool canSubmit() const { return !busy() && m_createdId.isEmpty() && valid(); }
    QString createdMemberId() const { return m_createdId; }
    QString createdNote() const;
    const QList<Role> &roles() const { return m_roles; }
    const QStringList &selectedBranchIds() const { return m_branchIds; }

public slots:
    void toggleBranch(const QString &id);
    void togglePermission(int permission);
    void submit();
    // New one-time credentials for the member created without its reply.
    void resetCreatedPassword();

signals:
    void closeRequested();

protected:
    void startForm() override;

private:
    QCoro::Task<void> run();
    QCoro::Task<void> runReset();
    // After a lost reply: the member with the typed address, if the reloaded list has one.
    QCoro::Task<Settled> findCreated(QString email);

    QList<Role> m_roles;
    QList<Branch> m_offered;
    QString m_name;
    QString m_email;
    Role m_role = Role::waiter;
    PermissionSet m_permissions;
    QStringList m_branchIds;
    QString m_createdId;
    QString m_createdName;
};

} // namespace pelvo
