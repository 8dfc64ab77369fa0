/*
 * Exposes one staff member to QML as facts to show, form fields to edit and actions to run. All
 * properties share the changed() signal, so one edit makes QML read the bound ones again, and
 * derived values such as canSave() are computed on each read instead of being stored. Setting the
 * context and the member id, in either order, fills the form through startForm(); the slots then
 * work on that form.
 */
#pragma once

#include "staffformbase.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The detail and edit sheet of one member. Editable members get the form; the save sends only
// what changed. While a request runs everything is disabled and the sheet cannot be dismissed.
class StaffDetailViewModel : public pelvo::StaffFormBase
{
    Q_OBJECT
    QML_ELEMENT
    // Set once from the list; the member is read from the staff list as it is then.
    Q_PROPERTY(QString memberId READ memberId WRITE setMemberId NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(int role READ role NOTIFY changed)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool showNameRule READ showNameRule NOTIFY changed)
    Q_PROPERTY(QVariantList branchChoices READ branchChoices NOTIFY changed)
    Q_PROPERTY(bool showBranchesRule READ showBranchesRule NOTIFY changed)
    Q_PROPERTY(bool editingPermissions READ editingPermissions NOTIFY changed)
    Q_PROPERTY(QVariantList permissionGroups READ permissionGroups NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool changedValues READ changedValues NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString branchSummary READ branchSummary NOTIFY changed)
    Q_PROPERTY(QString lastLoginText READ lastLoginText NOTIFY changed)
    Q_PROPERTY(QString readOnlyNote READ readOnlyNote NOTIFY changed)
    Q_PROPERTY(bool canViewActivity READ canViewActivity NOTIFY changed)
    Q_PROPERTY(QString removeTitle READ removeTitle NOTIFY changed)
    Q_PROPERTY(QString resetTitle READ resetTitle NOTIFY changed)

public:
    explicit StaffDetailViewModel(QObject *parent = nullptr);

    // The loaded member's id wins; until one is found this gives the id that was asked for.
    QString memberId() const { return m_member ? m_member->id() : m_memberId; }
    void setMemberId(const QString &id);
    // Starts from this member (tests, or a caller that already holds it).
    void setMember(const StaffMember &member);
    bool found() const { return m_member.has_value(); }

    // The stored name, not the text being typed, so the titles built from it do not follow unsaved
    // edits.
    QString title() const { return m_member ? m_member->name() : QString(); }
    QString email() const { return m_member ? m_member->email() : QString(); }
    // Without a member this is 0, so read it as a role only while found() is true.
    int role() const { return m_member ? int(m_member->role()) : 0; }
    QString roleLabel() const;
    QString initials() const;
    QString statusText() const;
    QColor statusColor() const;
    bool editable() const { return m_editable; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool showNameRule() const { return m_editable && !staff::isValidStaffName(m_name); }
    QVariantList branchChoices() const;
    // Reports an empty selection only; the upper limit is checked in valid().
    bool showBranchesRule() const { return m_editable && m_branchIds.isEmpty(); }
    // Only the custom role has its permissions edited; for other roles valid() ignores the set and
    // pendingUpdate() leaves it out.
    bool editingPermissions() const { return m_editable && m_member && m_member->role() == Role::custom; }
    QVariantList permissionGroups() const;
    bool active() const { return m_active; }
    void setActive(bool active);
    bool changedValues() const;
    bool valid() const;
    // Edits that cancel out, such as switching active off and on again, leave nothing to send, so
    // saving is not offered.
    bool canSave() const { return m_editable && !busy() && changedValues() && valid(); }
    QString branchSummary() const;
    QString lastLoginText() const;
    QString readOnlyNote() const;
    bool canViewActivity() const;
    QString removeTitle() const;
    QString resetTitle() const;

    // What a save would send.
    StaffUpdate pendingUpdate() const;

public slots:
    void toggleBranch(const QString &id);
    void togglePermission(int permission);
    void save();
    // After the sheet's confirmation.
    void remove();
    void resetPassword();
    void viewActivity();

signals:
    void closeRequested();
    void toast(const QString &message);
    // The sheet closed for the activity log of this member.
    void activityRequested(const QString &memberId);

protected:
    // Runs from setContext() and both member setters, so it has to cope with a missing member,
    // user or staff list.
    void startForm() override;

private:
    // These coroutines dereference m_member before their first wait, so start them only behind the
    // guards of their public slots.
    QCoro::Task<void> runSave(StaffUpdate update);
    QCoro::Task<void> runRemove();
    QCoro::Task<void> runReset();

    // May name a member that is not in the list; m_member then stays empty.
    QString m_memberId;
    // The member as loaded. Form edits never touch it, because pendingUpdate() needs it as the
    // baseline.
    std::optional<StaffMember> m_member;
    // A copy taken when the form starts; a later change of the user's rights counts only from the
    // next start.
    std::optional<AppUser> m_user;
    QList<Branch> m_branches;
    bool m_editable = false;
    QString m_name;
    // The order may differ from the stored member's, as toggled branches go to the end.
    QStringList m_branchIds;
    bool m_active = true;
    // May lack implied permissions as loaded; toggling or sending completes it.
    PermissionSet m_permissions;
};

} // namespace pelvo
